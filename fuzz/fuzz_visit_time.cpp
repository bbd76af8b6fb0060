// The clinic's consultation hours and the daily record's colour, read from
// any mok.ini, and the day and time a clerk types for a visit, classified
// against those hours and the demo clinic's holidays. The input is the
// mok.ini, a line "--8<--", then what was typed (cut to the answer box).
//
// The hours are times from 0, the colour a colour, the typed numbers stay
// within what their fields take, and the visit gets one of the day types
// and time classes the fees know.
#include "core/reference_tables.h"
#include "core/settings.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/visit_time.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "visit time: %s\n", what);
  std::abort();
}

constexpr std::string_view kSplit = "\n--8<--\n";
// The visit dialog's answer box, its NUL included.
constexpr size_t kAnswerSize = 50;
// The largest number a typed field is read as.
constexpr int kLargestTyped = 99999;

void CheckClass(const VisitClass& c) {
  Check(c.dayType >= 0 && c.dayType <= kDayTypeLateNight, "a day type the fees do not know");
  Check(c.timeClass == 0 || (c.timeClass >= kTimeClassHoliday && c.timeClass <= kTimeClassLateNight),
        "a time class the fees do not know");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  // The holidays of the demo clinic's month table; the hours come from the
  // mok.ini of the current folder, the scratch folder.
  static const bool loaded = [] {
    FuzzClinic::SetFolder(Settings.wpath[0], std::string(MOK_DEMO) + "/");
    if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) std::abort();
    if (::chdir(clinic.folder().c_str()) != 0) std::abort();
    return true;
  }();
  (void)loaded;

  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find(kSplit);
  std::string_view ini = input.substr(0, split);
  std::string_view typed = split == std::string_view::npos ? std::string_view() : input.substr(split + kSplit.size());
  Check(WriteInputFile(clinic.folder() + "mok.ini", ini), "cannot write mok.ini");

  const ConsultationHours hours = LoadConsultationHours();
  for (const auto& day : hours.times)
    for (int t : day) Check(t >= 0, "a time before midnight");

  // The colour as the daily record takes it from the settings, and any text
  // as its value.
  SettingsRecord kept = Settings;
  std::memset(&Settings, 0, sizeof Settings);
  if (LoadIniFile(nullptr)) {
    char value[64];
    if (GetExtraSetting("dwcolor", value, sizeof value)) Check(ParseRgbSetting(value) <= 0xFFFFFF, "not a colour");
  }
  Settings = kept;
  std::string text(ini.substr(0, 200));
  Check(ParseRgbSetting(text.c_str()) <= 0xFFFFFF, "not a colour");

  char answer[kAnswerSize] = "";
  (void)sjis::CopyBounded(answer, sizeof answer, typed);  // the box takes no more
  const VisitTimeEntry entry = ReadVisitTimeText(answer);
  Check(entry.day >= 0 && entry.day <= kLargestTyped && entry.hour >= 0 && entry.hour <= kLargestTyped &&
            entry.minute >= 0 && entry.minute <= kLargestTyped,
        "a typed number outside its field");
  if (!entry.hasDay) Check(entry.day == 0 && entry.hour == 0 && entry.minute == 0, "a time without its day");
  const int day = entry.hasDay ? entry.day : 15;
  for (int weekday = 0; weekday < 7; ++weekday)
    for (int month : {1, 5, 12}) CheckClass(ClassifyVisitTime(hours, weekday, month, day, entry.hour, entry.minute, &TableOfKind('k')));
  return 0;
}
