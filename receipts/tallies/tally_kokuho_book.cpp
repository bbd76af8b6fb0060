// The 国保 tally book, its claim list and the summary list: text pages of
// the tally books, built from the rows of the tally file insurer by
// insurer, each insurer's receipts in eleven categories of patient.
#include "core/era_date.h"
#include "core/format_text.h"
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "platform/sjis.h"
#include "receipts/tallies/tally_books.h"
#include "receipts/tallies/tally_kokuho.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Gathers the figures of each insurer from the receipt rows and writes three lists from them.
// RunKokuhoTally starts with the book, which empties and refills Books->kokuho; the claim list and
// the summary read those figures instead of the rows, so they come after it and are skipped when
// it returns false. Which row a TallyBooks call works on is handed over through CurrentRow, set
// just before the call. The summary is gathered in a local value and stored in Books->summary at
// its end, where the forms find it.
constexpr size_t kNameBytes = 40;
constexpr size_t kOutLineBytes = 40;
constexpr int kOutLines = 5;
const char* const kLocalLabels[kLocalKinds] = {"老人", "乳児", "身障", "難病", "母子"};

std::string Cut(std::string text, size_t bytes) {
  text.resize(sjis::SafeCutLength(text, bytes));
  return text;
}

// atol gives 0 for an empty or non-numeric text, so the tests for > 0 below ask whether the
// receipt names such a payer at all.
long PayerNumber(const char* text) { return std::atol(text); }
// The first two characters as a number, or -1 unless both are digits. An empty text fails at its
// first byte, so the second is not looked at.
int Programme(const char* payer) {
  if (!std::isdigit(static_cast<unsigned char>(payer[0])) || !std::isdigit(static_cast<unsigned char>(payer[1])))
    return -1;
  return (payer[0] - '0') * 10 + (payer[1] - '0');
}

// Counts one receipt by its first payer: under a fixed local kind, or for programmes 10 to 24 in
// one of the insurer's three pairs.
void CountPublicExpense(TallyBooks& books, LocalExpense& e, const TallyRow& row) {
  const int p = Programme(row.firstPayer);
  int kind = -1;
  if (p == 41 || p == 42) kind = 0;
  else if (p == 80 || p == 81) kind = 1;
  else if (p == 82 || p == 83) kind = 2;
  else if (p == 86) kind = 3;
  else if (p == 85) kind = 4;
  if (kind >= 0) {
    ++e.local[kind];
    return;
  }
  if (p < 10 || p > 24) return;
  for (int i = 0; i < kNationalPairs; ++i) {
    // A pair with programme 0 is free and is taken by p, which the next test then counts. Receipts
    // of 15, 21 and 15 leave the programmes 15, 21, 0 with the counts 2, 1, 0.
    if (e.programme[i] == 0) e.programme[i] = p;
    if (e.programme[i] == p) {
      ++e.count[i];
      return;
    }
  }
  // Reached when all three pairs already hold other programmes.
  books.Tell("国の公費の種類の数が多くて計算できません。");
}

void PrintLocalExpense(TallyBooks& books, const LocalExpense& e) {
  // Kinds without receipts are left out, and with none at all no line is written. The assignment
  // to any after each comma belongs to the if before it.
  std::string line(10, ' ');
  bool any = false;
  for (int i = 0; i < kLocalKinds; ++i)
    if (e.local[i]) line += FormatText("%s %d  ", kLocalLabels[i], e.local[i]), any = true;
  for (int i = 0; i < kNationalPairs; ++i)
    if (e.count[i]) line += FormatText("公費 %d %d", e.programme[i], e.count[i]), any = true;
  if (any) books.AddLine(line.c_str());
}

// The name printed for an insurer: the folded insurer's is bunrui.f's first
// line; any other takes the first insurer name its receipts carry, category
// by category.
std::string InsurerName(const TallyBooks& books, const KokuhoInsurerFigures& k,
                        const std::vector<int> (&lists)[kKokuhoCategories]) {
  const ClassificationFile& c = books.Classification;
  // The folded insurer is kept without the last digit of its number, hence the division: 138057 is
  // compared as 13805.
  if (c.foldedInsurer != 0 && k.number / 10 == c.foldedInsurer && c.titles[0][0]) return c.titles[0];
  std::string name;
  for (const std::vector<int>& list : lists) {
    if (list.empty()) continue;
    const TallyRow& first = books.ReceiptRows[static_cast<size_t>(list.front())];
    if (first.insurerName[0]) return Cut(first.insurerName, kNameBytes);
    // Only a fallback: the loop goes on, and a later category whose first receipt carries a name
    // still wins over the number.
    name = FormatText("%ld", k.number);
  }
  return name.empty() ? FormatText("%ld", k.number) : name;
}

