// The page window: preview, printing through the printer's mapping, and the
// demo prescription-slip form drawn to a recording DC, a PDF and pictures.
#include "core/pp_wdw.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/recording_dc.h"
#include "platform/scroller.h"
#include "tests/common/modal_test.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/pdf_text.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// A page window on a template, with every field of it given a text.
class TestPage : public PpWdw {
public:
  explicit TestPage(const std::string& templatePath) : PpWdw("page") {
    if (!sjis::CopyBounded(TemplatePath, sizeof TemplatePath, templatePath)) ADD_FAILURE() << "path too long";
  }
  void Paint(TDC& dc, bool, const TRect&) override { ShowPage(dc); }

  struct Placed {
    std::string text;
    int size, x, y;  // the field's place as the template gives it
  };

  // Places text (size) in every descriptor the map names, in template order.
  std::vector<Placed> Fill(const std::map<std::string, std::pair<std::string, int>>& texts) {
    std::vector<Placed> placed;
    for (int i = 0; i < FieldCount; ++i) FieldTable[i] = TemplateFields[size_t(i)];
    for (int i = 0; i < FieldCount; ++i) {
      const FieldDescriptor& f = FieldTable[i];
      std::string key = std::string(1, char(f.FieldCode)) + std::to_string(f.FieldNumber);
      auto it = texts.find(key);
      if (it == texts.end()) continue;
      std::string text = it->second.first;
      if (f.FieldCode == '*') text = StarTexts[f.FieldNumber];
      CurrentField = i;
      AddItem(text.c_str(), it->second.second);
      placed.push_back({text, it->second.second, f.FieldX, f.FieldY});
    }
    PageReady = 1;
    return placed;
  }
};

std::string DemoSlip() { return std::string(MOK_DEMO) + "/rp.tmp"; }

// The texts a prescription slip puts in the demo form's fields.
const std::map<std::string, std::pair<std::string, int>> kSlipTexts = {
    {"H0", {"k\\k123", 15}},
    {"H11", {"  138016", 20}},
    {"H2", {"山田 太郎", 20}},
    {"H12", {"１２３４・５６７", 20}},
    {"H9", {"昭和 45 年 3 月 12 日", 16}},
    {"r2", {"被保険者", 16}},
    {"H14", {"負担割合 3割", 16}},
    {"d0", {"令和  8  年  12  月  3  日", 18}},
    {"b0", {"（高９）", 24}},
    {"*1", {"", 20}},
    {"R0", {"内服薬 1", 20}},
    {"R1", {"   ロキソニン錠６０ｍｇ    ３錠", 20}},
    {"R2", {"   ムコスタ錠１００ｍｇ    ３錠", 20}},
    {"R3", {"      Ｘ ７ 日分    毎食後", 20}},
    {"R5", {"外用薬 1", 20}},
    {"R6", {"   モーラステープ２０ｍｇ    ２８枚", 20}},
    {"R7", {"      * 腰に貼付", 20}},
};

class PagePrinting : public ::testing::Test {
protected:
  void SetUp() override {
    Settings.displayrate = 3;
    std::memcpy(savedFace_, ProgramFontFace, sizeof savedFace_);
  }
  void TearDown() override {
    delete page;
    std::memcpy(ProgramFontFace, savedFace_, sizeof savedFace_);
    PrintDialogWanted = 0;
  }

  TestPage* Open(const std::string& path) {
    page = new TestPage(path);
    page->Create();
    return page;
  }

