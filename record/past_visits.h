// Opening a stored visit of the month again in the daily-record window:
// "前項消" on a visit that has no item left reopens the visit before it, and
// a double click on the visit list edits any stored visit in place, the
// visits after it set aside until the edited one is stored or erased.
// Either way the visit's items up to its consultation item are listed again
// and what they count is set back, so that "計算" prices the visit anew.
#pragma once

#include "record/visit_entry_state.h"

class DwWindowCl;

// Where the editable text of the visit opened at opener ends: at its
// consultation item ("#f" or "#r"); without one, after its last item that
// is neither a co-payment nor a fee of the computation (an examination item
// above 40), or right after the opener's day and time when no item stays.
// Never past the visit's closing block (closing: its "?", or the end of the
// text read).
int VisitCut(const char* text, int opener, int closing);

// The day type, time class, management and telephone marks that the code
// characters of a consultation item (its "#" at item in a record text of
// kRecordTextSize bytes) tell. A first-visit
// item sets the day type or the time class; a revisit item the day type,
// the management exclusion when the management addition was not taken, and
// a telephone revisit.
void ReadConsultationCodes(const char* text, int item, VisitEntryState& state);

// A stored visit found by its place in the visit list (0: the month's
// first), within the stored text. False, with start set, for a visit
// without a closing block of eight flag digits. A visit whose public part
// was closed apart is the whole visit, both parts: it is opened for entry
// in its part after "#G", its public part kept as stored.
struct StoredVisitPlace {
  int start = -1;     // its "!"
  int end = -1;       // just after the eight flags of its last closing block
  int cut = -1;       // VisitCut of it, or of its part after "#G"
  int afterCut = -1;  // the "#G" of a visit closed apart, else -1
  char oldFlags[kMonthlyFlagCount] = {};
};
bool FindStoredVisit(const char* text, int storedEnd, int index, StoredVisitPlace& place);

// Whether a month block begins in text[from, to): a 0x04 followed by "?".
bool MonthBlockBeginsIn(const char* text, int from, int to);

// The eight flags of the closing block before the visit opened at opener
// (the month header's for the month's first visit); "0" for those that a
// damaged block lacks.
void FlagsBefore(const char* text, int opener, char (&flags)[kMonthlyFlagCount]);

// The visit list filled anew from the openers of the text before length.
void ShowHistory(DwWindowCl& window, int length);

// "前項消" with nothing left in the visit in progress, whose "!" stands at
// opener: the stored visit before it becomes the visit in progress, cut at
// its consultation item (a visit closed apart: in its part after "#G", the
// public part kept as stored). The month's first visit has none before it.
void ReopenPreviousVisit(DwWindowCl& window, int opener);

// The double click on line index of the visit list: past-edit mode begins,
// or moves to another stored visit while the edited one is unchanged. True
// when a stored visit was opened.
bool EditPastVisit(DwWindowCl& window, int index);

// The month's first visit opens at 13 (months 1 to 9) or 14: an opener
// from here on has a visit of the month before it.
constexpr int kLaterVisitFrom = 15;

// The room for the later visits set aside and for the edited visit's text
// kept to see whether it changed.
constexpr int kKeptTailLimit = 2047;
constexpr int kEditCopyLimit = 800;
