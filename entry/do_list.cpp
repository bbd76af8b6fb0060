#include "entry/do_list.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "entry/entry_files.h"
#include "platform/controls.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::string LineText(const char* line) { return std::string(line, strnlen(line, kRecordLineWidth)); }

// The first line of each of the kind's groups, in pointer order, up to the
// first free entry. An entry that names no record line still counts.
std::vector<int> GroupFirstLines(const ChartBuffers& chart, char kind) {
  std::vector<int> firsts;
  for (int i = 0; i < kPointerCount; ++i) {
    const char* entry = chart.pointers[i];
    if (entry[0] == ' ' || entry[0] == '\0') break;
    if (entry[0] != kind) continue;
    int line = IsDigit(entry[1]) ? std::atoi(entry + 1) : -1;
    firsts.push_back(line >= 0 && line < kRecordLineCount ? line : -1);
  }
  return firsts;
}

// The group's lines from its first line up to and with its summary line
// (the first that begins with a blank); a group without one runs to the end.
std::vector<std::string> GroupLines(const ChartBuffers& chart, int first) {
  std::vector<std::string> lines;
  for (int line = first; first >= 0 && line < kRecordLineCount; ++line) {
    lines.push_back(LineText(chart.recordLines[line]));
    if (chart.recordLines[line][0] == ' ') break;
  }
  return lines;
}

}  // namespace

KnownItems::KnownItems(char kind, int lateElderly) : kind_(kind), lateElderly_(lateElderly) {}

KnownItems::KnownItems(char kind, int lateElderly, std::string fileName)
    : kind_(kind), lateElderly_(lateElderly), fileName_(std::move(fileName)) {}

bool KnownItems::Knows(const std::string& name) {
  if (FindTableItem(name.c_str(), TableOfKind(kind_), lateElderly_, 0) >= 0) return true;
  if (!fileRead_) {
    fileRead_ = true;
    fileOpened_ = fileName_.empty() ? ReadItemTextNames(kind_, names_) : ReadTableFileNames(fileName_.c_str(), names_);
  }
  if (!fileOpened_) return true;
  if (!fileName_.empty()) return std::find(names_.begin(), names_.end(), name) != names_.end();
  // The same key as the table's look-up: a body part ("<") or a date ("/")
  // after the name is not part of it.
  std::string key = name.substr(0, name.find_first_of("</"));
  return std::find(names_.begin(), names_.end(), key) != names_.end();
}

int FillDoList(TListBox& list, const ChartBuffers& chart, char kind, KnownItems& known, const char* linePrefix,
               SummaryRow summaryRow) {
  list.ClearList();
  int count = 0;
  for (int first : GroupFirstLines(chart, kind)) {
    ++count;
    std::vector<std::string> lines = GroupLines(chart, first);
    bool stale = false;
    for (const std::string& line : lines) {
      if (line.empty() || line[0] == ' ') break;
      if (line[0] == '*') continue;
      if (!known.Knows(line.substr(0, line.find(' ')))) {
        stale = true;
        break;
      }
    }
    if (stale || lines.empty()) continue;
    char code[16];
    std::snprintf(code, sizeof code, "%c%d", kind, count);
    list.AddString(code);
    for (const std::string& line : lines) {
      std::string row = linePrefix + line;
      if (!line.empty() && line[0] == ' ') row = summaryRow ? summaryRow(row) : row + "点";
      list.AddString(row.c_str());
    }
  }
  return count;
}

bool IsCodeRow(std::string_view row) {
  if (row.size() < 2 || row.size() > 4) return false;
  return std::all_of(row.begin() + 1, row.end(), IsDigit);
}

int FindCodeRow(const TListBox& list, int from) {
  for (int row = std::min(from, list.GetCount() - 1); row >= 0; --row)
    if (IsCodeRow(list.StringAt(row))) return row;
  return -1;
}

DoNumberBoxes::DoNumberBoxes(TWindow* dialog, const int* ids, int count, unsigned textLimit) {
  for (int i = 0; i < count; ++i) boxes_.push_back(new TEdit(dialog, ids[i], textLimit));
}

std::string DoNumberBoxes::Text(int box, size_t limit) const {
  return sjis::Cut(boxes_[static_cast<size_t>(box)]->Text(), limit);
}

bool DoNumberBoxes::PutCode(const std::string& code) {
  for (TEdit* box : boxes_) {
    if (box->GetTextLen() != 0) continue;
    box->SetText(code.c_str());
    return true;
  }
  return false;
}

bool DoNumberBoxes::ClearLast() {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    if ((*it)->GetTextLen() == 0) continue;
    (*it)->Clear();
    return true;
  }
  return false;
}
