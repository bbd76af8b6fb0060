#include "platform/control_bar.h"
#include "platform/dc.h"
#include "platform/gadget.h"
#include "platform/qt_bridge.h"
#include "platform/recording_dc.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

TEST(RecordingDC, KeepsEveryTextWithItsFontPlaceAndColour) {
  TRecordingDC dc;
  dc.SelectFont("ＭＳ 明朝", 16);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_BOTTOM);
  dc.TextOut(100, 200, "山田 太郎");
  dc.SetViewportOrg({10, 20});
  dc.TextOut(5, 6, "abcdef", 3);
  auto texts = dc.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "山田 太郎");
  EXPECT_EQ(texts[0].font.face, "ＭＳ 明朝");
  EXPECT_EQ(texts[0].font.height, 16);
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_EQ(texts[0].y, 200);
  EXPECT_EQ(texts[0].color, RGB(255, 0, 0));
  EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
  EXPECT_EQ(texts[0].align, unsigned(TA_BOTTOM));
  EXPECT_EQ(texts[1].text, "abc");  // the count is honoured
  EXPECT_EQ(texts[1].x, 5);
  EXPECT_EQ(texts[1].origin.x, 10);
}

// The compact recording of a long run's pages reads back, text by text,
// what the full recording keeps: fonts shared between texts, switched back
// and forth, a mapping and an origin changed between them.
TEST(TextRecordingDC, ReadsBackAsTheFullRecording) {
  TRecordingDC full;
  TTextRecordingDC compact(300);
  EXPECT_EQ(compact.GetDeviceCaps(LOGPIXELSY), 300);
  for (TDC* dc : {static_cast<TDC*>(&full), static_cast<TDC*>(&compact)}) {
    dc->SelectFont("ＭＳ 明朝", 16);
    dc->TextOut(1, 2, "山田");
    dc->MoveTo(0, 0);
    dc->LineTo(50, 50);  // not a text: passed over
    dc->SelectFont("ＭＳ ゴシック", 16, 700);
    dc->SetTextCharacterExtra(3);
    dc->TextOut(3, 4, "");
    dc->SelectFont("ＭＳ 明朝", 16);
    dc->SetMapMode(MM_LOENGLISH);
    dc->SetViewportOrg({7, 8});
    dc->SetTextColor(RGB(0, 0, 255));
    dc->SetTextAlign(TA_BOTTOM | TA_RIGHT);
    dc->TextOut(5, -6, "a very long text that no short string holds");
  }
  const std::vector<DrawnItem> expected = full.Texts();
  RecordedTexts texts = compact.Take();
  ASSERT_EQ(texts.size(), expected.size());
  size_t i = 0;
  for (const DrawnItem& item : texts) {
    const DrawnItem& want = expected[i++];
    EXPECT_EQ(item.kind, DrawnItem::Text);
    EXPECT_EQ(std::make_tuple(item.x, item.y, item.origin.x, item.origin.y, item.mapMode, item.text),
              std::make_tuple(want.x, want.y, want.origin.x, want.origin.y, want.mapMode, want.text));
    EXPECT_EQ(std::make_tuple(item.font.face, item.font.height, item.font.weight, item.charExtra, item.color,
                              item.align, item.bkMode),
              std::make_tuple(want.font.face, want.font.height, want.font.weight, want.charExtra, want.color,
                              want.align, want.bkMode));
  }
  EXPECT_TRUE(compact.Take().empty()) << "taking empties the recording";
}

TEST(RecordingDC, SaverPutsFontPenAndOriginBack) {
  TRecordingDC dc;
  dc.SelectFont("ＭＳ ゴシック", 12);
  dc.SelectObject(TPen{RGB(0, 0, 255), 4, PS_SOLID});
  {
    TDCSaver saver(dc);
    dc.SelectFont("OCRB", 20, 400, 128, 9);
    dc.SelectObject(TPen{RGB(0, 0, 0), 1, PS_DOT});
    dc.SetViewportOrg({50, 50});
  }
  EXPECT_EQ(dc.GetFont().face, "ＭＳ ゴシック");
  EXPECT_EQ(dc.GetFont().height, 12);
  EXPECT_EQ(dc.GetPen().width, 4);
  EXPECT_EQ(dc.GetViewportOrg().x, 0);
}

