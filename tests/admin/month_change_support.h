// A clinic for the month change's tests: a system folder with the own work
// folder below it, and charts of a chosen size and month.
#pragma once

#include "admin/archive_pack_writer.h"
#include "admin/month_change.h"
#include "core/archive_pack.h"
#include "core/chart_hed.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <string>

// A chart file of exactly size bytes (filled with record lines) whose record
// text is "?00000000" followed by month ("24 5") and one visit; an empty
// month gives a chart registered for the month to come. patient goes into
// header line 2 and telephone into line 1 when given.
inline std::string SizedChart(const std::string& place, const std::string& month, size_t size,
                              const std::string& telephone = "line", const std::string& patient = "line") {
  const std::string text = month.empty() ? "?00000000" : "?00000000" + month + "!3 9 0 #r0:100";
  auto build = [&](const std::string& lines) {
    std::string out = place + "\r\n" + telephone + "\r\n" + patient + "\r\n";
    for (int i = 3; i < kHeaderFileLines; ++i) out += i == 9 ? "s45 3 12\r\n" : "line\r\n";
    return out + "$%" + lines + "&!" + text + "\x1A";
  };
  std::string lines;
  size_t base = build("").size();
  if (size > base) {
    size_t extra = size - base;
    while (extra > 0) {
      size_t n = std::min<size_t>(77, extra);
      if (extra - n > 0 && extra - n < 3) n -= 3;
      lines += std::string(n - 2, 'x') + "\r\n";
      extra -= n;
    }
  }
  return build(lines);
}

class ClinicFolders {
public:
  ClinicFolders() {
    ChartHedLastLine = kChartHedFirstCounterLine - 1 + 11;  // categories a to k
    (void)settings.SetSystemFolder(root.folder());
    (void)settings.SetWorkFolder(0, root.folder() + "work/");
    std::snprintf(Settings.tel, sizeof Settings.tel, "%s", "03-3123-4567");
  }
  std::string System() const { return root.folder(); }
  std::string Work() const { return root.folder() + "work/"; }
  // Puts a file below the work folder ("k/k1").
  void Put(const std::string& relative, const std::string& bytes) const {
    ASSERT_TRUE(WriteExactFile(Work() + relative, bytes)) << relative;
  }

  TempFolder root;
  ScopedSettings settings;
};

// A chart a test put in the work folder ("k/k1"): its category letter, its
// number and its bytes.
struct ChartOnDisk {
  char letter = 0;
  long number = 0;
  std::string bytes;
};

// Whether the chart is whole in the work folder or, gone from it, in the
// pack of May 2024's archive that the reader chooses for it.
inline bool KeptInWorkOrPack(const ClinicFolders& clinic, const std::string& relative, const ChartOnDisk& chart) {
  std::string now;
  if (files::ReadFile(clinic.Work() + relative, now)) return now == chart.bytes;
  ArchivePlace place;
  place.folder = clinic.System() + "2405\\" + chart.letter;
  place.number = chart.number;
  std::string packPath, pack;
  if (!ChoosePack(place, false, packPath) || !files::ReadFile(packPath, pack)) return false;
  size_t at = FindChartInPack(pack, chart.number);
  const std::string entry = PackEntryOf(chart.bytes);
  return at != std::string::npos && pack.compare(at, entry.size(), entry) == 0;
}

// Closes the month yymm as the month change's command does, without its
// questions.
inline bool Archive(int yymm) {
  MonthChange change(nullptr);
  change.ClosedMonth = yymm;
  return change.ArchiveMonth();
}

