// The 後期高齢者 tally book, claim list and claim sheets: the receipts of the
// late-elderly insurers (numbers beginning 39) by insurer and benefit ratio,
// with their public expenses counted per programme.
#include "core/era_date.h"
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "platform/sjis.h"
#include "receipts/tallies/tally_form_page.h"
#include "receipts/tallies/tally_kokuho.h"
#include "receipts/tallies/tally_books.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr size_t kNameBytes = 40;
constexpr int kNineTenths = 0, kSevenTenths = 1;
constexpr size_t kMaxKoukiInsurers = kMaxKokuhoInsurers;

bool KoukiInsurer(long n) { return n >= 39000000 && n <= 39999999; }
int Ratio(const TallyRow& row) { return row.benefitDigit == 7 ? kSevenTenths : kNineTenths; }
int Programme(const char* payer) {
  if (!std::isdigit(static_cast<unsigned char>(payer[0])) || !std::isdigit(static_cast<unsigned char>(payer[1])))
    return -1;
  return (payer[0] - '0') * 10 + (payer[1] - '0');
}

// The kind of the receipt's programme: the one that holds it, or the first
// free one, which takes it; null when all hold other programmes.
KoukiExpenseKind* ExpenseKind(KoukiExpenseKind (&kinds)[kKoukiExpenseKinds], int programme) {
  for (KoukiExpenseKind& k : kinds) {
    if (k.programme == 0) k.programme = programme;
    if (k.programme == programme) return &k;
  }
  return nullptr;
}

void PrintKoukiExpense(TallyBooks& w, const KoukiInsurerFigures& k, int ratio) {
  for (int i = 0; i < 5; ++i) {
    const KoukiExpenseKind& e = k.expense[ratio][i];
    if (e.programme == 0) continue;
    const char* label = e.programme == 80 || e.programme == 81 ? "身障" : e.programme == 86 ? "難病" : "";
    w.AddLine(FormatText(" %-8s%2d%10d%16d%11ld%10ld", label, e.programme, e.count, e.days, e.points, e.publicPoints)
                  .c_str());
  }
}

// The name on the sheet: a name that holds 後期高齢者 ends there and is
// the 広域連合 of that word.
std::string SheetName(const std::string& name) {
  static const std::string kWord = "後期高齢者";
  for (size_t at = 0; at + kWord.size() <= name.size(); at += sjis::IsLeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1)
    if (name.compare(at, kWord.size(), kWord) == 0) return name.substr(0, at + kWord.size()) + "広域連合";
  return name;
}

bool TallyKoukiBook(TallyBooks& w) {
  std::vector<KoukiInsurerFigures>& insurers = w.Books->kouki;
  insurers.clear();
  w.AddLine(FormatText("                              %d 年 %d 月分　後期高齢者医療", w.Claim.Year, w.Claim.Month).c_str());
  w.AddLine(" ");
  w.AddLine(" ");
  std::vector<long> numbers;
  for (const TallyRow& row : w.ReceiptRows) {
    if (!KoukiInsurer(row.insurerNumber)) continue;
    const auto at = std::lower_bound(numbers.begin(), numbers.end(), row.insurerNumber);
    if (at == numbers.end() || *at != row.insurerNumber) numbers.insert(at, row.insurerNumber);
  }
  if (numbers.size() > kMaxKoukiInsurers) {
    w.Tell(FormatText("後期高齢者の保険者が %zu を超えています。集計できません。", kMaxKoukiInsurers));
    w.TallyPage().ClearItems();
    return false;
  }
  for (long number : numbers) {
    KoukiInsurerFigures k;
    k.number = number;
    std::vector<int> lists[kKoukiRatios];
    int last = -1;
    for (size_t i = 0; i < w.ReceiptRows.size(); ++i) {
      const TallyRow& row = w.ReceiptRows[i];
      if (row.insurerNumber != number) continue;
      std::vector<int>& list = lists[Ratio(row)];
      if (list.size() >= kMaxReceiptsPerList) {
        w.Tell(FormatText("後期高齢者の保険者 %ld の負担割ごとの件数が %zu を超えています。集計できません。", number,
                       kMaxReceiptsPerList));
        w.TallyPage().ClearItems();
        return false;
      }
      list.push_back(static_cast<int>(i));
      last = Ratio(row);
    }
    const TallyRow& named = w.ReceiptRows[static_cast<size_t>(lists[last].front())];
    k.name.assign(named.insurerName, sjis::SafeCutLength(named.insurerName, kNameBytes));
    w.AddLine(FormatText("  %s %ld", k.name.c_str(), number).c_str());
    for (int ratio = 0; ratio < kKoukiRatios; ++ratio) {
      if (lists[ratio].empty()) continue;
      w.AddLine(ratio == kNineTenths ? "      後期高齢者9割" : "      後期高齢者7割");
      TallySums& sums = k.rows[ratio];
      for (int r : lists[ratio]) {
        const TallyRow& row = w.ReceiptRows[static_cast<size_t>(r)];
        const bool hasPayer = std::atol(row.firstPayer) > 0;
        if (hasPayer) {
          KoukiExpenseKind* kind = ExpenseKind(k.expense[ratio], Programme(row.firstPayer));
          if (!kind) {
            w.Tell("公費の種類の数が多くて計算できません。");
            // The half-built page goes too: no stray lines on a later page.
            w.TallyPage().ClearItems();
            return false;
          }
          ++kind->count;
          kind->days += row.realDays;
          kind->points += row.points;
          kind->publicPoints += row.publicPoints;
        }
        w.CurrentRow = r;
        w.FormatReceiptLine();
        sums.days += row.realDays;
        sums.points += row.points;
        sums.publicPoints += row.publicPoints;
        if (hasPayer) {
          ++k.publicRow.count;
          k.publicRow.points += row.points;
          k.publicRow.publicPoints += row.publicPoints;
        }
      }
      sums.count = static_cast<int>(lists[ratio].size());
      if (sums.count > 1) {
        w.AddLine(" ");
        w.AddLine(FormatText("          小計%16d%16d%11ld%10ld", sums.count, sums.days, sums.points, sums.publicPoints)
                      .c_str());
      }
      w.AddLine(" ");
    }
    if (k.rows[0].count) k.rows[12] = k.rows[0], k.rows[12].marker = 9;
    if (k.rows[1].count) k.rows[11] = k.rows[1], k.rows[11].marker = 7;
    insurers.push_back(std::move(k));
  }
  w.FinishPages();
  return true;
}