  // The pictures of the pages a test made stay for a person to look at
  // when MOK_KEEP_PRINTS names a folder.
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
    std::string base = pdf.substr(0, pdf.size() - 4);
    int exitCode = -1;
    int err = process::Start("pdftoppm", {"-r", std::to_string(dpi), "-png", "-singlefile", pdf, base}, "",
                             process::Wait::Yes, &exitCode);
    EXPECT_EQ(err, 0) << "pdftoppm could not be started";
    EXPECT_EQ(exitCode, 0);
    Keep(base + ".png");
    return TBitmap::FromFile(base + ".png");
  }

  // Dark dots in a box of a picture.
  static int Ink(const TBitmap& picture, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        COLORREF c = picture.GetPixel(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++n;
      }
    return n;
  }

  static size_t Utf8Characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
  }

  // The words of a printed PDF with their boxes, page after page.
  static std::vector<PdfWord> PdfWords(const std::string& pdf) {
    std::vector<PdfWord> words;
    for (const PdfPage& page : ReadPdfPages(pdf)) words.insert(words.end(), page.words.begin(), page.words.end());
    return words;
  }

  ScopedSettings settings;
  ScopedModals modals;
  TempFolder prints;
  ScopedPdfFolder pdfFolder{prints.path()};
  TestPage* page = nullptr;

private:
  char savedFace_[sizeof ProgramFontFace];
};

TEST_F(PagePrinting, TheDemoSlipPlacesEveryTextWhereItsFieldSaysInItsSize) {
  Settings.displayrate = 1;
  TestPage* p = Open(DemoSlip());
  ASSERT_TRUE(p->TemplateLoaded);
  EXPECT_STREQ(p->TemplateInstitutionCode(), "1234567");
  auto placed = p->Fill(kSlipTexts);
  ASSERT_EQ(placed.size(), kSlipTexts.size());
  TRecordingDC screen;
  p->DrawPage(screen);
  std::vector<DrawnItem> texts = screen.Texts();
  ASSERT_GE(texts.size(), placed.size());
  // The placed texts come first, in the order placed; the form is in 0.1 mm.
  for (size_t i = 0; i < placed.size(); ++i) {
    const DrawnItem& t = texts[i];
    const auto& want = placed[i];
    EXPECT_EQ(t.text, want.text) << i;
    EXPECT_EQ(t.x, want.x * 300 / 254) << sjis::ToUtf8(want.text);
    EXPECT_EQ(t.y, want.y * 300 / 254) << sjis::ToUtf8(want.text);
    EXPECT_EQ(t.font.height, (want.size / 2) * 300 / 72) << sjis::ToUtf8(want.text);
    EXPECT_EQ(t.font.face, want.size % 2 ? "ＭＳ 明朝" : "ＭＳ ゴシック") << sjis::ToUtf8(want.text);
  }
  EXPECT_EQ(placed[9].text, "ひまわり内科クリニック");  // the "*" 1 text of the template

  // On the printer: a third of the page units in 0.01 inch, y upwards.
  RpPrintout printout("slip", p);
  TRecordingDC printer;
  printer.SetResolution(300);
  printout.SetPrintParams(&printer, {1748, 2480});
  TRect rect{0, 0, 1748, 2480};
  printout.PrintPage(1, rect, 0);
  std::vector<DrawnItem> printed = printer.Texts();
  ASSERT_GE(printed.size(), placed.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(printed[i].mapMode, MM_LOENGLISH);
    EXPECT_EQ(printed[i].x, placed[i].x * 300 / 254 / 3) << i;
    EXPECT_EQ(printed[i].y, -(placed[i].y * 300 / 254 / 3)) << i;
    EXPECT_EQ(printed[i].font.height, (placed[i].size / 2) * 300 / (3 * 72)) << i;
  }
  EXPECT_EQ(p->DisplayUnit, 1);  // the preview's scale again after the print
  EXPECT_EQ(p->Printing, 0);
}