// Works in two passes. The first checks every row and collects the distinct insurers; the second
// goes through all rows again for each insurer, so receipts keep the order of the tally file
// within a category. Each stop clears the items of the tally page and returns false before
// FinishPages.
bool TallyKokuhoBook(TallyBooks& w) {
  KokuhoBooks& books = *w.Books;
  books.kokuho.clear();
  w.AddLine(FormatText("                              %d 年 %d 月分　国保", w.Claim.Year, w.Claim.Month).c_str());
  w.AddLine(" ");
  w.AddLine(" ");

  // The insurers in ascending order; a row whose category the tally does
  // not know would drop out of every sum, so it stops the tally.
  std::vector<long> numbers;
  for (size_t i = 0; i < w.ReceiptRows.size(); ++i) {
    w.CurrentRow = static_cast<int>(i);
    const long n = w.KokuhoInsurer();
    // Insurer 0 marks a row that is not of this tally.
    if (n == 0) continue;
    const TallyRow& row = w.ReceiptRows[i];
    // The category is taken from the row's full number and not from n, because n has lost the
    // 67000000 of a retiree, which the category depends on. So 67138057 with digit 3 joins insurer
    // 138057 in category 4.
    if (KokuhoCategory(row.categoryDigit, row.insurerNumber) < 0) {
      w.Tell(FormatText("%s の区分 %d は国保の集計にありません。訂正してやり直して下さい。", row.chartNumber,
                     row.categoryDigit));
      w.TallyPage().ClearItems();
      return false;
    }
    // Inserting at the lower bound keeps the numbers sorted and drops duplicates.
    // PrintKokuhoClaimElectronic relies on this order to find a prefecture's insurers side by
    // side.
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), n);
    if (at == numbers.end() || *at != n) numbers.insert(at, n);
  }
  if (numbers.size() > kMaxKokuhoInsurers) {
    w.Tell(FormatText("国保の保険者が %zu を超えています。集計できません。", kMaxKokuhoInsurers));
    w.TallyPage().ClearItems();
    return false;
  }

  for (long number : numbers) {
    KokuhoInsurerFigures k;
    k.number = number;
    std::vector<int> lists[kKokuhoCategories];
    for (size_t i = 0; i < w.ReceiptRows.size(); ++i) {
      w.CurrentRow = static_cast<int>(i);
      if (w.KokuhoInsurer() != number) continue;
      const TallyRow& row = w.ReceiptRows[i];
      // The index cannot be -1 here, as the first pass has stopped at such a row.
      std::vector<int>& list = lists[KokuhoCategory(row.categoryDigit, row.insurerNumber)];
      // Tested before adding, so a list may hold exactly 1000 receipts and the next one stops the
      // tally.
      if (list.size() >= kMaxReceiptsPerList) {
        w.Tell(FormatText("国保の保険者 %ld の区分ごとの件数が %zu を超えています。集計できません。", number,
                       kMaxReceiptsPerList));
        w.TallyPage().ClearItems();
        return false;
      }
      list.push_back(static_cast<int>(i));
    }
    k.name = InsurerName(w, k, lists);
    w.AddLine(FormatText("   %s", k.name.c_str()).c_str());
    TallySums& total = k.rows[kKokuhoTotalRow];
    for (int c = 0; c < kKokuhoCategories; ++c) {
      if (lists[c].empty()) continue;
      w.AddLine(FormatText("      %s", kKokuhoCategoryLabels[c]).c_str());
      TallySums& sums = k.rows[c];
      for (int r : lists[c]) {
        const TallyRow& row = w.ReceiptRows[static_cast<size_t>(r)];
        const bool rouken = c == 9 || c == 10;
        // For 老健 receipts (categories 9 and 10) the first payer is not counted as a public
        // expense.
        if (PayerNumber(row.firstPayer) > 0 && !rouken) CountPublicExpense(w, k.expense, row);
        // FormatReceiptLine takes no argument; the row must be chosen first.
        w.CurrentRow = r;
        w.FormatReceiptLine();
        sums.days += row.realDays;
        sums.points += row.points;
        sums.publicPoints += row.publicPoints;
        // 老健 receipts are public by their second payer, the others by
        // their first.
        if (PayerNumber(rouken ? row.secondPayer : row.firstPayer) > 0) {
          ++k.publicRow.count;
          k.publicRow.points += row.points;
          k.publicRow.publicPoints += row.publicPoints;
        }
      }
      sums.count = static_cast<int>(lists[c].size());
      // A single receipt is its own subtotal, so none is printed.
      if (sums.count > 1) {
        w.AddLine(" ");
        w.AddLine(FormatText("          小計%16d%16d%11ld%10ld", sums.count, sums.days, sums.points, sums.publicPoints)
                      .c_str());
      }
      w.AddLine(" ");
      // Add leaves the marker alone, so the total's marker is set separately below.
      total.Add(sums);
    }
    const ClassificationFile& cl = w.Classification;
    if (cl.foldedInsurer != 0 && number / 10 == cl.foldedInsurer && !lists[10].empty()) {
      w.AddLine(FormatText("%-20s%10d%16d%11ld%10ld", FormatText("    %s ７割計", cl.titles[0]).c_str(), total.count,
                       total.days, total.points, total.publicPoints)
                    .c_str());
      w.AddLine(" ");
    }
    // PrintKokuhoClaim puts its circle into the 'w' field whose number equals this marker.
    total.marker = 7;
    // Moves k away, so it has to stay the last use of k and of the reference total into it.
    books.kokuho.push_back(std::move(k));
  }
  w.FinishPages();
  return true;
}

