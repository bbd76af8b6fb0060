#include "core/disease_coding.h"

#include "core/diacode_dialog.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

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

std::string SuspectedModifier(const DiseaseListView& list) {
  const int i = list.FindModifierCode(kSuspectedModifierCode);
  return i >= 0 ? std::string(list.Text(i)) : std::string(kSuspectedModifierText);
}

CodingCandidates FindCodingCandidates(const DiseaseListView& list, std::string_view baseName) {
  CodingCandidates c;
  if (baseName.empty()) return c;
  // Most names are listed as typed: the claim run codes every disease of
  // every receipt, and only a name not listed needs the walk below.
  if (const int i = list.FindName(baseName); i >= 0) {
    c.names[0] = i;
    c.nameCount = 1;
    c.exact = true;
    return c;
  }
  for (int i = list.NameBegin(); i < list.NameEnd(); ++i) {
    if (list.DiseaseCode(i) <= 0) continue;
    std::string_view entry = list.Text(i);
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
