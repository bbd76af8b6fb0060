// Laying out the packs of one letter folder of a closed month: which charts
// go into which pack, and the bytes each chart leaves in its pack. Only
// bytes here; the month change reads, writes and deletes the files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr char kPackEntryEnd = 0x03;
constexpr int64_t kPackRoom = 32768;
constexpr int64_t kPackReserve = 256;

// One chart to be packed: its name (the pack takes the name of its first
// chart), its number, and the bytes it will leave in the pack.
struct PackChart {
  std::string name;
  long number = 0;
  int64_t fileSize = 0;  // what it takes of a pack's room
  std::string entry;     // its bytes up to its end byte, then 0x03
};

// The charts of a letter folder split into packs in the order given: a pack
// takes charts while its room of 32,768 keeps at least 256 free. A chart too
// large for an empty pack gets one of its own, so that it is never left out.
// Each inner list holds indexes into charts.
std::vector<std::vector<size_t>> PlanPacks(const std::vector<PackChart>& charts);

// The bytes of a chart in its pack: the whole chart up to the 0x1A that ends
// its record text (the closing marks after it stay in the work folder's copy
// only), then 0x03. A 0x1A before the record text (a stray byte in a line)
// is left out, so that it neither ends the entry early nor stands in it.
std::string PackEntryOf(std::string_view chartBytes);

// The month of the record text, as year * 100 + month with 100 added to a
// year below 30 (2405 -> 12405, 9912 -> 9912), so that months of both
// centuries compare; 0 when the chart holds no month: no record text, or a
// text without a visit month ("?00000000", a chart already registered for
// the month to come). The text is found where the chart file puts it, never
// at a "?" typed into a header line.
long ChartMonthOfBytes(std::string_view chartBytes);

// The entries of a pack, as the month change wrote it: each chart's bytes up
// to and with its 0x03. False when the pack does not end with a 0x03 (cut
// short) or an entry carries no chart number in its first line.
struct PackedChart {
  long number = 0;
  std::string name;   // from the chart's first line ("k\k12" -> "k12")
  std::string entry;  // with its 0x03
};
[[nodiscard]] bool SplitPack(std::string_view pack, std::vector<PackedChart>& charts);
