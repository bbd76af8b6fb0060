// The whole table loader, with const.cst, the month table and both disease
// lists taken from the data (split at each line "--8<--"; the other tables
// are the test fixtures), and the look-ups that read what it derived.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

const char* const kFromData[] = {"const.cst", "month.yak", "diag.ref", "diag.sub"};
constexpr std::string_view kSplit = "\n--8<--\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string work = [] {
    std::error_code ec;
    std::filesystem::copy(MOK_FIXTURES "/tables/basic", clinic.folder(), std::filesystem::copy_options::recursive, ec);
    return clinic.folder();
  }();

  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* file : kFromData) {
    size_t split = rest.find(kSplit);
    std::string_view part = rest.substr(0, split);
    if (!WriteExactFile(work + file, part)) return 0;
    rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + kSplit.size());
  }

  // Every other input loads in claim mode, where the shared slots take codes.
  ElectronicClaimMode = size % 2;
  if (LoadReferenceTables(nullptr, TableList::Read) == kTablesLoaded) {
    ConstCstRevision();
    for (int month = 0; month <= 13; ++month) MonthTableLength(month);
    for (int variant : {0, 1}) {
      ConstPoints("JF", variant);
      ConstPoints("JRP", variant);
      FindTableItem("アスピリン錠100mg/1錠", TableOfKind('p'), variant, 1);
    }
    char header[kHeaderLines][kHeaderWidth] = {};
    WritableChartHeader fields(header);
    // All of them fit their lines.
    (void)fields.Set(HeaderLine::Insured, "本人");
    (void)fields.Set(HeaderLine::BirthDate, "s50 4 1");
    (void)fields.Set(HeaderLine::InsurerNumber, "06130488");
    (void)fields.Set(HeaderLine::Benefit, "7");
    (void)fields.Set(HeaderLine::FirstPayer, "80136012");
    (void)ValidateRegistration(header);  // any result; it must not crash
    PublicExpenseClass("80136012");
    AgeBurdenClass(header, 202406, 0);
  }
  FreeReferenceTables();
  ElectronicClaimMode = 0;
  return 0;
}
