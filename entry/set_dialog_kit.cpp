/*
 * Carries text between the standing-order dialogs' edits and lists, the kind's table and the
 * chart's record lines. The number ReusedOrdinal reads can go straight to GroupLines, which
 * answers the 0 of an empty code with no lines.
 */
#include "entry/set_dialog_kit.h"

#include "core/fee_lookup.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/record_lines.h"

#include <cstring>

namespace set_dialog {

void Tell(TWindow* owner, const char* text) { MessageBox(owner, text, ApplicationBoxCaption(), MB_OK); }

bool SetMembers(const ItemTable& table, const char* setRecord, std::vector<SetMember>& members) {
  return ExpandSetMembers(table, setRecord, MemberLookup::kItemRecords, false, members) == SetFault::kNone;
}

std::string EditLine(const TEdit& edit, int line, size_t maxBytes) {
  if (line < 0 || line >= edit.GetNumLines()) return {};
  std::string text(1024, '\0');
  if (!edit.GetLine(&text[0], static_cast<int>(text.size()), line)) return {};
  // Drops the NULs left over from the 1024-byte buffer, which would otherwise count as text in the
  // cut.
  text.resize(std::strlen(text.c_str()));
  return sjis::Cut(text, maxBytes);
}

void AppendToEdit(TEdit& edit, const std::string& text) {
  int end = edit.GetTextLen();
  // An empty selection at the end makes Insert add the text without replacing any.
  edit.SetSelection(end, end);
  edit.Insert(text.c_str());
}

void FillList(TListBox& list, const ItemTable& table) {
  list.ClearList();
  for (int i = 1; i < table.count - 1; ++i) list.AddString(table.records[i]);
}

std::vector<std::string> GroupLines(const ChartBuffers& chart, char kind, int n) {
  std::vector<std::string> lines;
  if (n < 1) return lines;
  int first = FindPointer(kind, n, chart.pointers);
  // A negative line from FindPointer skips the loop.
  for (int line = first; line >= 0 && line < kRecordLineCount; ++line) {
    const char* record = chart.recordLines[line];
    if (record[0] == ' ' || record[0] == '\0') break;
    lines.emplace_back(record, strnlen(record, kRecordLineWidth));
  }
  return lines;
}

int ReusedOrdinal(const char* code) {
  if (!code || code[0] == '\0') return 0;
  int n = 0;
  // n is tested before each digit, so a long run of digits stops once n reaches kPointerCount;
  // "c12" gives 12.
  for (const char* c = code + 1; *c >= '0' && *c <= '9' && n < kPointerCount; ++c) n = n * 10 + (*c - '0');
  return n;
}

}  // namespace set_dialog