TEST_F(PagePrinting, TheDemoSlipPrintsToPdfWithEveryTextInItsBox) {
  TestPage* p = Open(DemoSlip());
  auto placed = p->Fill(kSlipTexts);
  p->PaperKind = kPaperA5Portrait;
  RpPrintout printout("k\\k123 山田 太郎", p);
  ASSERT_EQ(p->Printer->PrintWindow(p, printout, 0), 1);
  std::string pdf = p->Printer->LastPdfFile();
  ASSERT_FALSE(pdf.empty());
  Keep(pdf);
  EXPECT_EQ(std::filesystem::path(pdf).parent_path(), std::filesystem::path(prints.path()));
  EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));

  auto picture = Rasterize(pdf, 100);
  ASSERT_TRUE(picture->IsValid());
  EXPECT_NEAR(picture->Width(), 148 * 100 / 25.4, 1.5);  // A5 portrait
  EXPECT_NEAR(picture->Height(), 210 * 100 / 25.4, 1.5);
  for (const auto& item : placed) {
    // At 100 dots an inch a tenth of a millimetre is 1 / 2.54 dot; the text
    // stands on its y, as tall as its size in half points (the box is wide
    // enough for the blanks some lines begin with).
    int x = item.x * 100 / 254, bottom = item.y * 100 / 254;
    int height = item.size * 100 / 144;
    EXPECT_GT(Ink(*picture, x, bottom - height, x + 10 * height, bottom + 2), 10) << sjis::ToUtf8(item.text);
  }
  // The frame of the form (lines 4 wide at 8 mm) and nothing left of it.
  EXPECT_GE(Ink(*picture, 30, 300, 34, 310), 10);
  EXPECT_EQ(Ink(*picture, 0, 300, 28, 310), 0);
}

// A form in page units with a spaced fixed text and a spaced placed text:
// every character stands where the template puts it (its x, then the font's
// height plus the pitch for each character before it), on the recording of
// a print at 300 and 1,200 dots an inch and in the PDF of each.
TEST_F(PagePrinting, SpacedTextsStandWhereTheTemplatePutsThemAtEveryResolution) {
  std::string tmpl = prints.path() + "/spaced.tmp";
  ASSERT_TRUE(WriteExactFile(tmpl, "\"spaced\"\r\n!\r\n#\r\n$\r\n%\r\n"
                                   "300 600 30 40 処方箋\r\n&\r\nR0 60 900 450 0 0 0\r\n"));
  struct Spaced {
    std::string text;
    int x, y, pitch;  // page units, as the template gives them
  } const spaced[] = {{"処方箋", 300, 600, 30}, {"内服薬", 450, 900, 60}};

  for (int dpi : {300, 1200}) {
    SCOPED_TRACE(dpi);
    delete page;
    TestPage* p = Open(tmpl);
    ASSERT_TRUE(p->TemplateLoaded);
    p->Fill({{"R0", {"内服薬", 20}}});
    p->Printer->SetupCopy.dmPrintQuality = short(dpi);

    RpPrintout recorded("spaced", p);
    TRecordingDC dc;
    dc.SetResolution(dpi);
    recorded.SetPrintParams(&dc, {dpi * 1748 / 300, dpi * 2480 / 300});
    TRect rect{};
    recorded.PrintPage(1, rect, 0);
    std::vector<DrawnItem> texts = dc.Texts();

    RpPrintout printout("spaced", p);
    p->PaperKind = kPaperA5Portrait;
    ASSERT_EQ(p->Printer->PrintWindow(p, printout, 0), 1);
    Keep(p->Printer->LastPdfFile());
    std::vector<PdfWord> words = PdfWords(p->Printer->LastPdfFile());

    for (const Spaced& s : spaced) {
      SCOPED_TRACE(sjis::ToUtf8(s.text));
      auto item = std::find_if(texts.begin(), texts.end(), [&](const DrawnItem& t) { return t.text == s.text; });
      ASSERT_NE(item, texts.end());
      // The font is as tall as the drawing makes it (in 0.01 inch), three
      // page units to each of its units; a full-width character is as wide.
      const int em = item->font.height * 3;
      auto left = [&](size_t k) { return s.x + double(k) * (em + s.pitch); };  // page units
      std::vector<int> places = dc.CharacterPlaces(*item);
      ASSERT_EQ(places.size(), 3u);
      for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(places[k] * 300.0 / dpi, left(k), 0.5) << k;

      // pdftotext makes one word of characters that stand close and several
      // of those that stand apart: a word begins at its first character's
      // left edge and ends at its last one's right edge. A page unit is 0.24
      // point.
      size_t k = 0;
      for (const PdfWord& w : words) {
        size_t n = Utf8Characters(w.text);
        if (k + n > 3 || sjis::ToUtf8(s.text).compare(3 * k, w.text.size(), w.text) != 0) continue;
        EXPECT_NEAR(w.xMin / 0.24, left(k), 1.0) << w.text;
        EXPECT_NEAR(w.xMax / 0.24, left(k + n - 1) + em, 1.0) << w.text;
        // The box reaches the face's own descent, a few units off the cell
        // the text stands on.
        EXPECT_NEAR(w.yMax / 0.24, s.y, 8.0) << w.text;
        k += n;
      }
      EXPECT_EQ(k, 3u) << "characters found in the PDF";
    }
  }
}