// A face missing from the machine would silently fall back to another font
// and every form would be laid out in the wrong metrics.
TEST(FontFaces, EveryProgramFaceMapsToAnInstalledFamily) {
  const QStringList installed = QFontDatabase::families();
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "OCRB"}) {
    QString family = QString::fromStdString(InstalledFaceFor(face));
    EXPECT_TRUE(installed.contains(family)) << family.toStdString();
  }
  EXPECT_EQ(InstalledFaceFor("ＭＳ ゴシック"), "IPAGothic");
  EXPECT_EQ(InstalledFaceFor("ＭＳ Ｐゴシック"), "IPAPGothic");
}

TEST(TextExtent, GrowsWithTextAndCharacterExtra) {
  TRecordingDC dc;
  dc.SelectFont("ＭＳ ゴシック", 16);
  TSize one = dc.GetTextExtent("カ");
  TSize three = dc.GetTextExtent("カルテ");
  EXPECT_EQ(one.cy, three.cy);
  EXPECT_NEAR(three.cx, 3 * one.cx, 1);
  EXPECT_GE(one.cy, 16);
  dc.SetTextCharacterExtra(2);
  EXPECT_EQ(dc.GetTextExtent("カルテ").cx, three.cx + 6);
  TTextMetric tm;
  dc.GetTextMetrics(tm);
  EXPECT_EQ(tm.tmHeight, one.cy);
}

// The preview draws its spaced texts with the same pitch as the printer:
// each character one advance plus the extra to the right of the one before.
TEST(MemoryDC, CharacterExtraIsInTheCallersUnits) {
  TBitmap page(200, 40);
  TMemoryDC mem;
  mem.SelectObject(page);
  mem.FillRect({0, 0, 200, 40}, TBrush{RGB(255, 255, 255)});
  mem.SetBkMode(TRANSPARENT);
  mem.SelectFont("ＭＳ ゴシック", 20);
  mem.SetTextCharacterExtra(10);
  mem.TextOut(10, 10, "■■■");
  // The left edge of each run of inked columns.
  std::vector<int> starts;
  bool inked = false;
  for (int x = 0; x < page.Width(); ++x) {
    bool any = false;
    for (int y = 0; y < page.Height(); ++y) any = any || page.GetPixel(x, y) != RGB(255, 255, 255);
    if (any && !inked) starts.push_back(x);
    inked = any;
  }
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_NEAR(starts[1] - starts[0], 20 + 10, 1);
  EXPECT_NEAR(starts[2] - starts[1], 20 + 10, 1);
  TRecordingDC dc;
  dc.SelectFont("ＭＳ ゴシック", 20);
  dc.SetTextCharacterExtra(10);
  dc.TextOut(10, 10, "■■■");
  EXPECT_EQ(dc.CharacterPlaces(dc.Texts()[0]), (std::vector<int>{10, 40, 70}));
}

TEST(MemoryDC, DrawsIntoTheSelectedBitmapAndCopiesOut) {
  TBitmap page(40, 30);
  ASSERT_TRUE(page.IsValid());
  TMemoryDC mem;
  mem.SelectObject(page);
  mem.FillRect({0, 0, 40, 30}, TBrush{RGB(255, 255, 255)});
  mem.FillRect({10, 10, 20, 20}, TBrush{RGB(0, 0, 255)});
  mem.SelectObject(TPen{RGB(255, 0, 0), 1, PS_SOLID});
  mem.MoveTo(0, 25);
  mem.LineTo(39, 25);
  {
    // A bitmap deleted while selected is let go of, not painted into.
    TBitmap scratch(8, 8);
    mem.SelectObject(scratch);
  }
  mem.FillRect({0, 0, 40, 30}, TBrush{RGB(0, 255, 0)});
  const QImage& img = page.GetImage().image;
  EXPECT_EQ(img.pixelColor(15, 15), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(5, 5), QColor(255, 255, 255));
  EXPECT_EQ(img.pixelColor(20, 25), QColor(255, 0, 0));
  TRecordingDC screen;
  screen.BitBlt(3, 4, 40, 30, page);
  ASSERT_EQ(screen.Items().size(), 1u);
  EXPECT_EQ(screen.Items()[0].kind, DrawnItem::Bitmap);
  EXPECT_EQ(screen.Items()[0].x, 3);
}

