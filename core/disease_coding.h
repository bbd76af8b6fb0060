// Disease-name coding: a typed disease name, with its modifiers after "@"
// and a supplement after "_", is looked up in the disease-name list of
// diag.ref. A listed name gives its code at once; a name that is not listed
// but resembles listed names or modifiers opens the choice dialog, whose
// result text is left in CodingResult (core/disease_list_view.h) for the
// caller.
//
// Typed text comes straight from the user: any bytes, any length. It is
// walked by character, so a "@" or "_" that is the second byte of a
// double-byte character never splits it, and nothing here writes past a
// buffer: what would not fit is refused with a message and the name stays
// text.
#pragma once

#include "core/disease_list_view.h"

#include <cstddef>
#include <string>
#include <string_view>

class TWindow;

// The code of a name that stays text.
inline constexpr long kUncodedDisease = 999;

inline constexpr int kModifierSlots = 20;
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

// ---- the pieces

// The name part of a typed text: up to the first "@" or "_" that stands as
// a character of its own, or the end. A lone lead byte at the very end is
// left out (never half a character).
std::string_view TypedBaseName(std::string_view typed);

// True when needle occurs in text starting on a character boundary of text.
// An empty needle occurs nowhere.
bool ContainsOnCharacters(std::string_view text, std::string_view needle);

// A suspected disease is marked with the modifier of this code in the
// modifier master ("の疑い"), so that it is coded like any other modifier
// and reaches a claim as suspected.
inline constexpr char kSuspectedModifierCode[] = "8002";
inline constexpr char kSuspectedModifierText[] = "の疑い";
// The text of the suspected modifier in the list; the master's text when the
// list lacks it.
std::string SuspectedModifier(const DiseaseListView& list);

// The search of a base name: an equal name entry (exact, the search stops),
// else the first eight name entries that contain the base name or are
// contained in it, and the first eight modifier entries that equal the base
// name or are contained in it.
CodingCandidates FindCodingCandidates(const DiseaseListView& list, std::string_view baseName);