// A hatched area is a diagonal cross of lines 8 dots apart at 300 dots an
// inch, and a dotted line keeps its dots, whatever the printer's resolution:
// the page of a 1,200-dot job looks as that of a 300-dot one.
TEST_F(PagePrinting, HatchAndDotsAreTheSameAtEveryResolution) {
  std::string tmpl = prints.path() + "/hatch.tmp";
  ASSERT_TRUE(WriteExactFile(tmpl, "\"hatch\"\r\n!\r\n#\r\n$\r\n300 1500 1500 1500\r\n?\r\n"
                                   "300 300 1101 900\r\n%\r\n&\r\n"));
  TestPage* p = Open(tmpl);
  ASSERT_TRUE(p->TemplateLoaded);
  p->PaperKind = kPaperA5Portrait;
  std::unique_ptr<TBitmap> pictures[2];
  for (int i = 0; i < 2; ++i) {
    p->Printer->SetupCopy.dmPrintQuality = short(i == 0 ? 300 : 1200);
    RpPrintout printout("hatch", p);
    ASSERT_EQ(p->Printer->PrintWindow(p, printout, 0), 1);
    Keep(p->Printer->LastPdfFile());
    pictures[i] = Rasterize(p->Printer->LastPdfFile(), 300);  // a dot a page unit
    ASSERT_TRUE(pictures[i]->IsValid());
  }
  auto dark = [](const TBitmap& b, int x, int y) { return Ink(b, x, y, x + 1, y + 1) == 1; };
  auto paper = [](const TBitmap& b, int x, int y) {
    COLORREF c = b.GetPixel(x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 200;
  };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "300 dpi" : "1200 dpi");
    const TBitmap& b = *pictures[i];
    // Inside the area: a line through every 8 x 8 dots each way, paper
    // between them, and the same dots inked as on the 300-dot page.
    int inked = 0, blank = 0, differ = 0, all = 0;
    for (int y = 310; y < 890; ++y)
      for (int x = 310; x < 1090; ++x, ++all) {
        inked += dark(b, x, y);
        blank += paper(b, x, y);
        differ += dark(b, x, y) != dark(*pictures[0], x, y);
      }
    EXPECT_NEAR(double(inked) / all, 15.0 / 64, 0.06);
    EXPECT_GT(double(blank) / all, 0.3);
    EXPECT_LT(double(differ) / all, 0.02);
    // Along the dotted line: inked dots with paper between them.
    int dots = 0, gaps = 0;
    for (int x = 310; x < 1490; ++x) {
      bool any = false;
      for (int y = 1497; y <= 1502; ++y) any = any || dark(b, x, y);
      dots += any;
      gaps += !any;
    }
    EXPECT_GT(dots, 1180 / 5);
    EXPECT_GT(gaps, 1180 / 4);
  }
}

// The printer check (tests/core/printer_check.sh) runs the next two with
// MOK_PRINTER_CHECK naming a folder. The first prints the demo slip on A5
// portrait and on A4 landscape, each into a PDF file there (mokprint001.pdf,
// mokprint002.pdf) and through the default printer in a job named after the
// folder and the file's number; the script puts what the printer made beside
// them (printer001.pdf, printer002.pdf) and the second compares each pair.
const char* PrinterCheckFolder() {
  const char* folder = std::getenv("MOK_PRINTER_CHECK");
  return folder && *folder ? folder : nullptr;
}

