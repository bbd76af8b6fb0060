/*
 * Works on chart and pack bytes in memory. PlanPacks groups chart indexes by size, and PackEntryOf
 * turns a chart's bytes into an entry ending in 0x03, the mark by which SplitPack divides a pack
 * again. PackEntryOf and ChartMonthOfBytes both let ParseChartFile locate the record text, but a
 * chart that does not parse still gets an entry, while its month is -1.
 */
#include "admin/archive_pack_writer.h"

#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/text_convert.h"

#include <memory>

namespace {

// Up to four digits from at; -1 when there is none or more.
long SmallNumber(std::string_view text, size_t& at) {
  size_t start = at;
  long value = 0;
  while (at < text.size() && IsDigit(text[at])) {
    // A fifth digit makes the number invalid instead of being left for the caller: "1234" gives
    // 1234, "12345" gives -1.
    if (at - start == 4) return -1;
    value = value * 10 + (text[at++] - '0');
  }
  return at == start ? -1 : value;
}

}  // namespace

std::vector<std::vector<size_t>> PlanPacks(const std::vector<PackChart>& charts) {
  std::vector<std::vector<size_t>> packs;
  int64_t room = 0;
  for (size_t i = 0; i < charts.size(); ++i) {
    const int64_t size = charts[i].fileSize;
    // A chart may leave exactly 256 free: one of 32,512 bytes fits an empty pack, and the next
    // chart opens another. A chart of 40,000 takes the room to -7,232, so nothing is added after
    // it.
    if (packs.empty() || room - size < kPackReserve) {
      packs.emplace_back();
      room = kPackRoom;
    }
    packs.back().push_back(i);
    room -= size;
  }
  return packs;
}

std::string PackEntryOf(std::string_view chartBytes) {
  // Where the record text begins: as the chart reader finds it, or, in a
  // file that does not read as a chart, at its first "?".
  size_t textStart = chartBytes.size();
  auto chart = std::make_unique<ChartBuffers>();
  ChartFileOffsets offsets;
  if (ParseChartFile(chartBytes, *chart, &offsets) == ChartSection::None) {
    textStart = offsets.recordText;
  } else if (size_t mark = chartBytes.find('?'); mark != std::string_view::npos) {
    textStart = mark;
  }
  std::string entry;
  entry.reserve(chartBytes.size() + 1);
  for (char c : chartBytes.substr(0, textStart))
    if (c != kEofByte) entry.push_back(c);
  const std::string_view text = chartBytes.substr(textStart);
  entry.append(text.substr(0, text.find(kEofByte)));
  entry.push_back(kPackEntryEnd);
  return entry;
}

long ChartMonthOfBytes(std::string_view chartBytes) {
  auto chart = std::make_unique<ChartBuffers>();
  ChartFileOffsets offsets;
  if (ParseChartFile(chartBytes, *chart, &offsets) != ChartSection::None) return -1;
  std::string_view text = chartBytes.substr(offsets.recordText, offsets.recordTextEnd - offsets.recordText);
  constexpr size_t kFlags = 8;
  if (text.size() < 1 + kFlags || text[0] != '?') return 0;
  size_t at = 1 + kFlags;
  long year = SmallNumber(text, at);
  if (year < 0 || year > 99 || at >= text.size() || text[at] != ' ') return 0;
  ++at;
  long month = SmallNumber(text, at);
  if (month < 1 || month > 12) return 0;
  // Year 29 month 12 becomes 12912 and year 30 month 1 becomes 3001, so the years 30 to 99 sort
  // before 0 to 29.
  return (year < 30 ? year + 100 : year) * 100 + month;
}

bool SplitPack(std::string_view pack, std::vector<PackedChart>& charts) {
  charts.clear();
  for (size_t start = 0; start < pack.size();) {
    size_t end = pack.find(kPackEntryEnd, start);
    if (end == std::string_view::npos) return false;
    std::string_view entry = pack.substr(start, end + 1 - start);
    std::string_view line0 = entry.substr(0, entry.find_first_of("\r\n"));
    PackedChart chart;
    size_t slash = line0.find('\\');
    size_t from = slash == std::string_view::npos ? 0 : slash + 1;
    size_t digit = from;
    while (digit < line0.size() && !IsDigit(line0[digit])) ++digit;
    if (digit >= line0.size()) return false;
    // At most nine digits are taken: 999,999,999 still fits a 32-bit long, so stol cannot
    // overflow.
    size_t stop = digit;
    while (stop < line0.size() && IsDigit(line0[stop]) && stop - digit < 9) ++stop;
    chart.number = std::stol(std::string(line0.substr(digit, stop - digit)));
    chart.name = std::string(line0.substr(from, stop - from));
    chart.entry = std::string(entry);
    charts.push_back(std::move(chart));
    start = end + 1;
  }
  return true;
}
