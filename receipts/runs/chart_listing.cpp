#include "receipts/runs/chart_listing.h"

#include "core/chart_buffers.h"
#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/folder_services.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/runs/run_text.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

int FolderCount() {
  const int count = ChartHedLastLine - (kChartHedFirstCounterLine - 1);
  return std::clamp(count, 0, 26);
}

}  // namespace

// The place of a chart below the own work folder ("k\\k1"), as the run's
// boxes and lists name it.
std::string PlaceOf(const std::string& path) {
  const size_t own = std::strlen(Settings.wpath[0]);
  return path.compare(0, own, Settings.wpath[0]) == 0 ? path.substr(own) : path;
}

void SplitThirdPayer(ChartBuffers& chart) {
  WritableChartHeader header(chart);
  auto split = [&header](HeaderLine from, HeaderLine to) {
    const std::string text(header.Text(from));
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return;
    const std::string rest = TrimBlanks(std::string_view(text).substr(blank));
    (void)header.Set(from, std::string_view(text).substr(0, blank));
    if (!rest.empty()) (void)header.Set(to, rest);
  };
  split(HeaderLine::SecondPayer, HeaderLine::ThirdPayer);
  split(HeaderLine::SecondRecipient, HeaderLine::ThirdRecipient);
}

int MonthFolderCount() { return FolderCount(); }

std::vector<ListedChart> ListChartFiles(char letter, bool showMessages) {
  std::vector<ListedChart> list;
  const std::string folder = std::string(Settings.wpath[0]) + letter;
  // Every chart of the folder, however many: a chart left off the list
  // would be missing from the month's claim without a word.
  std::vector<files::FolderEntry> entries;
  // The folder's entries with their row numbers, worked out once for the sort.
  std::vector<std::pair<long, const files::FolderEntry*>> found;
  // Each chart is read below: the listing need not look up its size.
  if (files::ListFolder(folder, entries, /*withSizes=*/false)) {
    for (const files::FolderEntry& e : entries) {
      if (e.isFolder || e.isHidden || e.name.empty()) continue;
      found.emplace_back(FolderRowNumber(e.name.c_str()), &e);
    }
  }
  if (found.empty()) return list;
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const files::FolderEntry*> charts;
  std::vector<files::FileRead> reads;
  for (const auto& [row, e] : found) {
    if (std::strchr(e->name.c_str(), '.')) continue;
    charts.push_back(e);
    reads.emplace_back().path = folder + "\\" + e->name;
  }
  files::ReadFiles(reads);
  list.reserve(charts.size());
  for (size_t i = 0; i < charts.size(); ++i) {
    const files::FolderEntry* e = charts[i];
    ListedChart entry;
    entry.path = std::move(reads[i].path);
    entry.bytes = std::move(reads[i].bytes);
    entry.stamp = reads[i].stamp;
    entry.read = reads[i].ok;
    // A name too long for a folder row (name, size and their NULs) is not
    // a chart's.
    const size_t sizeDigits = std::to_string(static_cast<long long>(entry.read ? entry.stamp.size : 0)).size();
    if (e->name.size() + 1 + sizeDigits + 1 > static_cast<size_t>(kFolderRowWidth)) continue;
    // Only the header's numbers decide the order, taken from the file's
    // first lines without parsing the whole chart. The bytes are kept: the run reads the chart from them while the file
    // stays as it was.
    if (entry.read) {
      std::vector<std::string_view> lines;
      std::string_view rest(entry.bytes);
      while (lines.size() < kHeaderFileLines && !rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      }
      auto number = [&lines](HeaderLine line, size_t width = std::string_view::npos) {
        const size_t at = static_cast<size_t>(line);
        return at < lines.size() ? LeadingNumber(lines[at].substr(0, width)) : 0L;
      };
      if (letter == LabourAccidentCategoryLetter) {
        entry.key = number(HeaderLine::LabourInsuranceNumber, 8);
        entry.tieBreak = number(HeaderLine::InsurerName);
      } else {
        entry.key = number(HeaderLine::InsurerNumber);
        if (entry.key == 0) entry.key = number(HeaderLine::FirstPayer);
      }
    } else if (showMessages) {
      const std::string message = entry.path + " ファイルが開けません。";
      MessageBox(nullptr, message.c_str(), ApplicationBoxCaption(), MB_OK);
    }
    list.push_back(std::move(entry));
  }
  // By key; among equal keys the charts with a tie-break number come first,
  // smaller numbers before larger, then in the folder's own order.
  std::stable_sort(list.begin(), list.end(), [](const ListedChart& a, const ListedChart& b) {
    if (a.key != b.key) return a.key < b.key;
    const long ta = a.tieBreak > 0 ? a.tieBreak : LONG_MAX;
    const long tb = b.tieBreak > 0 ? b.tieBreak : LONG_MAX;
    return ta < tb;
  });
  return list;
}
