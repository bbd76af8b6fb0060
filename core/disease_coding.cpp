#include "core/disease_coding.h"

#include "core/diacode_dialog.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>
#include <string>

thread_local char CodingResult[kCodingResultSize];

namespace {

constexpr int kCodeColumn = 33;
constexpr int kModifierCodeLength = kModifierCodeSize - 1;

// The position of the first of the separators that stands as a character of
// its own at or after pos, or the text's size.
size_t FindSeparator(std::string_view text, size_t pos, std::string_view separators) {
  while (pos < text.size()) {
    if (separators.find(text[pos]) != std::string_view::npos) return pos;
    pos = sjis::NextChar(text, pos);
  }
  return text.size();
}

// The text without a lone lead byte at its very end.
std::string_view WholeCharacters(std::string_view text) {
  return text.substr(0, sjis::SafeCutLength(text, text.size()));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void TellStaysText(const std::string& why) {
  std::string text = why + "\n病名をコード化せず文字で扱います";
  MessageBox(nullptr, text.c_str(), "", MB_OK);
}

// The "@" parts and the "_" parts after the name, as typed in text from
// pos: each "@" part (up to the next "@" or "_") is a modifier, each "_" part
// (up to the next "@") adds to the supplement. False, after the message,
// when the name must stay text.
bool ReadNameParts(const DiseaseListView& list, std::string_view text, size_t pos, ModifierCodes& modifiers,
                   char* supplement, size_t supplementSize) {
  int slot = 0;
  std::string supplementText;
  bool haveSupplement = false;
  while (pos < text.size()) {
    const char mark = text[pos++];
    if (mark == '@') {
      size_t end = FindSeparator(text, pos, "@_");
      std::string_view part = text.substr(pos, end - pos);
      pos = end;
      if (slot == kModifierSlots) {
        TellStaysText("修飾語は" + std::to_string(kModifierSlots) + "個までです");
        return false;
      }
      int i = list.FindModifier(part);
      if (i < 0) {
        TellStaysText("修飾語" + std::string(part) + "のコードがありません");
        return false;
      }
      list.ModifierCode(i, modifiers[slot++]);
    } else {
      // A supplement runs to the next "@"; one typed after a modifier that
      // itself followed a supplement is kept too, behind an "_".
      size_t end = FindSeparator(text, pos, "@");
      if (haveSupplement) supplementText += '_';
      supplementText.append(text.substr(pos, end - pos));
      haveSupplement = true;
      pos = end;
    }
  }
  if (haveSupplement && supplement) {
    if (supplementText.size() >= supplementSize) {
      TellStaysText("補足が長すぎます");
      return false;
    }
    std::memcpy(supplement, supplementText.data(), supplementText.size());
    supplement[supplementText.size()] = '\0';
  }
  return true;
}

}  // namespace

std::string_view TypedBaseName(std::string_view typed) {
  typed = WholeCharacters(typed);
  return typed.substr(0, FindSeparator(typed, 0, "@_"));
}

bool ContainsOnCharacters(std::string_view text, std::string_view needle) {
  if (needle.empty()) return false;
  for (size_t pos = 0; pos + needle.size() <= text.size(); pos = sjis::NextChar(text, pos)) {
    if (text.compare(pos, needle.size(), needle) == 0) return true;
  }
  return false;
}

// ---- DiseaseListView

DiseaseListView::DiseaseListView(const DiseaseList& list) : list_(list) {
  // The last record is the end record the reader puts after the last line.
  lines_ = list.records && list.count > 0 ? list.count - 1 : 0;
  nameEnd_ = std::clamp(list.modifierStart, std::min(1, lines_), lines_);
}

namespace {

// The text of an entry stands in front of the code column; a line whose
// text runs into it, an empty line and a jump header carry no code.
bool HasEntryText(const char* record) {
  size_t length = strnlen(record, kItemRecordWidth);
  return length > 0 && length < size_t(kCodeColumn) && record[0] != '%';
}

}  // namespace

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

std::string SuspectedModifier(const DiseaseListView& list) {
  const int i = list.FindModifierCode(kSuspectedModifierCode);
  return i >= 0 ? std::string(list.Text(i)) : std::string(kSuspectedModifierText);
}

CodingCandidates FindCodingCandidates(const DiseaseListView& list, std::string_view baseName) {
  CodingCandidates c;
  if (baseName.empty()) return c;
  for (int i = list.NameBegin(); i < list.NameEnd(); ++i) {
    if (list.DiseaseCode(i) <= 0) continue;
    std::string_view entry = list.Text(i);
    if (entry == baseName) {
      c = CodingCandidates{};
      c.names[0] = i;
      c.nameCount = 1;
      c.exact = true;
      return c;
    }
    if (c.nameCount < kCandidateCount &&
        (ContainsOnCharacters(entry, baseName) || ContainsOnCharacters(baseName, entry))) {
      c.names[c.nameCount++] = i;
    }
  }
  for (int i = list.ModifierBegin(); i < list.ModifierEnd() && c.modifierCount < kCandidateCount; ++i) {
    if (!list.ModifierCode(i, nullptr)) continue;
    if (ContainsOnCharacters(baseName, list.Text(i))) c.modifiers[c.modifierCount++] = i;
  }
  return c;
}

long CodeDiseaseName(TWindow* owner, const char* typed, ModifierCodes& modifiers, char* supplement,
                     size_t supplementSize, const char* patientName) {
  CodingResult[0] = '\0';
  std::memset(modifiers, 0, sizeof(ModifierCodes));
  if (supplement && supplementSize > 0) supplement[0] = '\0';

  const DiseaseListView list(DiseaseNameList[kDiagRef]);
  std::string_view text = WholeCharacters(typed ? std::string_view(typed) : std::string_view());
  std::string_view base = TypedBaseName(text);
  CodingCandidates candidates = FindCodingCandidates(list, base);
  long code = 0;
  std::string chosen;
  if (candidates.exact) {
    code = list.DiseaseCode(candidates.names[0]);
  } else {
    if (candidates.nameCount == 0 && candidates.modifierCount == 0) return kUncodedDisease;
    std::string baseText(base);
    DiacodeDialog dialog(owner, diacode::kDialogId, list, candidates, baseText.c_str(), patientName);
    if (dialog.Execute() != IDOK || CodingResult[0] == '\0') return kUncodedDisease;
    // From here on the chosen text stands for what was typed.
    chosen.assign(CodingResult, strnlen(CodingResult, sizeof CodingResult));
    text = WholeCharacters(chosen);
    base = TypedBaseName(text);
    int i = list.FindName(base);
    if (i < 0) return kUncodedDisease;
    code = list.DiseaseCode(i);
  }
  if (!ReadNameParts(list, text, base.size(), modifiers, supplement, supplementSize)) return kUncodedDisease;
  return code;
}
