#include "platform/dc.h"
#include "platform/modal_driver.h"
#include "platform/printer.h"
#include "platform/recording_dc.h"
#include "tests/common/file_modes.h"
#include "tests/common/modal_test.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(Mapping, LoEnglishIsHundredthsOfAnInchUpwardsFromTheDeviceOrigin) {
  TRecordingDC dc;
  dc.SetResolution(300);
  EXPECT_EQ(dc.SetMapMode(MM_LOENGLISH), MM_TEXT);
  dc.SetViewportOrg({17, -23});
  TPoint p = dc.LPtoDP({100, -200});
  EXPECT_EQ(p.x, 17 + 300);
  EXPECT_EQ(p.y, -23 + 600);
  EXPECT_EQ(dc.LengthToDevice(1), 3);
  EXPECT_EQ(dc.LengthToDevice(-13), -39);
  // The recording keeps what the caller gave, with the mapping in force.
  dc.SelectFont("OCRB", 13, 400, 128, 10);
  dc.TextOut(100, -200, "1");
  ASSERT_EQ(dc.Texts().size(), 1u);
  EXPECT_EQ(dc.Texts()[0].x, 100);
  EXPECT_EQ(dc.Texts()[0].y, -200);
  EXPECT_EQ(dc.Texts()[0].mapMode, MM_LOENGLISH);
  EXPECT_EQ(dc.Texts()[0].font.width, 10);
  EXPECT_EQ(dc.SetMapMode(7), 0);  // a mode the layer does not know changes nothing
  EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);

  dc.SetMapMode(MM_TEXT);
  EXPECT_EQ(dc.LPtoDP({100, 200}).y, 200 - 23);
}

TEST(Mapping, AMemoryBitmapDrawnInLoEnglishHasYUpwardsAndScaledPens) {
  TBitmap page(200, 200);
  TMemoryDC mem;
  mem.SelectObject(page);
  mem.FillRect({0, 0, 200, 200}, TBrush{RGB(255, 255, 255)});
  mem.SetMapMode(MM_LOENGLISH);  // 96 dots an inch
  mem.SetViewportOrg({10, 10});
  mem.SelectObject(TPen{RGB(0, 0, 0), 4, PS_SOLID});  // 4 hundredths: 4 dots here
  mem.MoveTo(0, -100);
  mem.LineTo(150, -100);
  mem.FillRect({0, -150, 50, -180}, TBrush{RGB(0, 0, 255), HS_SOLID});
  EXPECT_EQ(page.GetPixel(60, 10 + 96), RGB(0, 0, 0));
  EXPECT_EQ(page.GetPixel(60, 10 + 96 + 1), RGB(0, 0, 0));  // the pen's width is scaled
  EXPECT_EQ(page.GetPixel(60, 10 + 96 - 4), RGB(255, 255, 255));
  EXPECT_EQ(page.GetPixel(30, 10 + 155), RGB(0, 0, 255));  // a rectangle upside down is filled
  EXPECT_EQ(page.GetPixel(30, 10 + 130), RGB(255, 255, 255));
}

class BoxPrintout : public TPrintout {
public:
  BoxPrintout() : TPrintout("box") {}
  bool HasPage(int page) override { return page <= pages; }
  void PrintPage(int page, TRect& rect, unsigned) override {
    printed.push_back(page);
    size = {rect.Width(), rect.Height()};
    resolution = DC->GetDeviceCaps(LOGPIXELSX);
    DC->Rectangle(100, 100, 400, 300);
  }
  int pages = 1;
  std::vector<int> printed;
  TSize size;
  int resolution = 0;
};

