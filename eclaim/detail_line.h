// One act, drug or material line of a claim (SI, IY, TO) as a section
// writer hands it to the claim writer, and the formatting of its numbers.
// Plain functions, so every number form is tested on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// How a line joins the line before it.
enum DetailMerge : int {
  kMergeSameSection = -1,  // a further line of the section, standing for itself
  kMergeNone = 0,          // a line opening its own section
  kMergeGroupEnd = 1,      // ends a group whose total the caller worked out
  kMergeCarrySum = 2,      // carries the group's points and counts forward
  kMergeCarryPoints = 3,   // carries the group's points forward
};

constexpr int kMonthDays = 32;  // index = day of the month 1 to 31

struct DetailLine {
  const char* tag = "SI";  // "SI", "IY" or "TO"
  int section = 0;         // 0: the 2nd and 3rd digit of the code
  long claimCode = 0;
  long quantity = 0;       // SI whole units; IY and TO thousandths; 0 none
  long points = 0;
  int count = 0;
  int mergeMode = kMergeNone;
  int dayCounts[kMonthDays] = {};
  // The counts of the same day row that fall inside the month's separate
  // public-expense part, when the line carries them (partDaysKnown): the
  // writer divides the line between the part and the rest of the month by
  // them, wherever the line was made. Both come with the line from where
  // it is made (CarryDays), whatever its kind.
  bool partDaysKnown = false;
  int partDayCounts[kMonthDays] = {};
  int unitCode = 0;            // TO only
  long unitPriceHundredths = 0;  // TO only: yen in hundredths, exact
  std::string toText1, toText2;  // TO only
  long commentCode[3] = {};
  std::string commentText[3];
};

// The burden class of the payers' code table that names exactly the payers
// of a line: insurance, and the public payers by their place among the
// receipt's public records (bit 0 the 1st, bit 1 the 2nd, bit 2 the 3rd).
// 1 insurance alone, 2 insurance and the 1st, 3 insurance and the 2nd, 4
// insurance, the 1st and the 2nd, 5 the 1st alone, 6 the 2nd alone, 7 the
// 1st and the 2nd; with a 3rd payer B the 3rd alone, E insurance and the
// 3rd, H the 1st and the 3rd, J the 2nd and the 3rd, M insurance, the 1st
// and the 3rd, O insurance, the 2nd and the 3rd, R the three public payers,
// V all four. 0 for no payer at all.
char BurdenClassOf(bool insurance, unsigned publicPayers);

// Gives the section number (診療識別) to every detail line (SI, IY, TO) of
// records[from, end) whose burden class differs from the line before it or
// from the line that opened its section: a reader that takes the class of a
// section's lines from its first line then reads each line's own class.
// The number is that of the section the line continues. The records are
// whole lines, each ended by CR LF.
void NumberClassChanges(std::string& records, size_t from);

// The section of the lines of a procedure kind: management "a" 13, home
// care "h" 14, treatments "t" 40, operations "o" 50, any other kind 80.
constexpr int ProcedureSectionOf(char kind) {
  switch (kind) {
    case 'a': return 13;
    case 'h': return 14;
    case 't': return 40;
    case 'o': return 50;
    default: return 80;
  }
}

// A group's day row as a writer carries it through its lines: the month's
// counts by day and, when the month has a separate public-expense part, the
// counts of the same row inside it. A writer may change the counts (a
// repeated item claims its days apart); each line then carries what it was
// given.
struct LineDays {
  int month[kMonthDays] = {};
  int part[kMonthDays] = {};
  bool partKnown = false;
  // The uses of day d inside the part and outside it.
  int Inside(int d) const { return partKnown ? (part[d] < month[d] ? part[d] : month[d]) : 0; }
  int Outside(int d) const { return month[d] - Inside(d); }
};

// The line's day counts, and the part's, from a row a writer carries.
void CarryDays(DetailLine& line, const LineDays& days);
// An SI line (a writer sets another tag after) with its numbers and the
// days, and the part's, of the row a writer carries.
DetailLine DetailLineOf(int section, long claimCode, long quantity, long points, int count, int mergeMode,
                        const LineDays& days);

// Thousandths as the claim writes a quantity: 1500 "1.5", 1250 "1.25",
// 1005 "1.005", 2000 "2"; 0 gives "".
std::string FormatThousandths(long quantity);
// A unit price in hundredths of a yen: 1230 "12.30", 1500 "15"; 0 gives "".
std::string FormatPrice(long hundredths);
// The section field of a line: the section as two digits, or the 2nd and
// 3rd digit of the code written with nine digits.
std::string FormatSection(int section, long claimCode);
// A free text made fit for a field: its commas (which would split the field)
// become full-width commas.
// A record's fields split at its commas (no field holds one), and joined
// again.
std::vector<std::string> SplitClaimFields(const std::string& row);
std::string JoinClaimFields(const std::vector<std::string>& fields);

std::string FieldText(std::string text);
// A text in full width (as it is when a character has none) fit for a field.
std::string FullWidthField(std::string_view text);

// A blank between the parts of a name or a place at text[at]: a half-width
// blank, or a full-width one standing as a whole character.
bool NameBlankAt(std::string_view text, size_t at);
// The text before its first blank, walked character by character so that
// no second byte is taken for a blank; rest is what follows the blanks
// after it.
std::string_view SplitAtFirstBlank(std::string_view text, std::string_view& rest);
