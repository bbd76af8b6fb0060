// The text pages of the tally books: 60 lines a page in 10-point Mincho,
// a footer with the month and the page number, the page question, and the
// tally-book file that receives the same lines when ファイル runs.
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/progress.h"
#include "receipts/windows/rp_cont_dialog.h"
#include "receipts/windows/tally_window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kPageLines = 60;
constexpr int kLineSize = 21;  // 10-point Mincho
constexpr int kTopY = 150;     // 0.1 mm
constexpr int kLineStep = 42;
constexpr int kLeftX = 300;
// A line of the file counts as blank up to this many bytes.
constexpr size_t kShortLine = 5;

}  // namespace

void SkWindowCl::PutLine(const char* text, int size) {
  // A text page has no template: its lines stand in 0.1 mm from the paper's
  // corner, one under the other.
  Template.metric = true;
  Template.itemsOnly = true;
  PlacingStopped = 0;
  CurrentField = 0;
  FieldDescriptor& field = FieldTable[0];
  field.FieldPitch = 0;
  field.FieldY = kTopY + kLineStep * ItemCount;
  field.FieldX = kLeftX;
  (void)AddItem(text, size);
}

void SkWindowCl::AddLine(const char* text) {
  PutLine(text, kLineSize);
  if (FileMode) {
    if (std::strlen(text) > kShortLine)
      BlankRun = 0;
    else
      ++BlankRun;
    // Of several short lines in a row only the first reaches the file.
    if (BlankRun < 2) book_.append(text).append("\r\n");
  }
  Invalidate();
  if (ItemCount >= kPageLines) ClosePage();
}

void SkWindowCl::FinishPages() {
  // Bounded: a line that cannot be placed (no memory) must not hold the
  // loop forever.
  for (int i = 0; i < kPageLines && ItemCount != 0; ++i) AddLine(" ");
}

int SkWindowCl::AskPage(const char* text) {
  if (ContinuousFlag) return 0;
  // The clerk reads the page's first lines to answer: the question stands
  // clear of them.
  RpContDialog dialog(this, text, PassFlag, ContinuousFlag, RpContDialog::Placement::kClearOfOpener);
  const int result = dialog.Execute();
  if (result != IDCANCEL) {
    PagePassed = PassFlag;
    PassFlag = 0;
  }
  return result;
}

void SkWindowCl::ClosePage() {
  PutLine(" ", kLineSize);
  PutLine(" ", kLineSize);
  ++PageNumber;
  char footer[160];
  std::snprintf(footer, sizeof footer, "　　　　　　　　　　　　　　　     -%2d 年 %2d %s     %d-", Claim.YearMonth / 100,
                Claim.YearMonth % 100, ReturnsMode ? "月返戻分" : "月分", PageNumber);
  PutLine(footer, kLineSize);
  PageReady = 1;
  RenderPage(PageHeight / DisplayUnit, PageHeight / DisplayUnit);
  if (FileMode) ContinuousFlag = 1;
  if (!QuietPages) {
    bool print = ContinuousFlag != 0;
    if (!print) {
      char question[512];
      std::snprintf(question, sizeof question,
                    "%d ページのプリントをします。用紙はA4の位置に手差しして下さい。\n\n"
                    "        パス：このページをパスします。\n"
                    "        連続： 全部を止まる事なくプリントします。\n"
                    "        続行：このページを印刷します。\n"
                    "        中止：この項全部をパスします。",
                    PageNumber);
      const int answer = AskPage(question);
      if (answer == IDCANCEL) QuietPages = 1;
      print = answer == IDOK || ContinuousFlag;
    }
    if (print) PrintPage();
  }
  // A command of many pages shows each as it goes by, at the screen's pace.
  if (progress::Due()) {
    UpdateWindow();
    progress::LetWindowsRepaint();
  }
  for (int i = 0; i < ItemCount; ++i) Items[i].text.reset();
  ItemCount = 0;
}

void SkWindowCl::PrintPage() {
  // The print dialog comes at most once a command, at its first print.
  if (PrintDialogWanted && !PrinterDialogShown) {
    PrinterDialogNow = 1;
    PrinterDialogShown = 1;
  } else {
    PrinterDialogNow = 0;
  }
  char title[64];
  std::snprintf(title, sizeof title, "%d ページのプリント", PageNumber);
  PaperKind = 0;
  RpPrintout printout(title, this);
  (void)Printer->PrintWindow(this, printout, PrinterDialogNow);
}

std::string SkWindowCl::TallyBookPath() const {
  char name[32];
  std::snprintf(name, sizeof name, "syukeibo.%d%02d", Claim.Year % 10, Claim.Month);
  return WorkFolder + name;
}

void SkWindowCl::WriteTallyBook() {
  if (RefuseAfterFault()) return;
  const int savedNoPrint = Settings.printerdisable;
  const unsigned char savedContinuous = ContinuousFlag;
  Settings.printerdisable = 1;
  ContinuousFlag = 1;
  BlankRun = 0;
  FileMode = 1;
  book_.clear();
  TallyShaho();
  TallyKokuho();
  FileMode = 0;
  Settings.printerdisable = savedNoPrint;
  ContinuousFlag = savedContinuous;
  // A book with no tally behind it is no book: the file is left as it was.
  if (!ShahoTallied && !KokuhoTallied) return;
  const std::string path = TallyBookPath();
  if (!files::ReplaceFile(path, book_)) {
    const std::string message = path + " ファイルが開けません。";
    MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
  }
  book_.clear();
}
