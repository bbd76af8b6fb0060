/*
 * Reads the entries of a borrowed DiseaseList, which must outlive the view because only a
 * reference is kept. The two bounds are copied at construction, so a list that changes size
 * afterwards needs a new view. Each search returns a record index or -1, and the scans accept a
 * record only when its code is readable.
 */
#include "core/disease_list_view.h"
#include "core/text_convert.h"

#include <algorithm>
#include <cstring>
#include <vector>

thread_local char CodingResult[kCodingResultSize];

namespace {

constexpr int kModifierCodeLength = kModifierCodeSize - 1;

}  // namespace

DiseaseListView::DiseaseListView(const DiseaseList& list)
    : list_(list), lines_(list.Lines()), nameEnd_(list.NameEnd()) {}

long DiseaseListView::DiseaseCode(int i) const {
  if (i < NameBegin() || i >= NameEnd()) return 0;
  return DiseaseRecordCode(list_.records[i]);
}

bool DiseaseListView::ModifierCode(int i, char* code) const {
  if (i < ModifierBegin() || i >= ModifierEnd()) return false;
  const char* record = list_.records[i];
  if (!HasDiseaseEntryText(record)) return false;
  // All four characters must be digits. "800 " is refused and leaves code untouched.
  for (int k = 0; k < kModifierCodeLength; ++k)
    if (!IsDigit(record[kDiseaseCodeColumn + k])) return false;
  if (code) {
    std::memcpy(code, record + kDiseaseCodeColumn, kModifierCodeLength);
    code[kModifierCodeLength] = '\0';
  }
  return true;
}

int DiseaseListView::FindName(std::string_view text) const {
  const std::vector<int>& index = list_.nameIndex;
  // A non-empty index settles the search without a scan or code check. It must therefore hold only
  // coded names, sorted bytewise, with equal names in list order.
  if (!index.empty()) {
    auto at = std::lower_bound(index.begin(), index.end(), text,
                               [this](int i, std::string_view t) { return std::string_view(Text(i)) < t; });
    return at != index.end() && Text(*at) == text ? *at : -1;
  }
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
