/*
 * Runs the registration window: the frame passes its commands to the client, which clears or loads
 * a chart, opens the dialog on its header and hands the result to SaveRegistration. Chart,
 * OldHeader, ChartYear and ChartFromOtherYear carry the state between these steps. They have to be
 * set before the dialog opens, because the save compares the edited header with OldHeader and
 * picks the chart number by the other two. A new registration leaves the window open, while a
 * change closes it once the save returns.
 */
#include "admin/registration_window.h"

#include "admin/registration_fields.h"
#include "admin/registration_month.h"
#include "core/chart_file.h"
#include "core/chart_hed.h"
#include "core/input_file.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/one_line_question.h"
#include "core/program_state.h"
#include "core/text_convert.h"
#include "platform/control_bar.h"
#include "platform/dc.h"
#include "platform/modal.h"

#include <cstdio>
#include <cstring>

using namespace registration_window;

namespace {

constexpr int kLabelX = 5;
constexpr int kLineX = 300;
constexpr int kRowHeight = 20;

TModButtonGadget* Button(int command, const char* caption) {
  return new TModButtonGadget(kButtonGlyph, command, TButtonGadget::Command, true, TButtonGadget::Up, false, caption);
}

// Plain ranges do not depend on the locale, and the high bytes of Japanese text do not match.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// ---- client

ChwWindowCl::ChwWindowCl() : DwWindowCl("CHW") {
  std::memset(OldHeader, 0, sizeof OldHeader);
  // Has to come before the next two lines, since both the dialog's date and ThisYear() take their
  // value from Today.
  GetToday(Today);
  Entry.today = Today;
  ChartYear = ThisYear();
}

ChwWindowCl::~ChwWindowCl() = default;

void ChwWindowCl::SetupWindow() {
  DwWindowCl::SetupWindow();
  SetWindowFont(WindowFont, false);
}

void ChwWindowCl::Paint(TDC& dc, bool, const TRect&) {
  dc.SelectFont("ＭＳ ゴシック", 16, 400, 128);
  ChartHeader header(Chart);
  for (int line = registration::kFirstField; line <= registration::kLastField; ++line) {
    const char* label = ChartHedLines[line];
    // The length is bounded because a label may fill its whole width without a NUL. One that
    // begins with 0x1A is not drawn, though its header line still is.
    if (label[0] != kEofByte) dc.TextOut(kLabelX, kRowHeight * line, std::string(label, strnlen(label, kChartHedWidth)).c_str());
    dc.TextOut(kLineX, kRowHeight * line, std::string(header.Text(registration::FieldLine(line))).c_str());
  }
}

// SaveRegistration comes back here when a check refuses the header or the store fails, so the
// dialog must reopen on the current Chart.header and Entry, not on fresh ones.
int ChwWindowCl::RunDialog() {
  ChwDialog dialog(this, Chart.header, Entry);
  CurrentDialog = &dialog;
  return dialog.Execute();
}

void ChwWindowCl::ClearRegistration() {
  ClearChartBuffers(Chart);
  // The previous patient's lines, the third payer's included, must not
  // reach the next one.
  std::memset(Chart.header, 0, sizeof Chart.header);
  // An old header without a patient name keeps SaveAs from asking whether the person has changed.
  std::memset(OldHeader, 0, sizeof OldHeader);
}

void ChwWindowCl::CloseRegistration() {
  TWindow* frame = GetParent() ? GetParent() : this;
  // Posted rather than closed directly, so the running command returns before the window goes
  // away.
  frame->PostMessage(WM_CLOSE);
}

void ChwWindowCl::NewRegistration() {
  GetToday(Today);
  ClearRegistration();
  ChartFromOtherYear = false;
  ChartYear = ThisYear();
  Invalidate();
  if (RunDialog() != IDOK) return;
  (void)SaveRegistration();
  // Done whether the save stored or was cancelled, since SaveRegistration has already offered any
  // retry itself. The other buffers are cleared when the next registration begins.
  std::memset(Chart.header, 0, sizeof Chart.header);
  Invalidate();
}

void ChwWindowCl::ChangeRegistration() {
  GetToday(Today);
  char typed[51] = "";
  OneLineQuestion question{"登録変更", "ファイル名を入れて下さい。", 50, 61305};
  if (AskOneLine(this, question, typed) != IDOK) return;
  if (typed[0] != '\0') {
    char name[kChartPathBufferSize];
    std::snprintf(name, sizeof name, "%s", typed);
    // Other names are tried silently: one that begins with a letter may still be found by the
    // second attempt, and a final failure is reported below.
    bool showMessages = typed[0] >= '0' && typed[0] <= '9';
    int otherYear = 0;
    bool found = false;
    {
      InputFile reader(this, name, Chart, showMessages, true);
      found = reader.ok();
      otherYear = reader.otherYear;
    }
    // A chart of this year that went to the archive with its month.
    if (!found && IsAsciiLetter(typed[0])) {
      // The archive name has the two-digit year in front: in 2024 "a123" becomes "24a123".
      std::snprintf(name, sizeof name, "%02d%s", ThisYear(), typed);
      InputFile reader(this, name, Chart, false, true);
      found = reader.ok();
      otherYear = reader.otherYear;
    }
    if (!found) {
      // Drops whatever the failed attempts left behind, so the repaint shows no part of a chart.
      ClearRegistration();
      std::string text = std::string(typed) + " ファイルはありません。";
      MessageBox(this, text.c_str(), ApplicationBoxCaption(), MB_OK);
      Invalidate();
      CloseRegistration();
      return;
    }
    // The header as it is stored: storing the old chart again keeps its
    // third payer.
    static_assert(sizeof OldHeader == sizeof Chart.header, "the old header is a chart header");
    // Must be copied before SplitThirdPayer alters the chart's header. SaveAs joins the third
    // payer again before it compares the two.
    std::memcpy(OldHeader, Chart.header, sizeof OldHeader);
    WritableChartHeader(OldHeader).Clear(HeaderLine::ThirdPayer);
    WritableChartHeader(OldHeader).Clear(HeaderLine::ThirdRecipient);
    WritableChartHeader header(Chart);
    header.Clear(HeaderLine::ThirdPayer);
    header.Clear(HeaderLine::ThirdRecipient);
    registration::SplitThirdPayer(header);
    ChartFromOtherYear = otherYear != 0;
    std::string month = registration::MonthText(Chart.recordText);
    ChartYear = ThisYear();
    // The "?" and flags take nine bytes, so more than ten are needed for a two-digit year to
    // follow.
    if (month.size() > 10) {
      int year = registration::MonthHeaderYear(month);
      if (year >= 0) ChartYear = year;
      long key = registration::MonthKey(month, Today.year);
      if (ChartFromOtherYear) {
        // Another year's chart gets a number of this year and a month of
        // its own: nothing of its old month comes along.
        BlankLines(Chart.diseases);
        BlankLines(Chart.recordLines);
        BlankLines(Chart.pointers);
        month.clear();
      } else if (key >= 0 && key / 10000 == Today.year && key / 100 % 100 != Today.month) {
        // A month of this year other than the current one is dropped, but its diseases and record
        // lines stay. In May 2024 the key 20240400 gives year 2024 and month 4, so the text is
        // emptied.
        month.clear();
      }
    }
    std::memcpy(Chart.recordText, month.data(), month.size());
    // An emptied month leaves 0x1A in the first byte, which MonthText reads back as no text.
    Chart.recordText[month.size()] = kEofByte;
  }
  Invalidate();
  // Cancelling here leaves the window open with the chart still shown.
  if (RunDialog() != IDOK) return;
  (void)SaveRegistration();
  Invalidate();
  CloseRegistration();
}

// ---- frame

DEFINE_RESPONSE_TABLE(ChwWindow, TDecoratedFrame,
  EV_COMMAND(CM_REG_NEW, CmNew),
  EV_COMMAND(CM_REG_CHANGE, CmChange),
  EV_COMMAND(CM_REG_CLOSE, CmClose),
  EV_COMMAND(CM_REG_HELP, CmHelp));

ChwWindow::ChwWindow(TWindow* parent, const char* title, ChwWindowCl* client)
    : TDecoratedFrame(parent, title, client), client_(client) {
  // Set in the constructor because the window is later created from Attr.
  PlaceAtFrameGeometry(Attr);
  SetAcceleratorTable(kAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  bar->Insert(Button(CM_REG_NEW, "新規ｎ"));
  bar->Insert(Button(CM_REG_CHANGE, "変更ｏ"));
  bar->Insert(Button(CM_REG_CLOSE, "終了^e"));
  bar->Insert(new TSeparatorGadget(30));
  bar->Insert(Button(CM_REG_HELP, "ヘルプ"));
  Insert(*bar, Top);
  Insert(*new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight), Bottom);
}

ChwWindow::~ChwWindow() = default;

void ChwWindow::CmNew() { client_->NewRegistration(); }
void ChwWindow::CmChange() { client_->ChangeRegistration(); }

void ChwWindow::CmClose() {
  // The main window's client may not exist. The focus goes to it before the close is posted.
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}

// The frame's own page: its table is offered the command before the
// client's inherited daily-record help.
void ChwWindow::CmHelp() { ShowHelp(this, kWindowHelp); }
