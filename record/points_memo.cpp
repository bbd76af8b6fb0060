/*
 * Shows a text memo read from disk, with the lines of the latest calculation beneath it. Setup
 * reads the file once into memo_; after that, listed lines collect in results_, and each change
 * invalidates the window so that Paint draws both again. The client builds on the daily-record
 * window but starts with blank record buffers, and the frame adds a close button.
 */
#include "record/points_memo.h"

#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/control_bar.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/scroller.h"
#include "platform/sjis.h"
#include "resources/daily_record_ids.h"

#include <cstring>
#include <string>

namespace {
constexpr int kCloseGlyph = 226;
constexpr int kLineHeight = 20;
constexpr int kTextLeft = 5;
}  // namespace

// Only lines ended by a line feed count: "a\r\nb" gives count 1 and drops "b". Reading stops at
// kMemoLinesRead.
void ReadMemoLines(std::string_view bytes, MemoLines& memo) {
  std::memset(memo.lines, 0, sizeof memo.lines);
  memo.count = 0;
  size_t at = 0;
  while (memo.count < kMemoLinesRead) {
    size_t lf = bytes.find('\n', at);
    if (lf == std::string_view::npos) break;  // a last line without its line end
    std::string_view line = bytes.substr(at, lf - at);
    line = line.substr(0, line.find('\r'));
    line = line.substr(0, sjis::SafeCutLength(line, kMemoLineBytes));
    std::memcpy(memo.lines[memo.count], line.data(), line.size());
    // The terminator goes just after the cut text, so a row needs kMemoLineBytes + 1 bytes.
    memo.lines[memo.count][line.size()] = '\0';
    ++memo.count;
    at = lf + 1;
  }
}

// ---- client

YakkaWindowCl::YakkaWindowCl(const char* title) : DwWindowCl(title) {
  Attr.Style |= WS_VSCROLL | WS_HSCROLL;
  // Ten-pixel units over a range of 100 scroll 1000 pixels down, or 50 rows of kLineHeight.
  Scroller = new TScroller(this, 10, 10, 15, 100);
  PriceOnlyMode = 1;
  LateElderly = 0;
  StreamLength = 0;
  std::memset(Chart.recordLines, ' ', sizeof Chart.recordLines);
  std::memset(Chart.pointers, ' ', sizeof Chart.pointers);
  std::memset(Chart.recordText, ' ', sizeof Chart.recordText);
  std::memcpy(MonthlyFlags, "00000000", kMonthlyFlagCount);
  std::memset(memo_.lines, 0, sizeof memo_.lines);
}

YakkaWindowCl::~YakkaWindowCl() = default;

void YakkaWindowCl::SetupWindow() {
  // Calls TWindow's setup directly, bypassing DwWindowCl's own.
  TWindow::SetupWindow();
  SetBkgndColor(RGB(255, 255, 255));  // a plain window's white, under the memo's texts
  std::memset(memo_.lines, 0, sizeof memo_.lines);
  memo_.count = 0;
  std::string bytes;
  // On failure the memo stays empty but the window remains usable.
  if (!files::ReadFile(std::string(Settings.wpath[0]) + "mok.ykk", bytes)) {
    MessageBox(this, "mok.ykk が開けません。", ApplicationBoxCaption(), MB_OK);
    return;
  }
  ReadMemoLines(bytes, memo_);
}

void YakkaWindowCl::Paint(TDC& dc, bool, const TRect&) {
  dc.SelectFont("ＭＳ ゴシック", 0, 400, 128);
  for (int i = 0; i < memo_.count; ++i) dc.TextOut(kTextLeft, kLineHeight * i, memo_.lines[i]);
  // The last calculation after one empty line.
  for (size_t j = 0; j < results_.size(); ++j)
    dc.TextOut(kTextLeft, kLineHeight * (memo_.count + 1 + static_cast<int>(j)), results_[j].c_str());
}

void YakkaWindowCl::EntryDialogStarting() {
  // Without this, new lines would follow the previous calculation's.
  results_.clear();
  Invalidate();
}

void YakkaWindowCl::ListEntryLine(const std::string& sjisText) {
  results_.push_back(sjisText);
  Invalidate();
}

// ---- frame

DEFINE_RESPONSE_TABLE(YakkaWindow, DwWindow,
                      EV_COMMAND(CM_DW_CLOSE, CmClose),
                      EV_COMMAND(CM_DW_HELP, CmHelp),
                      EV_COMMAND(CM_IGNORE_280, CmIgnore280));

YakkaWindow::YakkaWindow(TWindow* parent, const char* title, TWindow* client) : DwWindow(parent, title, client) {
  SetAcceleratorTable(kPointsMemoAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->Insert(new TModButtonGadget(kCloseGlyph, CM_DW_CLOSE, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                   "終了"));
  Insert(*bar, Top);
}

YakkaWindow::~YakkaWindow() = default;

void YakkaWindow::CmClose() {
  if (MainClient) MainClient->SetFocus();
  // Posted, not sent, so this handler returns before the close is processed.
  PostMessage(WM_CLOSE);
}

void YakkaWindow::CmHelp() {}
void YakkaWindow::CmIgnore280() {}
