// The figures of the national-insurance (国保) and late-elderly (後期高齢者)
// tallies: each insurer's sums by category, the 国保 summary's, and the
// 社保 grand total the summary adds. Each tally leaves its figures here, so
// that the forms print from the tally that ran; the books and forms that
// fill and print them are the tally books' own (tally_books.h).
#pragma once

#include <string>
#include <vector>

// One accumulator row of a tally: receipts, real days, points, public
// expense (yen) and the row's marker (7 or 9 where the forms tick a box).
struct TallySums {
  int count = 0;
  int days = 0;
  long points = 0;
  long publicPoints = 0;
  int marker = 0;
  void Add(const TallySums& other) {
    count += other.count, days += other.days, points += other.points, publicPoints += other.publicPoints;
  }
};

// The eleven categories of a 国保 insurer's receipts, and row 12 their total.
inline constexpr int kKokuhoCategories = 11;
inline constexpr int kKokuhoRows = 13;
inline constexpr int kKokuhoTotalRow = 12;
// The tally stops, with a message naming the limit, beyond these.
inline constexpr size_t kMaxKokuhoInsurers = 48;
inline constexpr size_t kMaxReceiptsPerList = 1000;

// The labels of the categories 0 to 10.
extern const char* const kKokuhoCategoryLabels[kKokuhoCategories];

// The local programmes counted for each 国保 insurer: 老人, 乳児, 身障, 難病
// and 母子; and up to three national programmes with their counts.
inline constexpr int kLocalKinds = 5;
inline constexpr int kNationalPairs = 3;
struct LocalExpense {
  int local[kLocalKinds] = {};
  int programme[kNationalPairs] = {};
  int count[kNationalPairs] = {};
};

struct KokuhoInsurerFigures {
  long number = 0;      // 6 digits for a prefecture's insurer; retirees less 67000000
  std::string name;     // at most 40 bytes
  TallySums rows[kKokuhoRows];
  TallySums publicRow;  // receipts with a public expense
  LocalExpense expense;
};

// The category of a row: 0 to 10, or -1 when the digit has none.
int KokuhoCategory(int categoryDigit, long insurerNumber);

// Whether an insurer counts as the clinic's own prefecture: on the claim
// forms, its number's first two digits those of the folded insurer, or
// its number divided by 10 one of the order numbers of bunrui.f.
bool OwnPrefectureInsurer(long number, int foldedInsurer, const int* orderNumbers, int orderCount);

struct KokuhoSummaryFigures {
  TallySums in, out;           // the own prefecture's insurers, the others'
  int inSheets = 0, outSheets = 0;
  int retirees = 0, rouken = 0, publicCount = 0;
  int local[kLocalKinds] = {};  // of the own prefecture's insurers
  int specialTotal = 0;
  std::vector<std::string> outNameLines;  // at most five
};

// The late-elderly insurers: the receipts of benefit digit 7 are of 7割,
// all others of 9割.
inline constexpr int kKoukiRatios = 2;
inline constexpr int kKoukiExpenseKinds = 11;
struct KoukiExpenseKind {
  int programme = 0;
  int count = 0, days = 0;
  long points = 0, publicPoints = 0;
};
struct KoukiInsurerFigures {
  long number = 0;
  std::string name;
  TallySums rows[kKokuhoRows];  // 0 9割, 1 7割; 12 and 11 their copies with the markers 9 and 7
  TallySums publicRow;
  KoukiExpenseKind expense[kKoukiRatios][kKoukiExpenseKinds];
};

// The 社保 figures the summary adds: the grand total of the 社保 claim list,
// which the 社保 tally fills when it runs.
struct ShahoFiguresForSummary {
  TallySums grandTotal;
};

struct KokuhoBooks {
  std::vector<KokuhoInsurerFigures> kokuho;
  KokuhoSummaryFigures summary;
  std::vector<KoukiInsurerFigures> kouki;
  ShahoFiguresForSummary shaho;
};