TEST_F(PagePrinting, TheSlipGoesIntoAPdfAndThroughTheDefaultPrinter) {
  const char* check = PrinterCheckFolder();
  if (!check) GTEST_SKIP() << "part of tests/core/printer_check.sh";
  TestPage* p = Open(DemoSlip());
  p->Fill(kSlipTexts);
  const std::string name = std::filesystem::path(check).filename().string();
  const int kinds[] = {kPaperA5Portrait, kPaperA4Landscape};
  for (int n = 1; n <= 2; ++n) {
    p->PaperKind = kinds[n - 1];
    char title[300];
    std::snprintf(title, sizeof title, "%s-%03d", name.c_str(), n);
    {
      ScopedPdfFolder pdf(check);
      RpPrintout printout(title, p);
      ASSERT_EQ(p->Printer->PrintWindow(p, printout, 0), 1);
    }
    ScopedPdfFolder printer("");
    RpPrintout printout(title, p);
    ASSERT_EQ(p->Printer->PrintWindow(p, printout, 0), 1);
    // The second job went to a printer, not into a file.
    EXPECT_EQ(p->Printer->LastPdfFile(), std::string(check) + "/mokprint00" + std::to_string(n) + ".pdf");
  }
}

// A page of a picture as seen from the top left of the form: a printer's
// paper goes through it upright, so a landscape page comes out on portrait
// paper turned a quarter to the left.
struct PageView {
  const TBitmap& picture;
  bool turned;
  bool Dark(int x, int y) const {
    COLORREF c = turned ? picture.GetPixel(y, picture.Height() - 1 - x) : picture.GetPixel(x, y);
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
  }
};

// Where the ink stands inside a box of a page: its outer edges, or an empty
// box when there is none.
TRect InkBox(const PageView& page, const TRect& box) {
  TRect ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      if (!page.Dark(x, y)) continue;
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
    }
  return ink.left == INT_MAX ? TRect{} : ink;
}

TEST_F(PagePrinting, TheSlipThroughThePrinterLandsWhereThePdfPutsIt) {
  const char* check = PrinterCheckFolder();
  if (!check) GTEST_SKIP() << "part of tests/core/printer_check.sh";
  constexpr int kDpi = 400;  // 0.06 mm a dot; A4 at 600 is beyond what Qt reads
  auto toDots = [](int tenthsOfMm) { return int((long long)tenthsOfMm * kDpi / 254); };
  auto toMm = [](int dots) { return dots * 25.4 / kDpi; };

  // The boxes looked at, in 0.1 mm from the paper's top left corner: the
  // form's frame, the hatched box, and the room of every placed text (its
  // line, from 1 mm before its x to 40 mm after).
  std::vector<std::pair<std::string, TRect>> boxes = {
      {"frame", {0, 0, 1480, 2100}}, {"hatched box", {1240, 905, 1395, 995}}};
  TestPage* p = Open(DemoSlip());
  for (const auto& item : p->Fill(kSlipTexts)) {
    int height = item.size * 254 / 144;  // half points to 0.1 mm
    boxes.push_back({sjis::ToUtf8(item.text), {item.x - 10, item.y - height - 10, item.x + 400, item.y + 15}});
  }
  for (int n = 1; n <= 2; ++n) {
    char pdfName[32], printerName[32];
    std::snprintf(pdfName, sizeof pdfName, "/mokprint%03d.pdf", n);
    std::snprintf(printerName, sizeof printerName, "/printer%03d.pdf", n);
    auto pdf = Rasterize(check + std::string(pdfName), kDpi);
    auto printed = Rasterize(check + std::string(printerName), kDpi);
    ASSERT_TRUE(pdf->IsValid() && printed->IsValid()) << n;
    const bool landscape = pdf->Width() > pdf->Height();
    PageView want{*pdf, false}, got{*printed, landscape && printed->Width() < printed->Height()};
    std::printf("%s (%s)\n", pdfName + 1, landscape ? "A4 landscape" : "A5 portrait");
    double worst = 0;
    for (const auto& [name, box] : boxes) {
      TRect dots{toDots(box.left), toDots(box.top), toDots(box.right), toDots(box.bottom)};
      TRect a = InkBox(want, dots), b = InkBox(got, dots);
      ASSERT_GT(a.Width(), 0) << name;
      double d[4] = {toMm(b.left - a.left), toMm(b.top - a.top), toMm(b.right - a.right), toMm(b.bottom - a.bottom)};
      std::printf("  %-36s left %+.2f  top %+.2f  right %+.2f  bottom %+.2f mm\n", name.c_str(), d[0], d[1], d[2],
                  d[3]);
      for (double v : d) worst = std::max(worst, std::abs(v));
    }
    std::printf("  largest difference %.2f mm\n", worst);
    EXPECT_LE(worst, 0.2) << pdfName + 1;
  }
}

