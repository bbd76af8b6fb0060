/*
 * Checks how a page sheet places texts and draws itself. Template text is parsed into a small
 * sheet, texts are placed through its field descriptors, and the sheet is drawn to a recording DC
 * whose items are compared by order, position, font, pen and colour. Expected numbers follow from
 * integer division, so fractions are cut off. The drawing tests share the program's font face,
 * which their fixture restores; the placing tests look at the stored items directly and draw
 * nothing.
 */
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "platform/clock.h"
#include "platform/recording_dc.h"
#include "tests/common/scoped_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A page from template text, its working descriptors copied as the forms
// copy them.
class Sheet : public PageSheet {
public:
  // EXPECT is used because gtest's fatal assertions cannot stand in a constructor, so a template
  // that fails to parse is reported and the test goes on.
  explicit Sheet(const std::string& text) {
    PageTemplate drawing;
    TemplateFieldSet fields;
    EXPECT_TRUE(ParsePageTemplate(text, drawing, fields, nullptr));
    TakeTemplate(std::move(drawing), std::move(fields));
    // The working table is a separate copy, so a test can move a field without touching the
    // template's own. It is filled after the hand-over because the local set has been moved from
    // by then.
    for (int i = 0; i < FieldCount; ++i) FieldTable[i] = TemplateFields[size_t(i)];
    PageReady = 1;
  }
  // AddItem takes its field from CurrentField, so that is set first. The result is dropped here;
  // tests that need it call AddItem themselves.
  void Place(int field, const char* text, int size) {
    CurrentField = field;
    AddItem(text, size);
  }
  // Both modes are set on each call, so a sheet can be drawn again at another scale or for
  // printing. The new DC keeps the items of one drawing apart from the next.
  std::vector<DrawnItem> Draw(int scale, int printing = 0) {
    DisplayUnit = scale;
    Printing = printing;
    TRecordingDC dc;
    DrawSheet(dc);
    return dc.Items();
  }
};

// The "&" line parts the fixed drawing from the fields. The section marks are the caller's to
// give, even when the sections are empty.
std::string Template(const std::string& header, const std::string& sections, const std::string& fields) {
  return "\"form\" " + header + "\r\n" + sections + "&\r\n" + fields;
}

// Keeps the drawing order, so an index into the result is the order among items of that kind.
std::vector<DrawnItem> Only(const std::vector<DrawnItem>& items, DrawnItem::Kind kind) {
  std::vector<DrawnItem> out;
  for (const DrawnItem& i : items)
    if (i.kind == kind) out.push_back(i);
  return out;
}

// The drawing sets the program's font face; every test leaves it as it was.
class PageDrawing : public ::testing::Test {
protected:
  void SetUp() override { std::memcpy(savedFace_, ProgramFontFace, sizeof savedFace_); }
  void TearDown() override { std::memcpy(ProgramFontFace, savedFace_, sizeof savedFace_); }

private:
  char savedFace_[sizeof ProgramFontFace];
};

