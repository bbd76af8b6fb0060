// The disease-name list as the coder and its choice dialog read it, the
// candidates the coder offers the dialog, and the result the dialog hands
// back. The coder (core/disease_coding.h) and the dialog
// (core/diacode_dialog.h) both take these from here.
#pragma once

#include "core/reference_tables.h"

#include <string_view>

inline constexpr int kModifierCodeSize = 5;  // four characters and a NUL

inline constexpr int kCodingResultSize = 64;
// The choice dialog's result, emptied by every CodeDiseaseName: the chosen
// name with "@" and each chosen modifier, the corrected name, "+" (keep the
// name as text from now on), or nothing. Valid until the next call on the
// same thread: each thread has its own, as the claim run codes on several.
extern thread_local char CodingResult[kCodingResultSize];

// The records of a disease list that the coder treats as entries: a name
// (or a modifier) at column 0 with its code from column 33. The file's own
// first line, the jump headers ("%ア", "%sy") and damaged lines carry no code
// and are never entries, so they are never matched or offered.
struct DiseaseListView {
  explicit DiseaseListView(const DiseaseList& list);

  int NameBegin() const { return list_.NameBegin(); }
  int NameEnd() const { return nameEnd_; }         // the modifier start, at most the end record
  int ModifierBegin() const { return nameEnd_; }
  int ModifierEnd() const { return lines_; }       // the end record
  int Lines() const { return lines_; }             // the records before the end record

  const char* Text(int i) const { return list_.records[i]; }
  bool IsModifier(int i) const { return i >= nameEnd_; }
  // The disease code of a name entry, 0 when record i is none.
  long DiseaseCode(int i) const;
  // The four-digit code of a modifier entry into code (5 bytes); false when
  // record i is none.
  bool ModifierCode(int i, char* code) const;

  // The name entry (or modifier entry) whose text is exactly text, the
  // first in the list when several are; -1 when none. A list the loader
  // indexed finds its name by halving.
  int FindName(std::string_view text) const;
  int FindModifier(std::string_view text) const;
  // The modifier entry whose four-digit code is code; -1 when none.
  int FindModifierCode(std::string_view code) const;

private:
  const DiseaseList& list_;
  int lines_;
  int nameEnd_;
};

inline constexpr int kCandidateCount = 8;
struct CodingCandidates {
  int names[kCandidateCount] = {};
  int nameCount = 0;
  int modifiers[kCandidateCount] = {};
  int modifierCount = 0;
  bool exact = false;  // names[0] is the base name itself
};