TEST(BitmapResources, ToolBarFacesAndIconExistAndUnknownIdsAreRefused) {
  for (int id : {226, 230, 32700}) EXPECT_TRUE(TBitmap(id).IsValid()) << id;
  EXPECT_FALSE(TBitmap(1).IsValid());
  TRecordingDC dc;
  dc.BitBlt(0, 0, 10, 10, TBitmap(1));  // nothing drawn, nothing broken
  EXPECT_TRUE(dc.Items().empty());
}

// A button that draws the standard look through its base and then its
// caption centred on the inner rectangle, as the program's tool bars do.
class CaptionGadget : public TButtonGadget {
public:
  CaptionGadget(int bitmap, int command, const char* caption)
      : TButtonGadget(bitmap, command, Command, true, Up, false), caption_(caption) {}
  void Paint(TDC& dc) override {
    TButtonGadget::Paint(dc);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectFont("ＭＳ Ｐゴシック", 20);
    TRect inner = GetInnerRect();
    TSize ext = dc.GetTextExtent(caption_);
    dc.TextOut((inner.Width() - ext.cx) / 2 + 2, (inner.Height() - ext.cy) / 2 + 2, caption_);
  }

private:
  const char* caption_;
};

TEST(ButtonGadget, SubclassDrawsTheStandardLookThenItsCaptionInGadgetCoordinates) {
  TControlBar bar;
  bar.Insert(new TSeparatorGadget(20));
  auto* button = new CaptionGadget(226, 226, "記録d");
  bar.Insert(button);
  EXPECT_EQ(button->GetBounds().left, 22);  // margin 2 + separator 20
  TRect inner = button->GetInnerRect();
  EXPECT_EQ(inner.left, 2);
  EXPECT_EQ(inner.Width(), TBitmap(226).Width());

  TRecordingDC dc;
  bar.Paint(dc, true, {});
  const auto& items = dc.Items();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().kind, DrawnItem::Bitmap);
  EXPECT_EQ(items.front().bitmapId, 226);
  EXPECT_EQ(items.front().origin.x, 22);
  auto texts = dc.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "記録d");
  EXPECT_EQ(texts[0].font.face, "ＭＳ Ｐゴシック");
  EXPECT_EQ(texts[0].origin.x, 22);
  TRecordingDC measure;
  measure.SelectFont("ＭＳ Ｐゴシック", 20);
  EXPECT_EQ(texts[0].x, (inner.Width() - measure.GetTextExtent("記録d").cx) / 2 + 2);
  // The base restored the DC it was given: the caption is transparent only
  // because the subclass asked for it.
  EXPECT_EQ(texts[0].bkMode, TRANSPARENT);
}

TEST(ButtonGadget, PressedButtonIsDrawnSunken) {
  TControlBar bar;
  auto* button = new TButtonGadget(226, 1);
  bar.Insert(button);
  auto topLeftColour = [&] {
    TRecordingDC dc;
    bar.Paint(dc, true, {});
    for (const DrawnItem& item : dc.Items())
      if (item.kind == DrawnItem::Line) return item.color;
    return COLORREF(0xFFFFFFFF);
  };
  COLORREF raised = topLeftColour();
  button->LButtonDown();
  COLORREF sunken = topLeftColour();
  EXPECT_NE(raised, sunken);
  button->SetButtonState(TButtonGadget::Down);
  button->LButtonUp(false);  // released outside: no command, still down by state
  EXPECT_EQ(topLeftColour(), sunken);
}

}  // namespace
