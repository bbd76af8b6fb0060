// A closed month's pack and a yearly search index on arbitrary bytes: the
// pack split into its charts as a second run of the month change reads it,
// each chart's month and its entry for the index, the index merged from it
// and written out, and the bytes read as an index file and searched.
#include "admin/archive_pack_writer.h"
#include "admin/search_index.h"
#include "admin/search_index_lookup.h"
#include "fuzz/fuzz_clinic.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string index = [] {
    std::snprintf(Settings.tel, sizeof Settings.tel, "%s", "03-3123-4567");
    return SearchIndexPath(24);
  }();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::vector<PackedChart> charts;
  if (SplitPack(bytes, charts)) {
    std::string again;
    for (const PackedChart& c : charts) {
      if (c.entry.empty() || c.entry.back() != kPackEntryEnd) __builtin_trap();
      again += c.entry;
      (void)ChartMonthOfBytes(c.entry);
    }
    if (again != bytes) __builtin_trap();
  }
  (void)ChartMonthOfBytes(bytes);
  if (PackEntryOf(bytes).size() > size + 1) __builtin_trap();

  SearchIndex merged;
  merged.StartWithTelephone(Settings.tel);
  (void)merged.MergePack(bytes);
  // What the index writes reads back the same.
  std::string problem;
  if (!WriteInputFile(index, merged.Text())) return 0;
  SearchIndex reread;
  if (reread.Read(index, problem) != SearchIndex::ReadResult::kRead) __builtin_trap();
  if (reread.Text() != merged.Text()) __builtin_trap();

  if (!WriteInputFile(index, std::string(bytes))) return 0;
  SearchIndex read;
  if (read.Read(index, problem) == SearchIndex::ReadResult::kRead && read.Entries().size() > kSearchIndexCapacity)
    __builtin_trap();
  (void)TelephoneOrNameRows(24, 31234567, "");
  (void)TelephoneOrNameRows(24, 0, std::string(bytes.substr(0, 8)));
  return 0;
}