TEST_F(PageDrawing, OnScreenEveryCoordinateIsDividedByTheScale) {
  // A field line gives the pitch, then y, then x: here 12, 800 and 400, which at scale 4 put the
  // text at x 100 and y 200.
  Sheet s(Template("", "0 0 2490 3450\r\n!\r\n#\r\n$\r\n%\r\n", "H0 12 800 400 0 0 0\r\n"));
  s.Place(0, "山田", 20);
  auto items = s.Draw(4);
  auto lines = Only(items, DrawnItem::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x2, 622);  // 2490 / 4
  EXPECT_EQ(lines[0].y2, 862);
  auto texts = Only(items, DrawnItem::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_EQ(texts[0].y, 200);
  EXPECT_EQ(texts[0].font.height, 10);  // 10 points: 10 * 300 / (4 * 72)
  EXPECT_EQ(texts[0].charExtra, 3);     // pitch 12 / 4
  // The y of a text is its bottom edge, not its top.
  EXPECT_EQ(texts[0].align, unsigned(TA_BOTTOM));
}

TEST_F(PageDrawing, OddSizesInMinchoEvenSizesInTheProgramFaceOcrBForANegativePitch) {
  Sheet s(Template("", "!\r\n#\r\n$\r\n%\r\n", "H0 0 100 100 0 0 0\r\n"));
  // Face and colour start at values the drawing must replace, so that the reset shows.
  ASSERT_TRUE(sjis::CopyBounded(ProgramFontFace, sizeof ProgramFontFace, "ＭＳ Ｐゴシック"));
  s.ItemTextColor = RGB(0, 0, 255);
  // Sizes are half points, halved as integers: 21 and 20 both give 10 points, and only the odd one
  // changes the face.
  s.Place(0, "明朝", 21);
  s.Place(0, "ゴシック", 20);
  auto texts = Only(s.Draw(1), DrawnItem::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].font.face, "ＭＳ 明朝");
  EXPECT_EQ(texts[0].font.height, 41);  // 10 points at 300 dots an inch
  EXPECT_EQ(texts[0].color, RGB(0, 0, 0));
  // Drawing a page puts the program's face back to the Gothic and the items'
  // colour to black, unless the page keeps its style.
  EXPECT_EQ(texts[1].font.face, "ＭＳ ゴシック");
  EXPECT_STREQ(ProgramFontFace, "ＭＳ ゴシック");
  EXPECT_EQ(texts[1].color, RGB(0, 0, 0));
}

TEST_F(PageDrawing, AKeptStyleKeepsFaceColourAndLastFontHeight) {
  Sheet s(Template("", "!\r\n#\r\n$\r\n%\r\n", "H0 0 100 100 0 0 0\r\n"));
  ASSERT_TRUE(sjis::CopyBounded(ProgramFontFace, sizeof ProgramFontFace, "ＭＳ Ｐゴシック"));
  s.ClosingMode = 1;
  s.ItemTextColor = RGB(0, 0, 255);
  // A height neither size would give: 20 leads to 10 * 300 / 72 = 41 and 31 to 15 * 300 / 72 = 62,
  // yet both texts come out at 50.
  s.LastFontHeight = 50;
  s.Place(0, "a", 20);
  s.Place(0, "b", 31);
  auto texts = Only(s.Draw(1), DrawnItem::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].font.face, "ＭＳ Ｐゴシック");
  EXPECT_EQ(texts[0].color, RGB(0, 0, 255));
  EXPECT_EQ(texts[0].font.height, 50);
  // The kept style does not override the odd-size rule: 31 is still drawn in Mincho.
  EXPECT_EQ(texts[1].font.face, "ＭＳ 明朝");
  EXPECT_EQ(texts[1].font.height, 50);
}

TEST_F(PageDrawing, OcrBItemsAreDrawnACharacterAtATimeAndOthersKeepTheirPlace) {
  Sheet s(Template("", "!\r\n#\r\n$\r\n%\r\n", "H0 -30 600 300 0 0 0\r\n"));
  s.Place(0, "12A Y*", 20);
  auto texts = Only(s.Draw(3), DrawnItem::Text);
  std::vector<std::pair<std::string, int>> drawn;
  for (const DrawnItem& t : texts) drawn.push_back({t.text, t.x});
  // The pitch of 30 is 10 at scale 3. The "A" is not drawn but its place at 120 stays empty, so
  // the blank after it stands at 130.
  std::vector<std::pair<std::string, int>> want{{"1", 100}, {"2", 110}, {" ", 130}, {"Y", 140}, {"*", 150}};
  EXPECT_EQ(drawn, want);
  EXPECT_EQ(texts[0].font.face, "OCRB");
  EXPECT_EQ(texts[0].y, 200);

  // In 0.1 mm the pitch is converted once for the whole line: character n
  // stands at n * 30 * 300 / 254 units, never drifting.
  Sheet m(Template("M", "!\r\n#\r\n$\r\n%\r\n", "H0 -30 0 254 0 0 0\r\n"));
  m.Place(0, "000000", 20);
  auto mt = Only(m.Draw(1), DrawnItem::Text);
  ASSERT_EQ(mt.size(), 6u);
  EXPECT_EQ(mt[0].x, 300);
  EXPECT_EQ(mt[1].x, 335);
  // The offset is 45000 / 254 = 177. Converting the pitch first would give 35 a character and only
  // 175.
  EXPECT_EQ(mt[5].x, 300 + 5 * 30 * 300 / 254);
}