TEST(Printer, JobsWithoutAPrinterBecomeNumberedPdfFilesOfThePaperChosen) {
  TempFolder folder;
  ScopedPdfFolder pdfs(folder.path());
  TPrinter printer;
  DEVMODE setup = *printer.GetSetup();
  EXPECT_EQ(setup.dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(setup.dmOrientation, DMORIENT_PORTRAIT);
  setup.dmPaperSize = DMPAPER_A5;
  printer.SetSetup(setup);
  BoxPrintout out;
  out.pages = 3;
  ASSERT_TRUE(printer.Print(nullptr, out, false));
  EXPECT_EQ(out.printed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(out.resolution, 300);  // the forms' own resolution
  EXPECT_NEAR(out.size.cx, 148 * 300 / 25.4, 2);
  EXPECT_NEAR(out.size.cy, 210 * 300 / 25.4, 2);
  EXPECT_EQ(printer.LastPdfFile(), folder.path() + "/mokprint001.pdf");
  EXPECT_GT(std::filesystem::file_size(printer.LastPdfFile()), 0u);
  EXPECT_EQ(out.GetDC(), nullptr);  // only while the job runs

  setup.dmOrientation = DMORIENT_LANDSCAPE;
  setup.dmPrintQuality = 600;
  printer.SetSetup(setup);
  ASSERT_TRUE(printer.Print(nullptr, out, false));
  EXPECT_EQ(printer.LastPdfFile(), folder.path() + "/mokprint002.pdf");
  EXPECT_EQ(out.resolution, 600);
  EXPECT_GT(out.size.cx, out.size.cy);
}

TEST(Printer, ThePrintDialogIsAModalRunThatAStrictDriverMustExpect) {
  TempFolder folder;
  ScopedPdfFolder pdfs(folder.path());
  TPrinter printer;
  BoxPrintout out;
  {
    ModalDriver unscripted;
    EXPECT_FALSE(printer.Print(nullptr, out, true));
    ASSERT_EQ(unscripted.Failures().size(), 1u);
    EXPECT_EQ(unscripted.Failures()[0], "unscripted print dialog");
  }
  ScopedModals modals;
  modals.ExpectPrintDialog(IDCANCEL).ExpectPrintDialog(IDOK);
  EXPECT_FALSE(printer.Print(nullptr, out, true));
  EXPECT_TRUE(out.printed.empty());
  EXPECT_TRUE(printer.Print(nullptr, out, true));
  EXPECT_EQ(out.printed.size(), 1u);
}

// A job killed midway leaves its part behind: the next job (and the start)
// removes it and takes its number; a part that a live job holds stays, and
// its number is not taken.
// A month of a thousand receipts into a folder that already holds the
// thousand of the month before: the first name is found once, every later
// job looks at a few names only.
TEST(Printer, TheNextPdfNameIsFoundInAFewLookUps) {
  TempFolder folder;
  ScopedPdfFolder pdfs(folder.path());
  for (int n = 1; n <= 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/mokprint%03d.pdf", n);
    ASSERT_TRUE(WriteExactFile(folder.path() + name, "%PDF"));
  }
  EXPECT_EQ(TPrinter::NextPdfName(), folder.path() + "/mokprint1001.pdf");
  ASSERT_TRUE(WriteExactFile(folder.path() + "/mokprint1001.pdf", "%PDF"));
  long most = 0;
  for (int n = 1002; n <= 2001; ++n) {
    const long before = TPrinter::PdfNameLookups();
    const std::string name = TPrinter::NextPdfName();
    most = std::max(most, TPrinter::PdfNameLookups() - before);
    ASSERT_EQ(name, folder.path() + "/mokprint" + std::to_string(n) + ".pdf");
    ASSERT_TRUE(WriteExactFile(name, "%PDF"));
  }
  EXPECT_LE(most, 2) << "a name and its part";
}

// A link in a part's place (leading nowhere, or to a file outside the
// clinic's folders) is never written through: the clerk is told which file
// is a link and the job takes the next number. A PDF holds patients' data:
// the clinic's mode whatever the umask.
TEST(Printer, ALinkInAPartsPlaceIsNeverWrittenThrough) {
  TempFolder folder, outside;
  ScopedPdfFolder pdfs(folder.path());
  ScopedUmask careless(022);
  const std::string tellsOf = " はリンクです。リンクの先は読みも書きもしません。リンクを元のファイルに置き換えて下さい。";
  const std::string nowhere = outside.path() + "/page.pdf", kept = outside.path() + "/kept";
  ASSERT_TRUE(WriteExactFile(kept, "kept"));
  const std::string part1 = folder.path() + "/mokprint001.pdf.part", part2 = folder.path() + "/mokprint002.pdf.part";
  ASSERT_EQ(::symlink(nowhere.c_str(), part1.c_str()), 0);
  ASSERT_EQ(::symlink(kept.c_str(), part2.c_str()), 0);
  ScopedModals modals;
  modals.ExpectBox(part1 + tellsOf).ExpectBox(part2 + tellsOf);
  TPrinter printer;
  BoxPrintout out;
  ASSERT_TRUE(printer.Print(nullptr, out, false));
  EXPECT_EQ(printer.LastPdfFile(), folder.path() + "/mokprint003.pdf");
  EXPECT_EQ(ModeOf(printer.LastPdfFile()).mode, 0660u);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
  EXPECT_EQ(FileText(kept), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(part1));
  EXPECT_TRUE(std::filesystem::is_symlink(part2));
}

TEST(Printer, APartThatAKilledJobLeftIsRemovedByTheNextJob) {
  TempFolder folder;
  ScopedPdfFolder pdfs(folder.path());
  struct KilledOnPageTwo : BoxPrintout {
    void PrintPage(int page, TRect& rect, unsigned flags) override {
      if (page == 2) ::_exit(77);
      BoxPrintout::PrintPage(page, rect, flags);
    }
  };
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    TPrinter printer;
    KilledOnPageTwo out;
    out.pages = 3;
    (void)printer.Print(nullptr, out, false);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 77);
  const std::string left = folder.path() + "/mokprint001.pdf.part";
  ASSERT_TRUE(std::filesystem::exists(left));
  EXPECT_EQ(TPrinter::RemoveLeftoverPdfParts(), std::vector<std::string>{left});  // as the start does
  EXPECT_FALSE(std::filesystem::exists(left));

  // Left again; and a part that a live job holds.
  ASSERT_TRUE(WriteExactFile(left, "%PDF-1.4 half"));
  const std::string live = folder.path() + "/mokprint002.pdf.part";
  int held = ::open(live.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  TPrinter printer;
  BoxPrintout out;
  ASSERT_TRUE(printer.Print(nullptr, out, false));
  EXPECT_EQ(printer.LastPdfFile(), folder.path() + "/mokprint001.pdf");
  EXPECT_FALSE(std::filesystem::exists(left));
  EXPECT_TRUE(std::filesystem::exists(live));
  ASSERT_TRUE(printer.Print(nullptr, out, false));
  EXPECT_EQ(printer.LastPdfFile(), folder.path() + "/mokprint003.pdf");
  ::close(held);
  EXPECT_EQ(TPrinter::RemoveLeftoverPdfParts(), std::vector<std::string>{live});

  // A job cancelled in its dialog leaves no part.
  ScopedModals modals;
  modals.ExpectPrintDialog(IDCANCEL);
  EXPECT_FALSE(printer.Print(nullptr, out, true));
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
}

}  // namespace