TEST_F(PagePrinting, ThePreviewIsTheBitmapOfThePageAtTheScale) {
  Settings.displayrate = 4;
  TestPage* p = Open(DemoSlip());
  ASSERT_TRUE(p->PageBitmap && p->PageBitmap->IsValid());
  EXPECT_EQ(p->PageBitmap->Width(), 862);  // 3450 / 4
  EXPECT_EQ(p->PageBitmap->Height(), 862);
  Settings.displayrate = 3;
  delete page;
  p = Open(DemoSlip());
  auto placed = p->Fill(kSlipTexts);
  p->RenderPage(p->PageHeight / p->DisplayUnit, p->PageHeight / p->DisplayUnit);
  std::string png = prints.path() + "/preview.png";
  ASSERT_TRUE(p->PageBitmap->SaveAs(png));
  Keep(png);
  for (const auto& item : placed) {
    int x = item.x * 300 / 254 / 3, bottom = item.y * 300 / 254 / 3;
    int height = (item.size / 2) * 300 / (3 * 72);
    EXPECT_GT(Ink(*p->PageBitmap, x, bottom - height, x + 10 * height, bottom + 2), 5) << sjis::ToUtf8(item.text);
  }
  // Below the form the page is white.
  EXPECT_EQ(Ink(*p->PageBitmap, 0, 850, 800, 1100), 0);
}

TEST_F(PagePrinting, PaperKindsChoosePaperAndOrientation) {
  struct Case {
    int kind;
    short paper, orientation;
    double widthMm, heightMm;
  } cases[] = {
      {kPaperA4Landscape, DMPAPER_A4, DMORIENT_LANDSCAPE, 297, 210},
      {kPaperA5Portrait, DMPAPER_A5, DMORIENT_PORTRAIT, 148, 210},
      {kPaperB5Portrait, DMPAPER_B5, DMORIENT_PORTRAIT, 182, 257},
      {5, DMPAPER_A4, DMORIENT_PORTRAIT, 210, 297},
  };
  TestPage* p = Open(DemoSlip());
  for (const Case& c : cases) {
    p->PaperKind = c.kind;
    RpPrintout printout("paper", p);
    ASSERT_EQ(p->Printer->PrintWindow(p, printout, 0), 1) << c.kind;
    EXPECT_EQ(p->Printer->SetupCopy.dmPaperSize, c.paper) << c.kind;
    EXPECT_EQ(p->Printer->SetupCopy.dmOrientation, c.orientation) << c.kind;
    auto picture = Rasterize(p->Printer->LastPdfFile(), 20);
    EXPECT_NEAR(picture->Width(), c.widthMm * 20 / 25.4, 1.5) << c.kind;
    EXPECT_NEAR(picture->Height(), c.heightMm * 20 / 25.4, 1.5) << c.kind;
  }
}

