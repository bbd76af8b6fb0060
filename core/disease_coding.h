// Disease-name coding: a typed disease name, with its modifiers after "@"
// and a supplement after "_", is looked up in the disease-name list of
// diag.ref. A listed name gives its code at once; a name that is not listed
// but resembles listed names or modifiers opens the choice dialog, whose
// result text is left in CodingResult for the caller.
//
// Typed text comes straight from the user: any bytes, any length. It is
// walked by character, so a "@" or "_" that is the second byte of a
// double-byte character never splits it, and nothing here writes past a
// buffer: what would not fit is refused with a message and the name stays
// text.
#pragma once

#include "core/reference_tables.h"

#include <cstddef>
#include <string>
#include <string_view>

class TWindow;

// The code of a name that stays text.
inline constexpr long kUncodedDisease = 999;

inline constexpr int kCodingResultSize = 64;
// The choice dialog's result, emptied by every CodeDiseaseName: the chosen
// name with "@" and each chosen modifier, the corrected name, "+" (keep the
// name as text from now on), or nothing. Valid until the next call on the
// same thread: each thread has its own, as the claim run codes on several.
extern thread_local char CodingResult[kCodingResultSize];

inline constexpr int kModifierSlots = 20;
inline constexpr int kModifierCodeSize = 5;  // four characters and a NUL
using ModifierCodes = char[kModifierSlots][kModifierCodeSize];

// Codes a typed name with the disease-name list of diag.ref. Returns the
// disease code, or kUncodedDisease when the name stays text. modifiers gets
// the code of each "@" part in order (the slots after the last one empty);
// supplement (of supplementSize bytes) gets the text after "_" up to the
// next "@" or the end. The choice dialog is owned by owner and captioned
// with patientName (may be null). A modifier without a code, a 21st
// modifier or a supplement that does not fit is reported in a box, and the
// name stays text; the slots filled before keep their codes.
[[nodiscard]] long CodeDiseaseName(TWindow* owner, const char* typed, ModifierCodes& modifiers, char* supplement,
                                   size_t supplementSize, const char* patientName);

// ---- the pieces, shared with the choice dialog

// The name part of a typed text: up to the first "@" or "_" that stands as
// a character of its own, or the end. A lone lead byte at the very end is
// left out (never half a character).
std::string_view TypedBaseName(std::string_view typed);

// True when needle occurs in text starting on a character boundary of text.
// An empty needle occurs nowhere.
bool ContainsOnCharacters(std::string_view text, std::string_view needle);

// The records of a disease list that the coder treats as entries: a name
// (or a modifier) at column 0 with its code from column 33. The file's own
// first line, the jump headers ("%ア", "%sy") and damaged lines carry no code
// and are never entries, so they are never matched or offered.
struct DiseaseListView {
  explicit DiseaseListView(const DiseaseList& list);

  int NameBegin() const { return 1; }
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

  // The name entry (or modifier entry) whose text is exactly text; -1 when
  // none.
  int FindName(std::string_view text) const;
  int FindModifier(std::string_view text) const;
  // The modifier entry whose four-digit code is code; -1 when none.
  int FindModifierCode(std::string_view code) const;

private:
  const DiseaseList& list_;
  int lines_ = 0;
  int nameEnd_ = 0;
};

// A suspected disease is marked with the modifier of this code in the
// modifier master ("の疑い"), so that it is coded like any other modifier
// and reaches a claim as suspected.
inline constexpr char kSuspectedModifierCode[] = "8002";
inline constexpr char kSuspectedModifierText[] = "の疑い";
// The text of the suspected modifier in the list; the master's text when the
// list lacks it.
std::string SuspectedModifier(const DiseaseListView& list);

inline constexpr int kCandidateCount = 8;
struct CodingCandidates {
  int names[kCandidateCount] = {};
  int nameCount = 0;
  int modifiers[kCandidateCount] = {};
  int modifierCount = 0;
  bool exact = false;  // names[0] is the base name itself
};

// The search of a base name: an equal name entry (exact, the search stops),
// else the first eight name entries that contain the base name or are
// contained in it, and the first eight modifier entries that equal the base
// name or are contained in it.
CodingCandidates FindCodingCandidates(const DiseaseListView& list, std::string_view baseName);
