// The built receipt on the devices: the recording DC sees every placed text
// in the face and height its size gives, where its field put it; the same
// page printed to PDF (A4, 0.01 inch a unit) carries ink in each text's box.
// With MOK_KEEP_PRINTS set, the PDF and a picture of each demo receipt are
// kept there for a person to look at.
#include "tests/receipts/receipt_test_support.h"

#include "core/chart_header.h"
#include "platform/dc.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/recording_dc.h"
#include "receipts/runs/receipt_print.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/pdf_text.h"
#include "tests/common/temp_folder.h"
#include "tests/receipts/receipt_printout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class ReceiptPrinting : public DemoReceipts {
protected:
  static void Keep(const std::string& file) {
    const char* keep = std::getenv("MOK_KEEP_PRINTS");
    if (!keep || !*keep) return;
    std::error_code ec;
    std::filesystem::create_directories(keep, ec);
    std::filesystem::copy_file(file, std::filesystem::path(keep) / std::filesystem::path(file).filename(),
                               std::filesystem::copy_options::overwrite_existing, ec);
  }

  // The PDF as a picture of dpi dots an inch (pdftoppm of poppler-utils).
  static std::unique_ptr<TBitmap> Rasterize(const std::string& pdf, int dpi) {
    const std::string base = pdf.substr(0, pdf.size() - 4);
    int exitCode = -1;
    const int err = process::Start("pdftoppm", {"-r", std::to_string(dpi), "-png", "-singlefile", pdf, base}, "",
                                   process::Wait::Yes, &exitCode);
    EXPECT_EQ(err, 0) << "pdftoppm could not be started";
    EXPECT_EQ(exitCode, 0);
    Keep(base + ".png");
    return TBitmap::FromFile(base + ".png");
  }

  static int Ink(const TBitmap& picture, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < bottom && y < picture.Height(); ++y)
      for (int x = std::max(left, 0); x < right && x < picture.Width(); ++x) {
        const COLORREF c = picture.GetPixel(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++n;
      }
    return n;
  }

  TempFolder prints;
  ScopedPdfFolder pdfFolder{prints.path()};
};

TEST_F(ReceiptPrinting, EveryPlacedTextIsDrawnInTheFaceAndHeightOfItsSize) {
  ASSERT_EQ(Build("j1"), 0) << Utf8Out();
  PageSheet& page = engine.Page();
  page.DisplayUnit = 1;
  TRecordingDC dc;
  page.DrawSheet(dc);
  const std::vector<DrawnItem> texts = dc.Texts();
  const std::vector<Placed> placed = Items();
  ASSERT_GE(texts.size(), placed.size());
  // The placed texts come first, in the order placed (blank ones too).
  size_t k = 0;
  for (int i = 0; i < page.ItemCount; ++i) {
    const PageItem& item = page.Items[i];
    const DrawnItem& t = texts[static_cast<size_t>(i)];
    const std::string text = item.text.get();
    EXPECT_EQ(t.text, text) << i;
    EXPECT_EQ(t.x, item.x) << sjis::ToUtf8(text);
    EXPECT_EQ(t.y, item.y) << sjis::ToUtf8(text);
    EXPECT_EQ(t.font.height, (item.size / 2) * 300 / 72) << sjis::ToUtf8(text);
    // Odd sizes print in Mincho (the insurer's name, 13), even ones in Gothic.
    EXPECT_EQ(t.font.face, item.size % 2 ? "ＭＳ 明朝" : "ＭＳ ゴシック") << sjis::ToUtf8(text);
    if (text.find_first_not_of(' ') != std::string::npos) ++k;
  }
  EXPECT_EQ(k, placed.size());
}

// Each demo receipt as a PDF page of A4: every text of the receipt with ink
// where it stands (the ones off the page aside), the form's frame drawn.
TEST_F(ReceiptPrinting, DemoReceiptsPrintToPdfWithEveryTextInItsBox) {
  for (const char* chart : {"a2", "a3", "b2", "k1", "h1", "j1", "c2", "c3", "d2", "b4"}) {
    SCOPED_TRACE(chart);
    ASSERT_EQ(Build(chart), 0) << Utf8Out();
    TPrinter printer;
    ReceiptPrintout printout(chart, engine.Page());
    ASSERT_TRUE(printer.Print(nullptr, printout, false));
    const std::string pdf = printer.LastPdfFile();
    ASSERT_FALSE(pdf.empty());
    const std::string named = prints.path() + "/receipt-" + chart + ".pdf";
    std::filesystem::rename(pdf, named);
    Keep(named);
    auto picture = Rasterize(named, 100);
    ASSERT_TRUE(picture && picture->IsValid());
    EXPECT_NEAR(picture->Width(), 210 * 100 / 25.4, 1.5);
    EXPECT_NEAR(picture->Height(), 297 * 100 / 25.4, 1.5);
    for (const Placed& p : Items()) {
      if (p.x < 0) continue;
      // At 100 dots an inch a page unit is a third of a dot; the text
      // stands on its y, as tall as its size in half points.
      const int x = p.x / 3, bottom = p.y / 3;
      const int height = p.size * 100 / 144;
      EXPECT_GT(Ink(*picture, x, bottom - height, x + 12 * height, bottom + 2), 3) << sjis::ToUtf8(p.text);
    }
    // The frame's left edge (8 wide at x 100) and the white margin before it.
    EXPECT_GE(Ink(*picture, 32, 300, 36, 310), 10);
    EXPECT_EQ(Ink(*picture, 0, 300, 28, 310), 0);
  }
}

