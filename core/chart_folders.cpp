#include "core/chart_folders.h"

#include "core/chart_hed.h"
#include "core/chart_place.h"
#include "core/settings.h"

#include <cerrno>

namespace {

// The path of a chart in a folder, its category folder created when missing
// (a failure shows when the chart itself cannot be written).
std::string ChartPathIn(const char* folder, std::string_view place) {
  std::string categoryFolder = std::string(folder) + place[0];
  if (!files::FolderExists(categoryFolder)) (void)files::MakeFolder(categoryFolder);
  return std::string(folder) + std::string(place);
}

}  // namespace

void LogInMokFil(const char* mirror, std::string_view entry) {
  std::string line(entry);
  line += "\r\n";
  // A lost log line only hides the entry from the other PC's list; the data
  // itself is stored, so a failed append is not reported.
  (void)files::AppendToFile(std::string(mirror) + "mok.fil", line);
}

bool WriteChartInto(const char* folder, std::string_view place, std::string_view fileText) {
  return files::ReplaceFile(ChartPathIn(folder, place), fileText);
}

files::CreateResult CreateChartIn(const char* folder, std::string_view place, std::string_view fileText) {
  return files::CreateNewFile(ChartPathIn(folder, place), fileText);
}

std::vector<MirrorCopyResult> LevelMirrorCopies(std::string_view place, const std::string& ownFile, bool newChart,
                                                const std::function<bool(const std::string&)>& leftBehind) {
  std::vector<MirrorCopyResult> results;
  if (!IsChartPlace(place)) return results;
  // Written only where a store would write now: a mirror whose counters
  // are ours.
  ChartCounters ours;
  (void)ReadChartCounters(Settings.wpath[0], ours, ChartHedMessages::kQuiet);
  const std::string logEntry = std::string(place) + (newChart ? "新" : "");
  for (int i = 1, n = WorkFolderCount(); i < n; ++i) {
    const char* mirror = Settings.wpath[i];
    const std::string path = std::string(mirror) + std::string(place);
    std::string theirs;
    const bool there = files::ReadFile(path, theirs);
    if (there && theirs == ownFile) continue;
    const bool missing = !there && files::LastError() == ENOENT;
    ChartCounters counters;
    MirrorCopy result = MirrorCopy::kWritten;
    if (!ReadChartCounters(mirror, counters, ChartHedMessages::kQuiet)) {
      result = MirrorCopy::kUnreachable;
    } else if (!SameCounters(counters, ours)) {
      result = MirrorCopy::kOutOfStep;
    } else if (missing) {
      // Never over a chart another PC created under the number meanwhile.
      switch (CreateChartIn(mirror, place, ownFile)) {
        case files::CreateResult::kCreated: break;
        case files::CreateResult::kExists: result = MirrorCopy::kDiffers; break;
        case files::CreateResult::kFailed: result = MirrorCopy::kNotWritten; break;
      }
    } else if (!there) {
      result = MirrorCopy::kNotWritten;
    } else if (!leftBehind(theirs)) {
      result = MirrorCopy::kDiffers;
    } else if (!WriteChartInto(mirror, place, ownFile)) {
      result = MirrorCopy::kNotWritten;
    }
    if (result == MirrorCopy::kWritten) LogInMokFil(mirror, logEntry);
    results.push_back({mirror, result});
  }
  return results;
}
