// What the disease dialogs do with a patient's diseases once they have read
// them, kept apart from the dialogs so that it can be tested on its own:
// the dates as typed, the coding of a typed name, cutting a long name into
// continuation records, and rewriting the whole disease buffer in order of
// start date.
//
// The buffer is rewritten whole or not at all: a list that would need more
// records than the chart holds is refused and the buffer keeps what it had.
#pragma once

#include "core/disease_record.h"
#include "core/era_date.h"

#include <string>
#include <string_view>
#include <vector>

class TWindow;

// One disease as a dialog read it.
struct DiseaseEntry {
  std::string name;  // the whole name text; a "*" at its end marks a disease of this month only
  char kind = ' ';   // 'c' specific, 'e' lifestyle, 'p' pain, or a blank
  DateYmd start;     // four-digit year
  char outcome = 0;  // 'h' cured, 's' discontinued, 'd' died, or 0 for none
  DateYmd end;       // only with an outcome
};

// One record of the buffer before it is written: a piece of a name with
// the dates and marks that record carries.
struct DiseasePiece {
  std::string name;
  char kind = ' ';
  DateYmd start;
  char outcome = 0;
  DateYmd end;
};

// The pieces of a name, each as much as one record's name field holds (38
// bytes, 39 when a double-byte character begins at the 38th); every piece
// after the first begins with "=", which counts within its bytes. A name
// character is never split. An empty name gives no piece.
std::vector<std::string> CutDiseaseName(std::string_view name);

// The records of one disease: the first carries the kind and, with an
// outcome, the end date and the outcome; every one carries the start date.
std::vector<DiseasePiece> DiseasePieces(const DiseaseEntry& entry);

// A record of a buffer as a piece, its two-digit years placed as a typed
// date's are (reference: the default date's year). Written back it gives
// the same record.
DiseasePiece PieceOfRecord(const char* record, const DateYmd& defaultDate);

// Writes the pieces into the buffer, ordered by start date (pieces of equal
// dates keep their order, so the records of one disease stay together):
// the buffer is blanked and each piece written in the record layout. False,
// with the buffer as it was, when there are more pieces than records.
[[nodiscard]] bool WriteDiseasePieces(std::vector<DiseasePiece> pieces, DiseaseRecords& buffer);

// ---- dates as the user types them

// Whether a typed date may be read at all: empty, or beginning with a digit,
// an era letter (m t s h r) or one of the kind letters c e p. The current
// era's letter r is taken like the others.
bool IsDateStartAllowed(std::string_view halfWidthText);

// The date a text gives (an era date, or a western one whose two-digit
// year falls into the hundred years that end with the default date's year,
// or this year's without a default date), or the default date when the
// text is empty or does not parse.
DateYmd DateOrDefault(std::string_view text, const DateYmd& defaultDate);
// The same, and the position after the date's last number in *end (0 when
// it did not parse).
DateYmd DateOrDefault(std::string_view text, const DateYmd& defaultDate, size_t* end);

// The half-width form of a text (full-width digits, letters and blanks
// made single bytes).
std::string HalfWidth(std::string_view text);

// Every full-width blank of a text as two blanks.
std::string WithSingleByteBlanks(std::string_view text);

// ---- what the dialogs read

// One disease of the free-text dialog (its continuation lines joined, its
// full-width blanks made single): the name up to the first blank, then,
// when text follows, a kind letter (c, e or p) if one stands first, the
// start date, and after it the end date and the outcome letter (h, s or
// d). A start date that does not parse is the default date and no end
// date is read; an end date without an outcome letter is not kept. False
// when the text after the name does not begin with a digit, an era letter
// or a kind letter (blanks only included).
[[nodiscard]] bool ReadDiseaseLine(std::string_view text, const DateYmd& defaultDate, DiseaseEntry& entry);

// The texts of one row of the disease table.
struct DiseaseRowTexts {
  std::string name;
  bool thisMonth = false;
  std::string kind;
  std::string start;
  std::string outcome;
  std::string end;
};

enum class RowDateFault { kNone, kStart, kEnd };

// One disease of the disease table's row: the name (a "*" after it when the
// row is of this month), the kind and outcome by the words their boxes
// hold, the dates as typed or the default date. The end date is read only
// with an outcome. A date that begins with a character no date begins with
// is refused: kStart or kEnd names the box.
[[nodiscard]] RowDateFault ReadDiseaseRow(const DiseaseRowTexts& row, const DateYmd& defaultDate,
                                          DiseaseEntry& entry);

// ---- coding a typed name

// What coding left for one typed name.
enum class NameCoding {
  kCoded,        // a code: the name as typed, or as chosen in the choice dialog
  kText,         // stays text this time
  kTextForGood,  // the user chose to keep it as text from now on
};

struct CodedName {
  NameCoding coding = NameCoding::kText;
  // The name to keep: the typed one, or the one chosen in the choice
  // dialog with the modifiers and the supplement that were typed after it
  // (a choice never drops a typed "@疑い" or "_" supplement, and a modifier
  // chosen again is not written twice).
  std::string name;
};

// Codes a typed name (without its this-month "*") through the disease-name
// coding; the choice dialog, when it opens, is owned by owner and names the
// patient (may be null).
CodedName CodeTypedName(TWindow* owner, const std::string& typed, const char* patientName);

// The chosen text of the choice dialog with what was typed after the typed
// name's own base name.
std::string ChosenNameWithTypedParts(std::string_view chosen, std::string_view typed);

// Whether a typed name is offered for coding: a name kept as text for good
// ends with "+", and a continuation piece ("=" first) is no name of its own.
bool IsCodable(std::string_view name);