// The printer of a run prints its receipts one after the other, each a job
// of its own: every one stands at the place the form and the settings give,
// the eighth where the first stood (a page shift carried from one receipt
// to the next moved them 0.85 mm a receipt, in a cycle of four).
TEST_F(ReceiptPrinting, EightReceiptsOfOneRunPrintAtOnePlace) {
  SystemReceiptPrinter printer(nullptr);
  const char* charts[] = {"a2", "a3", "b2", "k1", "h1", "j1", "c2", "c3"};
  for (const char* chart : charts) {
    SCOPED_TRACE(chart);
    ASSERT_EQ(Build(chart), 0) << Utf8Out();
    ASSERT_TRUE(printer.PrintPage(engine.Page(), chart, false));
  }
  const std::vector<std::string> pdfs = PdfsIn(prints.path());
  ASSERT_EQ(pdfs.size(), 8u);
  // The form's title, the same text on every receipt.
  const std::string title = sjis::ToUtf8("診療報酬明細書");
  std::vector<PdfWord> titles;
  for (const std::string& pdf : pdfs) {
    const std::vector<PdfPage> pages = ReadPdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u) << pdf;
    const auto& words = pages[0].words;
    auto it = std::find_if(words.begin(), words.end(),
                           [&](const PdfWord& w) { return w.text.find(title) != std::string::npos; });
    ASSERT_NE(it, words.end()) << pdf;
    titles.push_back(*it);
  }
  for (size_t i = 1; i < titles.size(); ++i) {
    SCOPED_TRACE(charts[i]);
    EXPECT_NEAR(titles[i].xMin, titles[0].xMin, 0.05);
    EXPECT_NEAR(titles[i].yMin, titles[0].yMin, 0.05);
  }
}

// What a row of the printed receipt holds stands side by side: no text of a
// demo receipt runs into another on its line (a summary "別記" printed over
// the form's "医学管理" did). A character is as wide as the font is high,
// a single-byte one half that, each with its extra spacing.
TEST_F(ReceiptPrinting, NoTextOfADemoReceiptRunsIntoAnotherOnItsLine) {
  RecordingReceiptPrinter printer;
  // Where a text's ink runs on its line: its blanks at either end left out.
  struct Span {
    int from, to;
  };
  auto span = [](const DrawnItem& t) {
    int at = t.x, from = -1, to = t.x;
    for (size_t k = 0; k < t.text.size(); k = sjis::NextChar(t.text, k)) {
      const int w = (sjis::CharLength(t.text, k) == 2 ? t.font.height : t.font.height / 2) + t.charExtra;
      if (t.text[k] != ' ') {
        if (from < 0) from = at;
        to = at + w;
      }
      at += w;
    }
    return Span{from, to};
  };
  for (const char* chart : {"a2", "a3", "b2", "k1", "h1", "j1", "c2", "c3", "d2", "b4"}) {
    SCOPED_TRACE(chart);
    ASSERT_EQ(Build(chart), 0) << Utf8Out();
    printer.Clear();
    ASSERT_TRUE(printer.PrintPage(engine.Page(), chart, false));
    std::vector<DrawnItem> texts;
    for (const DrawnItem& t : printer.Jobs().at(0).texts)
      // Texts off the paper (the form leaves some out so) are not seen.
      if (t.x >= 0 && t.text.find_first_not_of(' ') != std::string::npos && t.font.face != "OCRB") texts.push_back(t);
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const DrawnItem &a = texts[i], &b = texts[j];
        if (a.y != b.y) continue;
        const Span sa = span(a), sb = span(b);
        EXPECT_FALSE(sa.from < sb.to && sb.from < sa.to)
            << sjis::ToUtf8(a.text) << " at " << a.x << " and " << sjis::ToUtf8(b.text) << " at " << b.x << ", y "
            << a.y;
      }
  }
}

// A run's receipts are laid out before their label is known: the chart
// number holds a marker in its place. The page as the screen draws it shows
// the number alone; a control byte drawn would be an empty box.
TEST_F(ReceiptPrinting, TheScreenDrawsTheChartNumberWithoutTheRunsMarker) {
  ASSERT_TRUE(engine.ReadChart("a3", true));
  ASSERT_TRUE(WritableChartHeader(engine.State().Chart).Set(HeaderLine::CardValidity, "\x01\x01"));
  engine.Page().ContinuousFlag = 1;
  ASSERT_EQ(engine.BuildReceipt(out, 0, 0), 0) << Utf8Out();
  const std::vector<Placed> placed = Items();
  ASSERT_TRUE(std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return p.text == "a3\x01\x01"; }));
  PageSheet& page = engine.Page();
  page.DisplayUnit = 3;
  TRecordingDC dc;
  page.DrawSheet(dc);
  int numbers = 0;
  for (const DrawnItem& t : dc.Texts()) {
    EXPECT_EQ(std::count_if(t.text.begin(), t.text.end(), [](char c) { return (unsigned char)c < 0x20; }), 0)
        << sjis::ToUtf8(t.text);
    numbers += t.text == "a3";
  }
  EXPECT_EQ(numbers, 1);
}

}  // namespace
