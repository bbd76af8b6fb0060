#include "core/disease_list_view.h"

#include <algorithm>
#include <cstring>

thread_local char CodingResult[kCodingResultSize];

namespace {

constexpr int kCodeColumn = 33;
constexpr int kModifierCodeLength = kModifierCodeSize - 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of an entry stands in front of the code column; a line whose
// text runs into it, an empty line and a jump header carry no code.
bool HasEntryText(const char* record) {
  size_t length = strnlen(record, kItemRecordWidth);
  return length > 0 && length < size_t(kCodeColumn) && record[0] != '%';
}

}  // namespace

DiseaseListView::DiseaseListView(const DiseaseList& list) : list_(list) {
  // The last record is the end record the reader puts after the last line.
  lines_ = list.records && list.count > 0 ? list.count - 1 : 0;
  nameEnd_ = std::clamp(list.modifierStart, std::min(1, lines_), lines_);
}

long DiseaseListView::DiseaseCode(int i) const {
  if (i < NameBegin() || i >= NameEnd()) return 0;
  const char* record = list_.records[i];
  if (!HasEntryText(record)) return 0;
  const char* p = record + kCodeColumn;
  const char* end = record + kItemRecordWidth - 1;
  while (p < end && *p == ' ') ++p;
  long code = 0;
  bool digits = false;
  for (; p < end && IsDigit(*p); ++p) {
    code = code * 10 + (*p - '0');
    digits = true;
  }
  return digits ? code : 0;
}

bool DiseaseListView::ModifierCode(int i, char* code) const {
  if (i < ModifierBegin() || i >= ModifierEnd()) return false;
  const char* record = list_.records[i];
  if (!HasEntryText(record)) return false;
  for (int k = 0; k < kModifierCodeLength; ++k)
    if (!IsDigit(record[kCodeColumn + k])) return false;
  if (code) {
    std::memcpy(code, record + kCodeColumn, kModifierCodeLength);
    code[kModifierCodeLength] = '\0';
  }
  return true;
}

int DiseaseListView::FindName(std::string_view text) const {
  for (int i = NameBegin(); i < NameEnd(); ++i)
    if (Text(i) == text && DiseaseCode(i) > 0) return i;
  return -1;
}

int DiseaseListView::FindModifier(std::string_view text) const {
  for (int i = ModifierBegin(); i < ModifierEnd(); ++i)
    if (Text(i) == text && ModifierCode(i, nullptr)) return i;
  return -1;
}

int DiseaseListView::FindModifierCode(std::string_view code) const {
  char own[kModifierCodeSize];
  for (int i = ModifierBegin(); i < ModifierEnd(); ++i)
    if (ModifierCode(i, own) && code == own) return i;
  return -1;
}
