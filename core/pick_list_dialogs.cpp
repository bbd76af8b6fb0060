/*
 * Fills two list dialogs from fixed-width character arrays and passes a picked line on to a later
 * input. FnDisplayDialog loads its records in SetupWindow, reports the index at each selection
 * change, and on OK also copies the line into the global PickedLine. TakePickedLineText later
 * takes that line out and empties the buffer, so a pick is used once. FileDispDialog loads the
 * parts of a chart one after the other, with RecordTextViewLines breaking the record text into
 * list lines.
 */
#include "core/pick_list_dialogs.h"

#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstring>

char PickedLine[kPickedLineSize] = "";

std::string TakePickedLineText() {
  // The first byte alone tells whether a line is waiting, which is why writing a NUL there is
  // enough to empty the buffer.
  if (PickedLine[0] == '\0') return std::string();
  PickedLine[kPickedLineSize - 1] = '\0';
  std::string text;
  const char* p = PickedLine;
  // The loop leaves p just behind the second TAB: "12\tA\tfoo\tbar" gives "foobar". A line with
  // fewer than two TABs gives "", but is used up all the same.
  for (int tabs = 0; tabs < 2 && *p; ++p)
    if (*p == '\t') ++tabs;
  for (; *p; ++p)
    if (*p != '\t') text += *p;
  PickedLine[0] = '\0';
  return text;
}

namespace {

constexpr int kPickItemHeight = 25;
constexpr int kChartViewExtent = 1000;
constexpr int kCascadePixels = 40;

void AddBounded(TListBox* list, const char* line, int width) {
  // A record that fills its whole width has no NUL, so the length is bounded and the copy supplies
  // the terminator.
  list->AddString(std::string(line, strnlen(line, size_t(width))).c_str());
}

}  // namespace

// ---- FnDisplayDialog

DEFINE_RESPONSE_TABLE(FnDisplayDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_NOTIFY(kPickListId, LBN_SELCHANGE, EvSelChange));

// The pointers are kept, not the data: records, tabStops and outIndex must stay valid while the
// dialog is in use.
FnDisplayDialog::FnDisplayDialog(TWindow* parent, int resourceId, const char* records, const int* tabStops,
                                 int* outIndex, int width, int helpContext, int cascadeStep)
    : SyohDialog(parent, resourceId),
      records_(records),
      tabStops_(tabStops),
      outIndex_(outIndex),
      width_(width),
      step_(cascadeStep),
      list_(new TListBox(this, kPickListId)) {
  HelpContext = helpContext;
}

void FnDisplayDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  if (TWindow* opener = GetOpener(); opener && opener->IsCreated()) {
    TRect p = opener->GetWindowRect();
    // An opener at left 100 and 600 wide puts step 0 at x = 400 and step 1 at x = 440, 40 pixels
    // lower. Without a created opener the dialog is not moved.
    MoveTo(p.left + p.Width() / 2 + kCascadePixels * step_, p.top + kCascadePixels * step_);
  }
  list_->SetItemHeight(kPickItemHeight);
  list_->ClearList();
  int stops = 0;
  while (tabStops_ && tabStops_[stops] != 0) ++stops;
  if (stops > 0) list_->SetTabStops(stops, tabStops_);
  // A width of 0 would never advance r, so it is ruled out first. The loop relies on the closing
  // record that begins with NUL.
  if (records_ && width_ > 0)
    for (const char* r = records_; r[0] != '\0'; r += width_) AddBounded(list_, r, width_);
}

void FnDisplayDialog::EvSelChange() {
  int sel = list_->GetSelIndex();
  if (sel < 0) {
    // Line indexes are handed out as 0 or less, so 1 cannot be mistaken for a line.
    if (outIndex_) *outIndex_ = 1;
    MessageBox(this, "選択が間違っています。", ApplicationBoxCaption(), MB_OK);
    return;
  }
  // Written as soon as the selection changes, so the caller's index may have changed even if OK is
  // never pressed; PickedLine is filled in CmOk alone.
  if (outIndex_) *outIndex_ = -sel;
}

void FnDisplayDialog::CmOk() {
  int sel = list_->GetSelIndex();
  // Without a selection the dialog stays open, and neither the index nor PickedLine is touched.
  if (sel < 0) {
    MessageBox(this, "選択しないで終わる時はＣＡＮＣＥＬを押してください。", ApplicationBoxCaption(), MB_OK);
    return;
  }
  if (outIndex_) *outIndex_ = -sel;
  list_->GetString(PickedLine, sel, kPickedLineSize);
  CloseWindow(IDOK);
}

// ---- FileDispDialog

FileDispDialog::FileDispDialog(TWindow* parent, int resourceId, const char (*header)[kHeaderWidth],
                               const char (*diseases)[kDiseaseWidth], const char (*recordLines)[kRecordLineWidth],
                               const char (*pointers)[kPointerWidth], const char* recordText, int textLength)
    : SyohDialog(parent, resourceId),
      header_(header),
      diseases_(diseases),
      recordLines_(recordLines),
      pointers_(pointers),
      recordText_(recordText),
      textLength_(textLength),
      list_(new TListBox(this, kChartViewListId)) {
  HelpContext = 6170;
}

void FileDispDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  list_->SetHorizontalExtent(kChartViewExtent);
  list_->ClearList();
  for (int i = 0; i < kHeaderFileLines; ++i) AddBounded(list_, header_[i], kHeaderWidth);
  // The first entry that begins with a blank ends the list; entries behind it are not looked at.
  for (int i = 0; i < kDiseaseCount && diseases_[i][0] != ' '; ++i) AddBounded(list_, diseases_[i], kDiseaseWidth);
  // A record line's first column is its kind; a blank after it marks the
  // first unused line.
  for (int i = 0; i < kRecordLineCount; ++i) {
    const char* line = recordLines_[i];
    if (line[0] == '\0' || line[1] == ' ') break;
    AddBounded(list_, line, kRecordLineWidth);
  }
  for (int i = 0; i < kPointerCount && pointers_[i][0] != ' '; ++i) AddBounded(list_, pointers_[i], kPointerWidth);
  // Held between 0 and kRecordTextSize, so a wrong length from the caller cannot lead the scan
  // beyond that size.
  int length = textLength_ < 0 ? 0 : (textLength_ > kRecordTextSize ? kRecordTextSize : textLength_);
  for (const std::string& line : RecordTextViewLines(recordText_, length)) list_->AddString(line.c_str());
}

std::vector<std::string> RecordTextViewLines(const char* text, int length) {
  std::vector<std::string> lines;
  if (!text || length <= 0 || text[0] == '\0') return lines;
  std::string line;
  auto put = [&](const char* bytes, size_t n) {
    // A visit longer than a list line goes on over the next line rather
    // than being cut or written past the line.
    if (line.size() + n > size_t(kChartViewLineMax)) {
      lines.push_back(line);
      line.clear();
    }
    line.append(bytes, n);
  };
  const std::string_view all(text, static_cast<size_t>(length));
  for (int i = 0; i < length && text[i] != '\0';) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '!') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else if (c == '#') {
      put(" #", 2);
      ++i;
    } else if (sjis::CharLength(all, static_cast<size_t>(i)) == 2) {
      put(text + i, 2);
      i += 2;
    } else {
      put(text + i, 1);
      ++i;
    }
  }
  // The last line is added even when empty: "ab!c#d" gives "ab" and "c #d", while "ab!" gives "ab"
  // and "".
  lines.push_back(line);
  return lines;
}
