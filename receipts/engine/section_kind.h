// The fourteen section lists of a receipt, in the order the engine keeps
// them: one list per priced kind letter, and the home-care supplies that the
// drawing moves out of the home-care list.
#pragma once

#include <cstddef>

enum class SectionKind : int {
  HomeCare = 0,     // h
  Guidance,         // a
  Treatment,        // t
  Operation,        // o
  Imaging,          // x
  OtherInjection,   // q
  Other,            // e
  HomeCareSupply,   // no letter: filled by the drawing from the h list
  Oral,             // p
  AsNeeded,         // s
  External,         // c
  Intramuscular,    // m
  Intravenous,      // v
  Examination,      // i
};

constexpr int kSectionKindCount = 14;

// The kind letter of a section; 0 for the home-care supplies.
constexpr char SectionLetter(SectionKind kind) {
  constexpr char kLetters[kSectionKindCount] = {'h', 'a', 't', 'o', 'x', 'q', 'e', 0,
                                                'p', 's', 'c', 'm', 'v', 'i'};
  return kLetters[static_cast<int>(kind)];
}

// The section of a priced kind letter; false for any other letter.
constexpr bool SectionOfLetter(char letter, SectionKind& kind) {
  for (int i = 0; i < kSectionKindCount; ++i) {
    SectionKind k = static_cast<SectionKind>(i);
    if (letter != 0 && SectionLetter(k) == letter) {
      kind = k;
      return true;
    }
  }
  return false;
}
