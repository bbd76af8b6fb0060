// The claim forms of the employees' insurance tally: the two sheets of the
// claim form from the tally's sums, and the welfare claim forms, twenty
// receipts a sheet for each payer of the last welfare list.
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/input_file.h"
#include "core/page_sheet.h"
#include "core/settings.h"
#include "platform/modal.h"
#include "receipts/tallies/tally_books.h"
#include "receipts/tallies/tally_form_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kBirthSize = 15;
constexpr int kClaimDisplayUnit = 4;
constexpr int kWelfareSheetRows = 20;

constexpr const char kShahoQuestion[] =
    "社保診療報酬請求書 %d 枚目のプリントをします。\n\n"
    "        パス：これをパスします。\n"
    "        連続： これをパスします。\n"
    "        続行：これを印刷します。\n"
    "        中止：中止します。";
constexpr const char kWelfareQuestion[] =
    "福祉医療費請求書のプリントをします。\n\n"
    "        パス：このページをパスします。\n"
    "        連続： 全部を止まる事なくプリントします。\n"
    "        続行：このページを印刷します。\n"
    "        中止：この項全部をパスし次に進みます。";

}  // namespace

void TallyBooks::PrintShahoClaim() {
  PageSheet& page = TallyPage();
  TallyFormPage form(*this);
  bool continuous = false;
  for (int sheet = 1; sheet <= 2; ++sheet) {
    const std::string name = "syaseik" + std::to_string(sheet) + ".tmp";
    // A 連続 left from the tally's pages does not print the form unasked;
    // this command's own 連続 is kept below.
    if (!form.Load(name.c_str(), Continuous::kEnds)) break;
    form.NextSheet();
    for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
      const FieldDescriptor f = page.FieldTable[i];
      const int n = f.FieldNumber;
      // A field number past the rows names no row: nothing is placed.
      const bool isRow = n >= 0 && n < kShahoRowCount;
      const TallyTotals t = isRow ? ShahoRows[n] : TallyTotals();
      std::string text;
      switch (f.FieldCode) {
        case '*':
          if (HomeCareMode && n >= 0 && n < kTextTableSlots) text = page.StarTexts[n];
          break;
        case 'a':
          if (t.count) text = FormatText("%2d", t.programme);
          break;
        case 'd':
          form.PlaceToday(i);
          continue;
        case 'f':
          if (t.count) text = FormatText("%4d", t.count);
          break;
        case 'l':
          if (t.publicPoints) text = FormatText("%6ld", t.publicPoints);
          break;
        case 'm':
          form.PlaceClaimMonth(i);
          continue;
        case 'p':
          if (t.count) text = FormatText("%6ld", t.points);
          break;
        case 't':
          if (t.count) text = FormatText("%4d", t.days);
          break;
        default:
          break;
      }
      form.Place(i, text);
    }
    page.DisplayUnit = kClaimDisplayUnit;
    form.Render();
    // 連続 prints this sheet and the next without asking, as it says on
    // the other forms' questions.
    bool print = continuous;
    if (!print) {
      char question[512];
      std::snprintf(question, sizeof question, kShahoQuestion, sheet);
      const int answer = AskPage(question);
      continuous = page.ContinuousFlag != 0;
      print = answer == IDOK || continuous;
    }
    if (print) (void)form.Print("社保請求書", 0, PrintDialogAt::kFirstPrint);
  }
  form.Done();
}

