// The month's tally files as the tally window reads them: every line of
// zsyukei (and of its .zai and .hen siblings) is one receipt in fixed
// columns, read into a TallyRow; and bunrui.f, the clinic's own file of
// class titles, the folded national-insurance insurer and the print order.
// Both readers work on bytes in memory and never show anything, so that the
// window, the tests and the fuzz target run the same code; the window reads
// the files, completes missing recipient numbers from the charts and tells
// the user.
#pragma once

#include "core/receipt_row.h"
#include "receipts/engine/tally_line.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>


// One receipt of a tally file. Texts hold no blanks (the reader drops them)
// and each has room for its whole column and the NUL.
struct TallyRow {
  char chartNumber[8] = {};
  char patientName[19] = {};
  signed char categoryDigit = 0;  // the digit's value
  char insurerName[19] = {};
  int insurerNumber = 0;
  int benefitDigit = 0;
  int treatmentYearMonth = 0;  // yymm
  int realDays = 0;
  int points = 0;
  char firstPayer[9] = {};
  char firstRecipient[8] = {};
  int publicPoints = 0;  // yen
  char secondPayer[9] = {};
  char secondRecipient[8] = {};
};

// Writes text right-aligned into its column of a line of 99 blanks; false
// (line untouched) when it is longer than the column or ends in half a
// double-byte character.
[[nodiscard]] bool PutTallyColumn(std::string& line, tally_columns::Field f, std::string_view text);

// The row as the receipt kind code reads it.
ReceiptRow ToReceiptRow(const TallyRow& row);

// The 99 columns of a row, every text right-aligned and blank-filled. Empty
// when a value does not fit its column (a number too wide, a text longer
// than its column or one that would end in half a double-byte character):
// such a line would not read back.
std::string FormatTallyLine(const TallyRow& row);

// Reads one line (without its line end). False when it is not a tally line:
// not 99 bytes, a control byte or a byte that is no Shift-JIS, a category that is not a digit, a number
// column holding anything but blanks, digits and a leading minus, a text
// column ending in half a double-byte character, or a benefit digit of 1 to
// 6 (the tallies know no such benefit). The row may be partly filled then.
[[nodiscard]] bool ParseTallyLine(std::string_view line, TallyRow& row);

// The chart number of a line as a fault message names it: its first seven
// columns without blanks.
std::string TallyLineChartNumber(std::string_view line);

// The folding of national-insurance insurers: with the settings kokuho at
// 4000 or more and ken other than 13, every insurer (and retiree) number of
// the clinic's prefecture whose third digit is that of the folded insurer
// is tallied as the folded insurer.
struct TallyFolding {
  long foldedInsurer = 0;  // the number in bunrui.f line 1
  int ken = 0;
  int kokuho = 0;
};
// Folds row's insurer number. A folded insurer that is no national-insurance
// number (no bunrui.f, an empty or damaged line 1) folds nothing: folding
// onto it would take those receipts out of every national-insurance tally.
void FoldInsurer(TallyRow& row, const TallyFolding& folding);

// Drops an earlier row of the same chart number (less a leading "#") and
// treatment month as the last row: the later line replaces it and stands at
// the end.
void DropDuplicate(std::vector<TallyRow>& rows);

// Completes the first recipient number of a row that has a first payer but
// no recipient: given the chart number as written in the tally line, fills
// recipient (capacity bytes) from the patient's chart. False leaves it.
using RecipientLookup = std::function<bool(const char* chartNumber, char* recipient, size_t capacity)>;

struct TallyReadResult {
  bool fault = false;
  std::string faultChart;  // the chart number of the faulty line
  int faultLine = 0;       // counted from 1
};

// Reads a tally file's bytes into rows (emptied first): line after line,
// each completed, deduplicated and folded as it is read. A final 0x1A, a CR
// before each LF and empty lines are passed over. A faulty line, or a last
// line without its line end, stops the reading: the rows before it stay.
TallyReadResult ReadTallyText(std::string_view text, const TallyFolding& folding, const RecipientLookup& lookup,
                              std::vector<TallyRow>& rows);

// ---- bunrui.f

inline constexpr int kClassificationWidth = 55;  // 54 bytes and the NUL
inline constexpr int kClassificationTitles = 90;  // lines 0 to 89
inline constexpr int kOrderNumberCount = 10;

struct ClassificationFile {
  // Lines 0 to 89 before the "*" line, each cut at its first blank after its
  // first character, but a blank right after the first character stays
  // (and a one-character line gains one). Empty where the file has no such
  // line.
  char titles[kClassificationTitles][kClassificationWidth] = {};
  long foldedInsurerNumber = 0;  // line 1 as a number
  int foldedInsurer = 0;         // ... divided by 10
  // The numbers after the "*" line divided by 10; a 0 ends the list.
  int orderNumbers[kOrderNumberCount] = {};
};

// Reads bunrui.f's bytes (with or without a final 0x1A) into out, which is
// cleared first.
void ReadClassificationText(std::string_view text, ClassificationFile& out);
