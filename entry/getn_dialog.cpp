#include "entry/getn_dialog.h"

#include "core/chart_buffers.h"
#include "core/text_convert.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"

#include <cstdio>
#include <cstring>

using namespace getn_dialog;

namespace {

constexpr int kHelpContext = 6000;
// The typed number is read up to this many bytes, as a list line is.
constexpr size_t kTypedLimit = 52;

// The record line an entry names from its column 1, or -1 when it names
// none inside the record lines.
int EntryLine(const char* entry) {
  int line = 0;
  int i = 1;
  for (; i < kPointerWidth && IsDigit(entry[i]); ++i) {
    line = line * 10 + (entry[i] - '0');
    if (line >= kRecordLineCount) return -1;
  }
  return i > 1 ? line : -1;
}

std::string CodeRow(char kind, int ordinal) {
  char code[16];
  std::snprintf(code, sizeof code, "%c%d", kind, ordinal);
  return code;
}

}  // namespace

std::vector<std::string> DoNumberRows(const ChartBuffers& chart, char kind, int& groupCount) {
  std::vector<std::string> rows;
  groupCount = 0;
  const int summariesPerGroup = kind == 'x' ? 2 : 1;
  for (int p = 0; p < kPointerCount; ++p) {
    const char* entry = chart.pointers[p];
    if (entry[0] == ' ' || entry[0] == '\0') break;
    if (entry[0] != kind) continue;
    rows.push_back(CodeRow(kind, ++groupCount));
    int summaries = 0;
    for (int line = EntryLine(entry); line >= 0 && line < kRecordLineCount && summaries < summariesPerGroup;
         ++line) {
      const char* record = chart.recordLines[line];
      // An unused line: the group was cut short, and nothing of it follows.
      if (record[0] == '\0' || (record[0] == ' ' && record[1] == ' ')) break;
      std::string text(record, strnlen(record, kRecordLineWidth));
      if (kind == 'i') text = text.substr(0, text.find('/'));
      if (record[0] == ' ') {
        text += "点";
        ++summaries;
      }
      rows.push_back("    " + text);
    }
  }
  return rows;
}

DEFINE_RESPONSE_TABLE(GetnDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_NOTIFY(kGroupList, LBN_SELCHANGE, EvListSelChange));

GetnDialog::GetnDialog(DwWindowCl& opener, int resourceId)
    : SyohDialog(&opener, resourceId),
      window_(opener),
      list_(new TListBox(this, kGroupList)),
      number_(new TEdit(this, kNumber)),
      prompt_(new TStatic(this, kPrompt)),
      kind_(new TStatic(this, kKindLetter)) {
  HelpContext = kHelpContext;
}

void GetnDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  list_->ClearList();
  window_.DialogGroupCount = 0;
  const char kind = static_cast<char>(window_.CurrentKind);
  for (const std::string& row : DoNumberRows(window_.Chart, kind, window_.DialogGroupCount))
    list_->AddString(row.c_str());
  const char letter[2] = {kind, '\0'};
  kind_->SetText(letter);
  number_->SetFocus();
  HelpContext = kHelpContext;
}

void GetnDialog::EvListSelChange() {
  int sel = list_->GetSelIndex();
  std::string row = sel < 0 ? std::string() : list_->StringAt(sel);
  // Only a code row names a group; the lines under it are not codes and
  // are never handed to the caller.
  if (row.empty() || row[0] == ' ' || row.size() >= sizeof window_.ReusedGroup) {
    MessageBox(this, "選択が間違っています。", ApplicationBoxCaption(), MB_OK);
    return;
  }
  std::memcpy(window_.ReusedGroup, row.c_str(), row.size() + 1);
  CloseWindow(IDOK);
}

void GetnDialog::CmOk() {
  std::string typed = number_->Text();
  typed.resize(sjis::SafeCutLength(typed, kTypedLimit));
  if (typed.empty()) {
    window_.ReusedGroup[0] = '\0';
    CloseWindow(IDOK);
    return;
  }
  int n = 0;
  for (size_t i = 0; i < typed.size() && IsDigit(typed[i]) && n <= window_.DialogGroupCount; ++i)
    n = n * 10 + (typed[i] - '0');
  if (IsDigit(typed[0]) && n >= 1 && n <= window_.DialogGroupCount) {
    // The code the caller reads back: the kind letter and the group's
    // number, whatever followed the digits typed.
    std::string code = CodeRow(static_cast<char>(window_.CurrentKind), n);
    std::memcpy(window_.ReusedGroup, code.c_str(), code.size() + 1);
    CloseWindow(IDOK);
    return;
  }
  number_->Clear();
  number_->SetFocus();
}
