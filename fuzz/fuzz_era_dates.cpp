// Era dates and numbers on any text, as header fields, typed answers and
// record texts hold them: the date reader with and without conversion, the
// era of a converted date, ages, year and month answers, infant classes by
// the demo clinic's month table, the number readers of the record text, and
// the insurer and payer numbers of a registration.
//
// Positions stay inside the text, a converted date is a date, and every
// result is one of the values its callers know.
#include "core/chart_buffers.h"
#include "core/era_date.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "fuzz/fuzz_clinic.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "era dates: %s\n", what);
  std::abort();
}

constexpr unsigned char kGuard = 0xA5;

void CheckConverted(const DateYmd& d) {
  Check(d.year >= 0 && d.year <= 2100 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31,
        "a converted date that is no date");
}

void EraOf(DateYmd date) {
  static const char* const kNames[] = {"明治", "大正", "昭和", "平成", "令和", ""};
  for (size_t nameSize : {size_t(1), size_t(4), size_t(5), size_t(16)}) {
    unsigned char buffer[24];
    std::memset(buffer, kGuard, sizeof buffer);
    DateYmd d = date;
    int number = ToEraYear(d, reinterpret_cast<char*>(buffer), nameSize, false);
    Check(number >= 1 && number <= 5, "an era number that is no era");
    for (size_t i = nameSize; i < sizeof buffer; ++i) Check(buffer[i] == kGuard, "an era name past its buffer");
    bool known = false;
    for (const char* name : kNames) known = known || std::strcmp(reinterpret_cast<char*>(buffer), name) == 0;
    Check(known, "an era name that is none");
    d = date;
    int code = ToEraYear(d, nullptr, 0, true);
    Check(code == number * 2 - 1, "a claim code of another era");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const bool loaded = [] {
    FuzzClinic::SetFolder(Settings.wpath[0], std::string(MOK_DEMO) + "/");
    if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) std::abort();
    SetMonthLengthSource(MonthTableLength);
    return true;
  }();
  (void)loaded;

  // No text the program reads a date or a number from is longer than a
  // record text.
  if (size > static_cast<size_t>(kRecordTextSize)) size = kRecordTextSize;
  // A field of text as the program holds one: up to its NUL.
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  const std::string_view view(reinterpret_cast<const char*>(data), size);

  for (int referenceYear : {1989, 2019, 2024, 2100}) {
    DateYmd date;
    int after = ParseEraDate(view, date, referenceYear, 0);
    Check(after >= -1 && after <= static_cast<int>(text.size()), "read past the text");
    after = ParseEraDate(view, date, referenceYear, 1);
    Check(after >= -1 && after <= static_cast<int>(text.size()), "read past the text");
    if (after >= 0) {
      CheckConverted(date);
      EraOf(date);
    }
    const DateYmd visit{referenceYear, 6, 15};
    int years = YearsSince(view, visit);
    Check(years >= -1 - 2100 && years <= referenceYear, "an age beyond any date");
    int infant = InfantAgeClass(view, visit);
    Check(infant >= 0 && infant <= 3, "an infant class that is none");
  }

  long yearMonth = ParseYearMonth(text.c_str());
  Check(yearMonth == -1 || (yearMonth % 100 >= 1 && yearMonth % 100 <= 12 && yearMonth / 100 >= 1900 &&
                            yearMonth / 100 <= 2100),
        "a year and month that are none");

  // The record text's numbers, from every place a reader may stand: the
  // start of a run of digits or signs.
  for (int at = 0; at < static_cast<int>(text.size()); ++at) {
    if (at > 0 && ((text[at - 1] >= '0' && text[at - 1] <= '9') || text[at - 1] == '-')) continue;
    int position = at;
    (void)ReadNumberAt(text.c_str(), position);
    Check(position >= at && position <= static_cast<int>(text.size()), "a number read past the text");
    size_t p = static_cast<size_t>(at);
    long digits = ReadDigits(view, p);
    Check(p >= static_cast<size_t>(at) && p <= view.size() && digits >= 0 && digits <= kDigitsCap,
          "digits read past the text or the cap");
  }

  // The numbers of a registration.
  InsurerClass insurer = InsurerNumberClass(text.c_str());
  (void)insurer;
  (void)PublicExpenseClass(text.c_str());
  (void)PublicExpenseFlags(text.c_str(), 0);
  int valid = CheckDigitValid(text.c_str());
  Check(valid == 0 || valid == -1, "a check digit neither right nor wrong");
  return 0;
}