TEST_F(PagePrinting, PrinterDisableAndACancelledPrintDialogPrintNothing) {
  TestPage* p = Open(DemoSlip());
  RpPrintout printout("none", p);
  Settings.printerdisable = 1;
  EXPECT_EQ(p->Printer->PrintWindow(p, printout, 1), 0);  // no dialog either
  Settings.printerdisable = 0;
  modals.ExpectPrintDialog(IDCANCEL).ExpectPrintDialog(IDOK);
  EXPECT_EQ(p->Printer->PrintWindow(p, printout, 1), 0);
  EXPECT_TRUE(std::filesystem::is_empty(prints.path()));
  EXPECT_EQ(p->Printer->PrintWindow(p, printout, 1), 1);
  EXPECT_FALSE(p->Printer->LastPdfFile().empty());
}

TEST_F(PagePrinting, PagesOfAPrintoutMoveInACycleOfFourFromTheOrigin) {
  std::string tmpl = prints.path() + "/offsets.tmp";
  ASSERT_TRUE(WriteExactFile(tmpl, "\"x\" H15 V-20\r\n!\r\n#\r\n$\r\n%\r\n&\r\n"));
  TestPage* p = Open(tmpl);
  ASSERT_TRUE(p->TemplateLoaded);
  RpPrintout printout("cycle", p);
  TRecordingDC dc;
  dc.SetResolution(300);
  printout.SetPrintParams(&dc, {2480, 3508});
  std::vector<int> shifts;
  for (int n = 1; n <= 6; ++n) {
    TRect r{};
    printout.PrintPage(n, r, 0);
    shifts.push_back(dc.GetViewportOrg().x);
  }
  // H15 and V-20 tenths of a millimetre: 17 dots right and 23 up at 300 dpi.
  EXPECT_EQ(shifts, (std::vector<int>{17, 27, 37, 47, 17, 27}));
  EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);

  Settings.porgx = 100;
  Settings.porgy = 100;
  printout.Counter = 0;
  TRect r{};
  printout.PrintPage(1, r, 0);
  EXPECT_EQ(dc.GetViewportOrg().x, 135);  // (100 + 15) * 300 / 254
  EXPECT_EQ(dc.GetViewportOrg().y, 94);   // (100 - 20) * 300 / 254
  // The same place on paper on a finer printer: four of its dots to one of
  // those, for the origin and for the cycle's shift.
  TRecordingDC fine;
  fine.SetResolution(1200);
  printout.SetPrintParams(&fine, {9921, 14031});
  printout.Counter = 1;
  printout.PrintPage(2, r, 0);
  EXPECT_EQ(fine.GetViewportOrg().x, 4 * (135 + 10));
  EXPECT_EQ(fine.GetViewportOrg().y, 4 * (94 + 10));
  printout.SetPrintParams(&dc, {2480, 3508});

  // Loading a template without offsets sets them back to 0.
  std::snprintf(p->TemplatePath, sizeof p->TemplatePath, "%s", DemoSlip().c_str());
  p->ClearItems();
  ASSERT_EQ(p->LoadTemplate(), kTemplateLoaded);
  Settings.porgx = Settings.porgy = 0;
  printout.Counter = 0;
  printout.PrintPage(1, r, 0);
  EXPECT_EQ(dc.GetViewportOrg().x, 0);
  EXPECT_EQ(dc.GetViewportOrg().y, 0);
}

TEST_F(PagePrinting, ResolutionFromTheDpiSettingElseTheJobElseTheDevice) {
  TestPage* p = Open(DemoSlip());
  RpPrintout printout("dpi", p);
  TRecordingDC dc;
  dc.SetResolution(300);
  printout.SetPrintParams(&dc, {2480, 3508});
  TRect r{};
  printout.PrintPage(1, r, 0);
  EXPECT_EQ(p->PrinterDpi, 300);
  p->Printer->SetupCopy.dmPrintQuality = 360;
  printout.PrintPage(1, r, 0);
  EXPECT_EQ(p->PrinterDpi, 360);
  std::strcpy(Settings.extra, "font=ＭＳ ゴシック\r\ndpi=600\r\n");
  printout.PrintPage(1, r, 0);
  EXPECT_EQ(p->PrinterDpi, 600);
}