void ListKokuhoClaim(TallyBooks& w) {
  // 連続 chosen while the book was printed does not carry over into this list, except in file mode,
  // where the flag is left as it is.
  if (!w.FileMode) w.TallyPage().ContinuousFlag = 0;
  w.AddLine("                    国保診療報酬請求書");
  w.AddLine(" ");
  for (const KokuhoInsurerFigures& k : w.Books->kokuho) {
    w.AddLine(FormatText("   %s", k.name.c_str()).c_str());
    int listed = 0;
    for (int c = 0; c < kKokuhoCategories; ++c) {
      const TallySums& s = k.rows[c];
      if (!s.count) continue;
      ++listed;
      w.AddLine(FormatText("%-26s%4d%16d%11ld%10ld", FormatText("      %s", kKokuhoCategoryLabels[c]).c_str(), s.count, s.days,
                       s.points, s.publicPoints)
                    .c_str());
    }
    // With one category its line already shows the insurer's total.
    if (listed > 1) {
      const TallySums& t = k.rows[kKokuhoTotalRow];
      w.AddLine(FormatText("              計%14d%16d%11ld%10ld", t.count, t.days, t.points, t.publicPoints).c_str());
      PrintLocalExpense(w, k.expense);
    }
    w.AddLine(" ");
    // The figures the electronic claim asks for, by the insurer they are of.
    if (ElectronicClaimsEnabled) {
      // Rows 0 to 3 are the 一般 categories; the receipts with a public expense follow from a row of
      // their own.
      const TallySums* r = k.rows;
      w.AddLine(FormatText("     %ld ij %d %ld  l %d %ld  m %d %ld", k.number, r[0].count, r[0].points, r[1].count,
                       r[1].points, r[2].count, r[2].points)
                    .c_str());
      w.AddLine(FormatText("     k %d %ld %ld 公費  %d %ld %ld", r[3].count, r[3].points, r[3].publicPoints,
                       k.publicRow.count, k.publicRow.points, k.publicRow.publicPoints)
                    .c_str());
      w.AddLine("");
      w.AddLine("");
    }
  }
  w.FinishPages();
}