void ListKoukiClaim(TallyBooks& w) {
  if (!w.FileMode) w.TallyPage().ContinuousFlag = 0;
  w.AddLine("                    後期高齢者診療報酬請求書");
  w.AddLine(" ");
  w.AddLine("保険者、負担割    件数        診療実日数   点数     一部負担金");
  for (const KoukiInsurerFigures& k : w.Books->kouki) {
    w.AddLine(FormatText("%ld  %s", k.number, k.name.c_str()).c_str());
    for (int ratio = 0; ratio < kKoukiRatios; ++ratio) {
      const TallySums& s = k.rows[ratio];
      if (!s.count) continue;
      w.AddLine(FormatText(" 後期高齢者%s   %4d%16d%11ld%10ld", ratio == kNineTenths ? "9割" : "7割", s.count, s.days,
                       s.points, s.publicPoints)
                    .c_str());
      PrintKoukiExpense(w, k, ratio);
    }
    w.AddLine(" ");
  }
  w.FinishPages();
}

}  // namespace

bool TallyBooks::RunKoukiTally() {
  if (!TallyKoukiBook(*this)) return false;
  ListKoukiClaim(*this);
  return true;
}

void TallyBooks::PrintKoukiClaim() {
  TallyFormPage form(*this);
  const std::vector<KoukiInsurerFigures>& insurers = Books->kouki;
  if (!form.Load("kouseik.tmp")) return;
  const int total = static_cast<int>(insurers.size());
  // The programmes each ratio has rows for on the form.
  int slots[kKoukiRatios] = {};
  for (int i = 0; i < TallyPage().FieldCount; ++i)
    if (TallyPage().FieldTable[i].FieldCode == 'q' && TallyPage().FieldTable[i].FieldNumber >= 0 &&
        TallyPage().FieldTable[i].FieldNumber < kKoukiRatios * kKoukiExpenseKinds)
      ++slots[TallyPage().FieldTable[i].FieldNumber / kKoukiExpenseKinds];
  int sheet = 1;
  for (const KoukiInsurerFigures& k : insurers) {
    PagePassed = 0;
    form.NextSheet();
    const std::string name = SheetName(k.name);
    for (int ratio = 0; ratio < kKoukiRatios; ++ratio) {
      int kinds = 0;
      while (kinds < kKoukiExpenseKinds && k.expense[ratio][kinds].programme != 0) ++kinds;
      if (kinds > slots[ratio])
        Tell(FormatText("%s の%s の公費は %d 種類ですが、請求書には %d 種類までしか書けません。", name.c_str(),
                       ratio == kNineTenths ? "9割" : "7割", kinds, slots[ratio]));
    }
    for (int i = 0; i < TallyPage().FieldCount; ++i) {
      const FieldDescriptor f = TallyPage().FieldTable[i];
      const int n = f.FieldNumber;
      const TallySums* row = n >= 0 && n < kKokuhoRows ? &k.rows[n] : nullptr;
      if (form.PlaceInsurerSheetField(i, row, sheet, total)) continue;
      const bool counted = row && row->count != 0;
      const KoukiExpenseKind* kind = n >= 0 && n < kKoukiRatios * kKoukiExpenseKinds
                                         ? &k.expense[n / kKoukiExpenseKinds][n % kKoukiExpenseKinds]
                                         : nullptr;
      if (kind && kind->programme == 0) kind = nullptr;
      switch (f.FieldCode) {
        case 'h': form.Place(i, n == 0 ? name : FormatText("%8ld", k.number)); break;
        case 'l':
          if (counted) form.Place(i, FormatText("%6ld", row->publicPoints));
          break;
        case 'q':
          if (kind) form.Place(i, FormatText("%2d", kind->programme));
          break;
        case 'r':
          if (kind) form.Place(i, FormatText("%3d", kind->count));
          break;
        case 's':
          if (kind) form.Place(i, FormatText("%3d", kind->days));
          break;
        case 'u':
          if (kind) form.Place(i, FormatText("%5ld", kind->points));
          break;
        case 'v':
          if (kind) form.Place(i, FormatText("%5ld", kind->publicPoints));
          break;
        default: break;
      }
    }
    form.Render();
    if (!form.AskAndPrint(FormatText("%s請求書 %d/%d 枚目 のプリントをします。用紙はＡ４のカセットに所定の紙を入れて下さい。%s",
                                     name.c_str(), sheet, total, kSheetChoices),
                          "後期高齢者請求書", 0, PrintDialogAt::kFirstPrint))
      break;
    ++sheet;
  }
  form.Done();
}