TEST_F(PageDrawing, OcrLinesStandAtTheTwoPresetSlots) {
  std::string text = Template("M", "!\r\n#\r\n$\r\n%\r\n", "@1 0 1200 300\r\n@2 0 1290 300\r\n");
  Sheet s(text);
  std::strcpy(s.OcrLines[0], "0123");
  std::strcpy(s.OcrLines[1], "45");
  auto texts = Only(s.Draw(3), DrawnItem::Text);
  ASSERT_EQ(texts.size(), 6u);
  // Page units whatever the template's units: 300 / 3 and 1200 / 3.
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_EQ(texts[0].y, 400);
  // Here the step is cut before it is multiplied: 31 / 3 = 10, so the fourth character is at 100 +
  // 3 * 10. Multiplying first would give 131.
  EXPECT_EQ(texts[3].x, 130);  // a character every 31 / 3 units
  EXPECT_EQ(texts[3].text, "3");
  EXPECT_EQ(texts[4].y, 430);
  EXPECT_EQ(texts[0].font.face, "OCRB");
  EXPECT_EQ(texts[0].font.height, 13);
  EXPECT_EQ(texts[0].font.width, 10);
  EXPECT_EQ(Only(s.Draw(3, 1), DrawnItem::Text)[0].y, -400);

  s.PrintChartsWithoutRecord = 1;
  EXPECT_TRUE(Only(s.Draw(3), DrawnItem::Text).empty());
  s.PrintChartsWithoutRecord = 0;
  // An empty first line suppresses the second too, although that still holds "45".
  s.OcrLines[0][0] = '\0';
  EXPECT_TRUE(Only(s.Draw(3), DrawnItem::Text).empty());
}

TEST_F(PageDrawing, TheFixedDrawingInItsOrderColourPensAndUnits) {
  std::string sections =
      "10 10 20 20\r\n!\r\n30 30 40 40\r\n#\r\n50 50 60 60\r\n$\r\n70 70 80 80\r\n?\r\n100 100 200 200\r\n%\r\n"
      "254 508 6 21 見出し\r\n300 600 0 20 ラベル\r\n";
  Sheet s(Template("M C(1,2,3)", sections, ""));
  const COLORREF colour = 30201;
  auto items = s.Draw(1);
  ASSERT_EQ(items.size(), 7u);
  // Fixed texts first, then the hatched area, then the lines 4 wide, 8
  // wide, dotted and thin.
  EXPECT_EQ(items[0].kind, DrawnItem::Text);
  EXPECT_EQ(items[0].x, 300);  // 254 tenths of a millimetre
  EXPECT_EQ(items[0].y, 600);
  EXPECT_EQ(items[0].font.face, "ＭＳ 明朝");
  EXPECT_EQ(items[0].font.height, 41);
  // The pitch of a fixed text is not converted from 0.1 mm as its place is; 6 * 300 / 254 would be
  // 7.
  EXPECT_EQ(items[0].charExtra, 6);
  EXPECT_EQ(items[0].color, colour);
  EXPECT_EQ(items[1].font.face, "ＭＳ ゴシック");
  EXPECT_EQ(items[2].kind, DrawnItem::Fill);
  EXPECT_EQ(items[2].hatch, HS_DIAGCROSS);
  EXPECT_EQ(items[2].color, colour);
  EXPECT_EQ(items[2].x2, 236);
  // The x values are 30, 50, 70 and 10 tenths of a millimetre times 300 / 254, cut. The dotted pen
  // has width 0 because GDI draws dots only with pens one unit wide or less.
  struct Want {
    int x1, width, style;
  } want[] = {{35, 4, PS_SOLID}, {59, 8, PS_SOLID}, {82, 0, PS_DOT}, {11, 0, PS_SOLID}};
  for (int i = 0; i < 4; ++i) {
    const DrawnItem& line = items[size_t(3 + i)];
    EXPECT_EQ(line.kind, DrawnItem::Line) << i;
    EXPECT_EQ(line.x, want[i].x1) << i;
    EXPECT_EQ(line.pen.width, want[i].width) << i;
    EXPECT_EQ(line.pen.style, want[i].style) << i;
    EXPECT_EQ(line.pen.color, colour) << i;
  }
  // Pen widths are divided by the scale as well; index 1 is the 8 wide line.
  EXPECT_EQ(Only(s.Draw(3), DrawnItem::Line)[1].pen.width, 2);  // 8 / 3

  // N: the placed texts only.
  Sheet n(Template("N", sections, "H0 0 10 10 0 0 0\r\n"));
  n.Place(0, "x", 20);
  auto onlyItems = n.Draw(1);
  ASSERT_EQ(onlyItems.size(), 1u);
  EXPECT_EQ(onlyItems[0].text, "x");
}

