// What the fee computation and the store of a visit share with the window
// beside its money (visit_money.h): the state of a stored visit being
// edited again, and the rewrites of the record text that need no window
// (the comprehensive-care zeroing, the closing flags, the end of the stored
// text, the merge of the visits kept aside). The window's own steps are in
// daily_record_fees.cpp and visit_store.cpp.
#pragma once

#include "record/visit_entry_state.h"
#include "record/visit_money.h"
#include "record/visit_record_stream.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A stored visit opened again for editing: the visits after it are set aside
// and come back when it is stored, with the flag changes the edit made.
struct PastVisitEdit {
  char oldFlags[kMonthlyFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  int flagDifferences[kMonthlyFlagCount] = {};
  std::string keptTail;  // the later visits, as stored (a 0x04 before "#G" included)
  int start = 0;         // the edited visit's "!"
  int end = 0;           // just after its first closing block
  int cut = 0;           // where its editable text ends
  std::string editCopy;  // its text from "!" to the cut as it was opened
  // The edited visit as stored: what an entry made and took back again may
  // have written over it, and another stored visit is found in that text.
  std::string storedVisit;
};

// The items of text[from, to), in order; bytes that do not read as an item
// are passed over.
std::vector<visit_stream::StreamItem> ItemsBetween(const char* text, int from, int to);

// The ht box's text: the record text up to length, a line ending after
// each "!" (so each visit stands on its own line, ending with the next
// visit's opener), and after the last piece.
std::string RecordTextView(const char* text, int length);

// A closing block's flags from what the flag boxes hold: a box that is empty
// or holds no digit keeps the month's flag; a digit is kept, but never above
// "1" (the eighth flag never above "2").
void ClosingFlags(const std::string (&boxes)[kMonthlyFlagCount], const char (&monthly)[kMonthlyFlagCount],
                  char (&flags)[kMonthlyFlagCount]);

// Adds the differences to the eight flags of every closing block in text
// (a "?" followed by eight digits) up to a month block that begins in it,
// flags 1 to 7 kept within "0" and "1", flag 8 within "0" and "2".
void RaiseClosingFlags(std::string& text, const int (&differences)[kMonthlyFlagCount]);

// The stored text's end marker: the 0x04 after the last visit, directly
// before the 0x1A. A 0x04 followed by "#G" (a public part closed apart) is
// not the end. -1 when the text has none before its 0x1A.
int EndMarkerPosition(const char* text, int size);

// Writes runs of "0" over the amounts of the items of text[from, to) that
// included() accepts: every digit after an item's first ":" or ";" up to
// its end, the ordinals that follow a repeated kind letter excepted. The
// walk stops at an item of kind "Y". Widths stay as they were, so positions
// do not move.
struct ZeroedItem {
  char kind;
  int ordinal;  // -1 when the item names no group
};
void ZeroItemAmounts(char* text, size_t from, size_t to, const std::function<bool(const ZeroedItem&)>& included);