void TallyBooks::PrintWelfareClaim() {
  PageSheet& page = TallyPage();
  TallyFormPage form(*this);
  if (!form.Load("syahuku.tmp", Continuous::kEnds)) {
    form.Done();
    return;
  }
  const int folded = Classification.foldedInsurer;
  // The keys of the folded insurer's towns are claimed under its own key
  // where the clinic's national insurance is folded (and only when there is
  // a folded insurer to claim under).
  const bool fold = Settings.kokuho / 1000 >= 4 && folded > 0;
  auto keyOf = [&](const TallyRow& row) {
    std::string key = WelfarePayerKey(row.firstPayer);
    if (fold && std::atol(key.c_str()) / 100 == folded / 100) key = std::to_string(folded);
    return key;
  };
  // Lists left from rows read before name no receipts of these rows.
  bool stale = false;
  for (const WelfareList& list : WelfareLists)
    for (int entry : list.entries) stale = stale || entry == 0 || static_cast<size_t>(std::abs(entry)) > ReceiptRows.size();
  if (stale)
    for (WelfareList& list : WelfareLists) list.Clear();
  bool stop = false;
  for (int s = 0; s < kWelfareListCount && !stop; ++s) {
    WelfareList& list = WelfareLists[s];
    for (;;) {
      std::vector<size_t> group;
      std::string key;
      for (size_t e = 0; e < list.entries.size(); ++e) {
        if (list.entries[e] >= 0) continue;
        const std::string k = keyOf(ReceiptRows[static_cast<size_t>(-list.entries[e] - 1)]);
        if (group.empty()) key = k;
        else if (k != key) continue;
        group.push_back(e);
        list.entries[e] = -list.entries[e];
      }
      if (group.empty() || stop) break;
      const std::string firstName = list.payerNames[group[0]];
      for (size_t start = 0; start < group.size() && !stop; start += kWelfareSheetRows) {
        const size_t end = std::min(group.size(), start + kWelfareSheetRows);
        auto receipt = [&](int n) -> const TallyRow* {
          if (n < 0 || static_cast<size_t>(n) >= end - start) return nullptr;
          return &ReceiptRows[static_cast<size_t>(list.entries[group[start + static_cast<size_t>(n)]] - 1)];
        };
        form.NextSheet();
        const std::string sheetKey = keyOf(*receipt(0));
        const bool ownInsurer = std::atol(sheetKey.c_str()) / 100 == folded / 100 && folded > 0;
        int lastReceipt = -1;
        for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
          const FieldDescriptor f = page.FieldTable[i];
          const int n = f.FieldNumber;
          const TallyRow* r = receipt(n);
          std::string text;
          switch (f.FieldCode) {
            case '*':
              if (n >= 0 && n < kTextTableSlots) text = page.StarTexts[n];
              break;
            case 'C':
              text = ownInsurer ? std::string(Classification.titles[0]) : firstName;
              break;
            case 'b': {
              const TallyRow* b = receipt(lastReceipt);
              if (!b) break;
              const int programme = ProgrammeOf(b->firstPayer);
              if (programme != 80 && programme != 81) break;
              if (ReturnsMode) {
                const std::string message = std::string(b->chartNumber) + " " + b->patientName +
                                            " 返戻につき生年月が記入できません。後で書き入れてください。";
                Tell(message);
                break;
              }
              DateYmd birth;
              if (!ReadBirthDate(b->chartNumber, birth)) break;
              char letter = 0;
              const int year = FormEraYear(birth.year, birth.month, birth.day, &letter);
              if (f.FieldX2 > 0) {
                form.Place(i, FormatText("%c%d年%d月生", letter, year, birth.month), kBirthSize);
                continue;
              }
              static const char kEras[] = "mtshr";
              const int code = static_cast<int>(std::strchr(kEras, letter) - kEras) + 1;
              text = FormatText("%d%02d%02d", code, year, birth.month);
              break;
            }
            case 'c':
              text = sheetKey;
              break;
            case 'd':
              form.PlaceToday(i);
              continue;
            case 'l':
              lastReceipt = n;
              if (r) text = FormatText("%5d", r->publicPoints);
              break;
            case 'm':
              form.PlaceClaimMonth(i);
              continue;
            case 'n':
              lastReceipt = n;
              if (r) text = std::string(r->firstPayer) + r->firstRecipient;
              break;
            case 'p':
              lastReceipt = n;
              if (r) text = r->patientName;
              break;
            case 't':
              lastReceipt = n;
              if (r) {
                int month = r->treatmentYearMonth - 8800;
                if (month < 0) month += 10000;
                text = FormatText("%4d%c%2d%6d", month, '2', r->realDays, r->points);
              }
              break;
            case 'w':
              if (n == s) text = "○";
              break;
            default:
              break;
          }
          form.Place(i, text);
        }
        TallyTotals& sums = ShahoRows[kWelfareSheetSums];
        sums = TallyTotals();
        for (size_t e = start; e < end; ++e) {
          const TallyRow& row = ReceiptRows[static_cast<size_t>(list.entries[group[e]] - 1)];
          ++sums.count;
          sums.days += row.realDays;
          sums.points += row.points;
          sums.publicPoints += row.publicPoints;
        }
        for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
          const FieldDescriptor f = page.FieldTable[i];
          std::string text;
          if (f.FieldCode == 'K') text = FormatText("%2d", sums.count);
          else if (f.FieldCode == 'L' && f.FieldNumber == 0) text = FormatText("%6ld", sums.publicPoints);
          else if (f.FieldCode == 'T') text = f.FieldNumber == 0 ? FormatText("%3d", sums.days) : FormatText("%5ld", sums.points);
          form.Place(i, text);
        }
        form.Render();
        stop = !form.AskAndPrint(kWelfareQuestion, "福祉医療費請求書", 0, PrintDialogAt::kFirstPrint);
      }
    }
  }
  form.Done();
}

bool TallyBooks::ReadBirthDate(const char* chartNumber, DateYmd& birth) {
  // The chart's own name: no home-care "*", no "#" of a new chart.
  std::string name;
  for (const char* p = chartNumber; *p; ++p)
    if (*p != '*' && *p != '#') name += *p;
  if (name.empty()) return false;
  const std::string pathName = WorkFolder + name.substr(0, 1) + "\\" + name;
  char typed[256] = {};
  if (pathName.size() >= sizeof typed) return false;
  std::memcpy(typed, pathName.data(), pathName.size());
  InputFile read(BoxOwner(), typed, *chart_, true, true);
  if (!read.ok()) return false;
  TodayInfo today;
  GetToday(today);
  return ParseEraDate(ChartHeader(*chart_).BirthDate(), birth, today.year, 1) > 0;
}