TEST_F(PageDrawing, PrintingNegatesEveryY) {
  // At scale 3 the item's 1200, the text's 900 and the line's 300 and 600 become 400, 300, 100 and
  // 200 before the sign changes.
  Sheet s(Template("", "0 300 30 600\r\n!\r\n#\r\n$\r\n%\r\n90 900 0 20 t\r\n", "H0 0 1200 300 0 0 0\r\n"));
  s.Place(0, "x", 20);
  auto items = s.Draw(3, 1);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].y, -400);  // the item
  EXPECT_EQ(items[1].y, -300);  // the fixed text
  EXPECT_EQ(items[2].y, -100);
  EXPECT_EQ(items[2].y2, -200);
}

TEST_F(PageDrawing, NothingPlacedIsDrawnBeforeThePageIsReady) {
  Sheet s(Template("", "!\r\n#\r\n$\r\n%\r\n", "H0 0 10 10 0 0 0\r\n"));
  s.Place(0, "x", 20);
  // The constructor has already set the page ready, so this has to come after it. The template has
  // no fixed drawing, so the empty result speaks for the placed text only.
  s.PageReady = 0;
  EXPECT_TRUE(s.Draw(1).empty());
}

TEST(PagePlacing, TextsTakeTheWorkingFieldAtTheMomentTheyArePlaced) {
  Sheet s(Template("", "!\r\n#\r\n$\r\n%\r\n", "H0 5 100 200 300 400 0\r\n"));
  s.Place(0, "first", 20);
  s.FieldTable[0].FieldX = s.FieldTable[0].FieldX2;  // the form steps to its second position
  s.Place(0, "second", 22);
  ASSERT_EQ(s.ItemCount, 2);
  // The first item keeps x 200 although its field has moved to 300 since: the place is stored with
  // the item.
  EXPECT_EQ(s.Items[0].x, 200);
  EXPECT_EQ(s.Items[1].x, 300);
  EXPECT_EQ(s.Items[1].pitch, 5);
  EXPECT_EQ(s.Items[1].y, 100);
  EXPECT_EQ(s.Items[1].size, 22);
  EXPECT_STREQ(s.Items[1].text.get(), "second");

  // While this is not zero, AddItem places nothing and returns it; 7 cannot be mistaken for the
  // size 20.
  s.PlacingStopped = 7;
  s.CurrentField = 0;
  EXPECT_EQ(s.AddItem("not placed", 20), 7);
  EXPECT_EQ(s.ItemCount, 2);
  s.PlacingStopped = 0;

  s.CurrentField = kMaxTemplateFields;  // a form stepping past its table
  // The size comes back although nothing was added, so the unchanged count is what shows it.
  EXPECT_EQ(s.AddItem("nowhere", 20), 20);
  EXPECT_EQ(s.ItemCount, 2);

  s.CurrentField = 0;
  // With the two already there this runs past the limit; the surplus texts are dropped.
  for (int i = 0; i < 600; ++i) s.AddItem("x", 20);
  EXPECT_EQ(s.ItemCount, kMaxPageItems);
}