TEST_F(PagePrinting, ABrokenTemplateIsToldAndClosesItsWindowAMissingOneIsNot) {
  const std::string head = "\"x\"\r\n!\r\n#\r\n$\r\n%\r\n&\r\n";
  struct Case {
    std::string text;
    std::string detail;  // after the form's own line
  } cases[] = {
      {head + "*12 0 0 0 0 0 0 text\r\n", " の 7 行目の番号が範囲外です。"},
      {head + "R0 0 0 0 0 0 0\r\n@0 0 1200 300\r\n", " の 8 行目の番号が範囲外です。"},
      {"\"x\"\r\n" + std::string(5000, '7') + "\r\n!\r\n#\r\n$\r\n%\r\n&\r\n", " の 2 行目が長すぎます。"},
      {"\"x\"\r\n!\r\n#\r\n$\r\n&\r\n", ""},
  };
  std::string broken = prints.path() + "/broken.tmp";
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteExactFile(broken, c.text));
    ScopedModals boxes;
    boxes.ExpectBox("tmp ファイルに異常があります。");
    TestPage* p = Open(broken);
    EXPECT_EQ(boxes.BoxText(0), "tmp ファイルに異常があります。" + (c.detail.empty() ? "" : "\n" + broken + c.detail));
    EXPECT_FALSE(p->TemplateLoaded);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(p->IsClosed());
    delete page;
    page = nullptr;
  }

  TestPage* p = Open(prints.path() + "/missing.tmp");  // no box
  EXPECT_FALSE(p->TemplateLoaded);
  p->TemplatePath[0] = '\0';
  EXPECT_EQ(p->LoadTemplate(), kTemplateNotLoaded);

  modals.ExpectBox("missing.tmp が開けません。");
  EXPECT_FALSE(p->LoadFields((prints.path() + "/missing.tmp").c_str()));
}

TEST_F(PagePrinting, FieldsReadAgainReplaceDescriptorsAndTextTables) {
  TestPage* p = Open(DemoSlip());
  EXPECT_EQ(p->FieldCount, 21);
  std::string other = prints.path() + "/other.tmp";
  ASSERT_TRUE(WriteExactFile(other, "\"x\"\r\n!\r\n#\r\n$\r\n%\r\n&\r\nR0 0 1 2 0 0 0\r\n*5 0 0 0 0 0 0 five\r\n"));
  ASSERT_TRUE(p->LoadFields(other.c_str()));
  EXPECT_EQ(p->FieldCount, 2);
  EXPECT_EQ(p->FieldTable[0].FieldY, 1);  // the working copy starts as read
  EXPECT_EQ(p->FieldTable[2].FieldCode, 0);
  EXPECT_EQ(p->StarTexts[1], "");
  EXPECT_EQ(p->StarTexts[5], "five");
}

TEST_F(PagePrinting, ScrollCommandsAndTheRightButtonMoveThePreview) {
  Settings.rpscroll[0] = 30;
  TestPage* p = Open(DemoSlip());
  p->SendMessage(WM_COMMAND, CM_PAGESCROLLDOWN);
  p->SendMessage(WM_COMMAND, CM_PAGESCROLLDOWN);
  EXPECT_EQ(p->Scroller->YPos, 20);
  p->SendMessage(WM_COMMAND, CM_PAGESCROLLUP);
  p->SendMessage(WM_COMMAND, CM_PAGESCROLLUP);
  p->SendMessage(WM_COMMAND, CM_PAGESCROLLUP);
  EXPECT_EQ(p->Scroller->YPos, 0);
  p->EvRButtonDown(0, {});
  EXPECT_EQ(p->Scroller->YPos, 30);
  p->EvRButtonDown(0, {});
  EXPECT_EQ(p->Scroller->YPos, 0);
}

}  // namespace
