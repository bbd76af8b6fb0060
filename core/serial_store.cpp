#include "core/serial_store.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/chart_store.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"

#include <cstring>
#include <memory>

namespace {

constexpr size_t kClosingPrefix = 5;  // "xsime"
constexpr size_t kMaxChartDigits = 4;  // chart numbers are below 4,000

ReceivedStore NotOpened(std::string_view what) {
  ReceivedStore r;
  r.listText = std::string(what) + " ファイルは開けません。";
  return r;
}

ReceivedStore NumberTaken(std::string_view place) {
  ReceivedStore r;
  r.listText = std::string(place) + "番号重複";
  return r;
}

ReceivedStore StoreClosingMark(std::string_view data) {
  std::string_view place = data.size() > kClosingPrefix ? data.substr(kClosingPrefix) : std::string_view();
  place = place.substr(0, place.find('\r'));
  if (!IsReceivedPlace(place)) return NotOpened(place);
  std::string path = std::string(Settings.wpath[0]) + std::string(place);
  // Only a chart that is there is marked: an append would otherwise leave a
  // one-byte file that every later read takes for a broken chart.
  if (!AppendClosingMark(nullptr, path, StoreMessages::kQuiet)) return NotOpened(path);
  ReceivedStore r;
  r.stored = true;
  r.listText = std::string(place) + "〆";
  return r;
}

ReceivedStore StoreChartBytes(std::string_view data) {
  size_t lineEnd = data.find('\r');
  std::string_view line0 = data.substr(0, lineEnd);
  std::string_view place = line0.substr(0, line0.find_first_of("(#"));
  bool isNew = line0.find('#') != std::string_view::npos;
  if (!IsReceivedPlace(place)) return NotOpened(place);

  // The file: the data without the "#" of its first line; a sender that
  // stopped at the file's end mark left it out, so it is put back.
  std::string bytes;
  bytes.reserve(data.size() + 1);
  for (size_t i = 0; i < data.size(); ++i)
    if (!(i < line0.size() && data[i] == '#')) bytes.push_back(data[i]);
  if (bytes.find(kEofByte) == std::string::npos) bytes.push_back(kEofByte);

  // A chart that does not read back would replace a good one with garbage.
  auto chart = std::make_unique<ChartBuffers>();
  if (ParseChartFile(bytes, *chart) != ChartSection::None) return NotOpened(place);

  std::string path = std::string(Settings.wpath[0]) + std::string(place);
  switch (WriteOwnChartFile(place, bytes, isNew ? ChartAge::kNew : ChartAge::kExisting)) {
    case OwnChartWrite::kWritten: break;
    // A new chart never replaces a chart that holds its number here; the
    // list says so, since the sender cannot tell it from its answer alone.
    case OwnChartWrite::kTaken: return NumberTaken(place);
    case OwnChartWrite::kFailed: return NotOpened(path);
  }
  if (isNew) {
    // The counter reads the chart name only.
    char header[1][kHeaderWidth] = {};
    std::string_view number = line0.substr(0, std::min(line0.size(), static_cast<size_t>(kHeaderWidth - 1)));
    (void)WritableChartHeader(header).Set(HeaderLine::ChartName, number);  // cut to fit above
    // Without its counter the chart's number would be handed out again here,
    // so the chart is taken back when the counter cannot be raised.
    if (BumpChartCounter(header, ChartHedMessages::kQuiet) < 0) {
      (void)files::DeleteFile(path);
      return NotOpened(place);
    }
  }
  ReceivedStore r;
  r.stored = true;
  r.listText = std::string(place) + (isNew ? "新" : "");
  return r;
}

}  // namespace

bool IsReceivedPlace(std::string_view place) {
  if (place.size() < 4 || place.size() > 3 + kMaxChartDigits) return false;
  char letter = place[0];
  if (letter < 'a' || letter > 'z' || place[1] != '\\' || place[2] != letter) return false;
  if (kChartHedFirstCounterLine + (letter - 'a') > ChartHedLastLine) return false;
  for (char c : place.substr(3))
    if (c < '0' || c > '9') return false;
  return true;
}

ReceivedStore StoreReceivedFrame(std::string_view data) {
  if (!data.empty() && data[0] == 'x') return StoreClosingMark(data);
  return StoreChartBytes(data);
}