// An emptied slot keeps its buffer for the next text: what a slot reads is
// the text placed last, never a longer one's tail, and an empty slot reads
// as none.
TEST(PagePlacing, AReusedSlotHoldsOnlyItsNewText) {
  PageText text;
  EXPECT_FALSE(text);
  EXPECT_EQ(text.get(), nullptr);
  ASSERT_TRUE(text.Assign("a text of thirty-five characters..."));
  const char* buffer = text.get();
  text.reset();
  EXPECT_FALSE(text);
  EXPECT_TRUE(text == nullptr);
  ASSERT_TRUE(text.Assign("short"));
  EXPECT_EQ(text.get(), buffer);  // no new buffer for a shorter text
  EXPECT_STREQ(text.get(), "short");
  // An empty text still counts as a text: get() gives "", where a reset slot gives a null pointer.
  ASSERT_TRUE(text.Assign(""));
  EXPECT_STREQ(text.get(), "");
  ASSERT_TRUE(text.Assign(std::string(100, 'y')));
  EXPECT_EQ(std::string(text.get()), std::string(100, 'y'));
  // A slot's own text placed in it again.
  ASSERT_TRUE(text.Assign(std::string_view(text.get() + 50)));
  EXPECT_EQ(std::string(text.get()), std::string(50, 'y'));

  Sheet s(Template("", "!\r\n#\r\n$\r\n%\r\n", "H0 5 100 200 300 400 0\r\n"));
  s.Place(0, "a longer first text", 20);
  s.Place(0, "second", 20);
  // The slots are emptied before the count goes to 0, since the count bounds the loop.
  for (int i = 0; i < s.ItemCount; ++i) s.Items[i].text.reset();
  s.ItemCount = 0;
  s.Place(0, "new", 20);
  ASSERT_EQ(s.ItemCount, 1);
  EXPECT_STREQ(s.Items[0].text.get(), "new");
  EXPECT_FALSE(s.Items[1].text);
}

TEST(PagePlacing, ClearingThePageDropsItemsAndTemplateAndKeepsPresets) {
  ScopedSettings settings;
  Settings.displayrate = 4;
  // Clearing the page also sets its date from the clock, so the clock is pinned to make that date
  // known.
  clock_source::ScopedPin pin(2026, 12, 3);
  Sheet s(Template("", "!\r\n#\r\n$\r\n%\r\n", "H0 0 1 2 0 0 0\r\n@1 0 1200 300\r\n*2 0 0 0 0 0 0 text\r\n"));
  s.Place(0, "x", 20);
  s.PlacingStopped = 1;
  s.ContinuousFlag = 1;
  s.ClearItems();
  EXPECT_EQ(s.ItemCount, 0);
  EXPECT_EQ(s.PlacingStopped, 0);
  EXPECT_EQ(s.ContinuousFlag, 0);
  EXPECT_FALSE(s.TemplateLoaded);
  EXPECT_EQ(s.FieldCount, 0);
  EXPECT_EQ(s.StarTexts[2], "");
  EXPECT_FALSE(s.Items[0].text);
  // The "@1" preset lives in item slot 499 and has to outlast the clearing, unlike the placed
  // items and the "*2" text.
  EXPECT_EQ(s.Items[499].y, 1200);
  EXPECT_EQ(s.DisplayUnit, 4);
  EXPECT_EQ(s.PageDate.year, 2026);
  EXPECT_EQ(s.PageDate.day, 3);
}

}  // namespace
