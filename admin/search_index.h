// The yearly search index "kensakYY" of the system folder: the clinic's area
// prefix on its first line, then one line per chart and telephone number,
//
//   <telephone> <PatientFileId> <YYMM as four digits> <name without blanks>
//
// in ascending order of file id (entries of one id in the order they came),
// lines ending CR LF. The month change adds each archived month to the index
// of its year; the patient search and the number book read it.
//
// Telephone numbers are kept in 64 bits: an eleven-digit mobile number does
// not fit 32, and the decimal text of every smaller number is the same.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TWindow;

constexpr long kFileIdsPerLetter = 4000;
constexpr size_t kSearchIndexCapacity = 8000;
constexpr size_t kSearchNameBytes = 16;

struct SearchIndexEntry {
  std::string name;  // at most 16 bytes, no blanks
  uint32_t fileId = 0;
  uint32_t yymm = 0;
  uint64_t telephone = 0;
};

// (letter - 'a') * 4000 + number, and back.
uint32_t PatientFileId(char letter, long number);
std::string ChartNameOfFileId(uint32_t fileId);

// The area prefix of the clinic's telephone number: the characters before
// its first dash as they are, each later character but the dashes as "0"
// ("03-3123-4567" -> "0300000000").
std::string AreaPrefixOf(std::string_view telephone);
// The largest power of ten that divides the prefix's number; 1 for a prefix
// of 0, which then has no local range.
uint64_t LocalRangeOf(uint64_t prefix);
// A number of the clinic's own area (prefix < t < prefix + range) is kept as
// its local part; any other number whole.
uint64_t StoredTelephone(uint64_t telephone, uint64_t prefix, uint64_t range);

// The index of one year in memory.
class SearchIndex {
public:
  enum class ReadResult { kRead, kMissing, kDamaged };
  // Reads an index file. A line that does not read as an entry makes the
  // file damaged: problem names the line, and the index must then not be
  // written over.
  ReadResult Read(const std::string& path, std::string& problem);
  // Starts an empty index with the prefix of the clinic's number.
  void StartWithTelephone(std::string_view telephone);

  // Merges one entry: the same chart with the same number raises its month
  // (and takes the name) when the month is later; otherwise the entry goes
  // before the first one of a larger file id. False when the index is full.
  bool Merge(const SearchIndexEntry& entry);
  // Merges every chart of a pack's bytes. False when the index filled up.
  bool MergePack(std::string_view pack);

  // The file's text: the prefix, then every entry.
  std::string Text() const;

  const std::vector<SearchIndexEntry>& Entries() const { return entries_; }
  const std::string& AreaPrefix() const { return areaPrefix_; }
  uint64_t Prefix() const { return prefix_; }
  uint64_t Range() const { return range_; }
  bool Changed() const { return changed_; }

private:
  void SetPrefix(std::string prefix);

  std::string areaPrefix_;
  uint64_t prefix_ = 0;
  uint64_t range_ = 1;
  std::vector<SearchIndexEntry> entries_;
  bool changed_ = false;
};

// The entry of one chart in a pack, read from its first byte: the chart's
// letter and number from its first line, the digits of line 1, line 2 cut
// at 16 bytes without its blanks, and the month of its record text (0 when
// it has none). end gets the position after the chart's 0x03 (or the end).
SearchIndexEntry ReadPackRecord(std::string_view pack, size_t start, uint64_t prefix, uint64_t range, size_t& end);

// One line of an index file as an entry; false when it is not one.
[[nodiscard]] bool ParseSearchIndexLine(std::string_view line, SearchIndexEntry& entry);

// "<system folder>kensakYY".
std::string SearchIndexPath(int year);