// Adds up the insurers on two sides, the own prefecture's and the others', and prints the sides,
// the special counts, the other prefectures' names and the grand total.
void ListKokuhoSummary(TallyBooks& w) {
  KokuhoBooks& books = *w.Books;
  // Cleared each time: a second tally of the rows counts afresh.
  KokuhoSummaryFigures s;
  const ClassificationFile& c = w.Classification;
  w.AddLine("                    国保診療報酬総括票");
  w.AddLine(" ");
  std::vector<std::string> outNames;
  for (const KokuhoInsurerFigures& k : books.kokuho) {
    const long tenth = k.number / 10;
    // Folded insurer 13805 gives 13000, so tenths from 13000 to 13999 count as the own
    // prefecture's. This is the same test as OwnPrefectureInsurer makes; change both together, or
    // the sheet counts no longer fit the forms used.
    const long low = c.foldedInsurer / 1000 * 1000;
    bool own = tenth >= low && tenth <= low + 999;
    for (int i = 0; !own && i < kOrderNumberCount && c.orderNumbers[i] != 0; ++i) own = tenth == c.orderNumbers[i];
    TallySums& side = own ? s.in : s.out;
    side.Add(k.rows[kKokuhoTotalRow]);
    (own ? s.inSheets : s.outSheets)++;
    // Categories 4 to 8 are the five retiree rows.
    for (int cat = 4; cat <= 8; ++cat) s.retirees += k.rows[cat].count;
    s.rouken += k.rows[9].count + k.rows[10].count;
    // National programmes are counted for all insurers, the local ones below only for the own
    // prefecture's.
    for (int i = 0; i < kNationalPairs; ++i) s.publicCount += k.expense.count[i];
    if (own)
      for (int i = 0; i < kLocalKinds; ++i) s.local[i] += k.expense.local[i];
    if (!own) outNames.push_back(k.name);
  }
  s.specialTotal = s.retirees + s.rouken + s.publicCount;
  for (int n : s.local) s.specialTotal += n;

  auto sideLine = [&w](const char* label, const TallySums& t, int sheets) {
    w.AddLine(FormatText("   %s%13d%12ld%11ld      請求書 %2d枚", label, t.count, t.points, t.publicPoints, sheets).c_str());
    w.AddLine(" ");
  };
  TallySums both = s.in;
  both.Add(s.out);
  sideLine("県内入院外", s.in, s.inSheets);
  sideLine("県外入院外", s.out, s.outSheets);
  sideLine("合計      ", both, s.inSheets + s.outSheets);
  w.AddLine(FormatText("   退職者%3d  老健%3d  公費%3d  老人%3d  乳児%3d  ", s.retirees, s.rouken, s.publicCount, s.local[0],
                   s.local[1])
                .c_str());
  w.AddLine(FormatText("   身障%3d  難病%3d  母子家庭%3d                   合計%4d", s.local[2], s.local[3], s.local[4],
                   s.specialTotal)
                .c_str());
  w.AddLine(" ");

  // The other prefectures' insurers by name, packed into lines of 40 bytes;
  // a name too long for a line with its two blanks is cut to fit.
  w.AddLine("   県外保険者     ");
  std::string line;
  bool cutShort = false;
  for (const std::string& name : outNames) {
    // At most 38 bytes and two blanks: an entry always fits an empty line, so the test below never
    // stores an empty one.
    const std::string entry = Cut(name, kOutLineBytes - 2) + "  ";
    if (line.size() + entry.size() > kOutLineBytes) {
      s.outNameLines.push_back(line);
      w.AddLine(FormatText("                  %s", line.c_str()).c_str());
      line.clear();
      // Five lines are full and this name has no place left: it and the names after it are
      // replaced by 以下略.
      if (static_cast<int>(s.outNameLines.size()) == kOutLines) {
        w.AddLine("     以下略");
        cutShort = true;
        break;
      }
    }
    line += entry;
  }
  // Stores the line still being filled, at most the fifth. Without insurers of other prefectures
  // it is a single empty line.
  if (!cutShort) {
    s.outNameLines.push_back(line);
    w.AddLine(FormatText("               %s", line.c_str()).c_str());
  }

  for (int i = 0; i < 3; ++i) w.AddLine(" ");
  w.AddLine("   社保国保総合計");
  w.AddLine(" ");
  // A copy, so that adding the 国保 sums leaves the 社保 figure in Books unchanged for the next run.
  TallySums grand = books.shaho.grandTotal;
  grand.Add(both);
  w.AddLine(FormatText("%23d件%10d日%15ld点%10ld円", grand.count, grand.days, grand.points, grand.publicPoints).c_str());
  for (int i = 0; i < 3; ++i) w.AddLine(" ");
  TodayInfo today;
  GetToday(today);
  w.AddLine(FormatText("                                        printed %d %d %d", today.year, today.month, today.day)
                .c_str());
  w.FinishPages();
  // Stored only after the last use of s, since the move empties its name lines.
  books.summary = std::move(s);
}

}  // namespace

bool TallyBooks::RunKokuhoTally() {
  if (!TallyKokuhoBook(*this)) return false;
  ListKokuhoClaim(*this);
  ListKokuhoSummary(*this);
  return true;
}
