/*
 * Turns the charts of a pack, or the lines of an index file, into entries kept in ascending file
 * id, and turns those entries back into file text. Read or StartWithTelephone has to come first:
 * both go through SetPrefix, and MergePack shortens telephone numbers with the prefix and range
 * set there. MergePack takes the pack record by record through ReadPackRecord and hands each entry
 * to Merge, which keeps the order and the capacity. Nothing here writes a file: a caller takes
 * Text and can ask Changed whether a merge altered anything since the last Read.
 */
#include "admin/search_index.h"

#include "admin/archive_pack_writer.h"
#include "core/chart_buffers.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/sjis.h"

#include <cstdio>

namespace {

constexpr uint64_t kTelephoneCap = 1000000000000000000ULL;  // 19 digits: nothing a person dials

// The value of the digits of text (others skipped), kept below the cap.
uint64_t DigitsOf(std::string_view text) {
  uint64_t value = 0;
  for (char c : text) {
    // Growth stops at 10^17, so the result has at most 18 digits and cannot overflow; further
    // digits are dropped. Leading zeros leave no trace: "03-3123-4567" gives 331234567.
    if (!IsDigit(c) || value >= kTelephoneCap / 10) continue;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// A run of digits at at (moved past it); false when there is none or it
// does not fit.
bool NumberAt(std::string_view text, size_t& at, uint64_t& value, uint64_t cap) {
  size_t start = at;
  value = 0;
  while (at < text.size() && IsDigit(text[at])) {
    value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
    // Checked after every digit, so value is at most the cap before the next multiplication; even
    // with a cap of 10^18 that stays inside 64 bits. On this return value and at hold a partial
    // result that callers must not use.
    if (value > cap) return false;
  }
  return at > start;
}

// The name as the index keeps it: cut at 16 bytes on a character boundary,
// blanks, full-width blanks and control bytes left out.
std::string IndexName(std::string_view line) {
  // The cut comes before the blanks are dropped, so blanks use up part of the 16 bytes and the
  // result may be shorter than that.
  line = line.substr(0, sjis::SafeCutLength(line, kSearchNameBytes));
  std::string name;
  for (size_t i = 0; i < line.size();) {
    size_t n = sjis::CharLength(line, i);
    std::string_view c = line.substr(i, n);
    i += n;
    if (c == "\x81\x40") continue;
    // Blanks separate the index's fields and control bytes end its lines
    // or its text: neither may stand in a name, not even inside a broken
    // double-byte character.
    bool plain = true;
    // The cast matters where char is signed: the bytes of double-byte characters would be negative
    // there and be dropped as control bytes.
    for (char b : c) plain = plain && static_cast<unsigned char>(b) > 0x20 && b != 0x7F;
    if (plain) name.append(c);
  }
  return name;
}

}  // namespace

uint32_t PatientFileId(char letter, long number) {
  // b12 becomes 1 * 4000 + 12 = 4012. A letter outside a to z counts as a, and a negative result
  // becomes 0. The id can be taken apart again only while number is below 4000.
  long id = (letter >= 'a' && letter <= 'z' ? letter - 'a' : 0) * kFileIdsPerLetter + number;
  return static_cast<uint32_t>(id < 0 ? 0 : id);
}

std::string ChartNameOfFileId(uint32_t fileId) {
  char name[24];
  std::snprintf(name, sizeof name, "%c%lu", static_cast<char>('a' + fileId / kFileIdsPerLetter),
                static_cast<unsigned long>(fileId % kFileIdsPerLetter));
  return name;
}

// A number typed without a dash comes back whole. Its range is then usually too small for any
// other number to count as local.
std::string AreaPrefixOf(std::string_view telephone) {
  std::string prefix;
  bool afterDash = false;
  for (char c : telephone) {
    if (c == '-') {
      afterDash = true;
      continue;
    }
    prefix.push_back(afterDash ? '0' : c);
  }
  return prefix;
}

uint64_t LocalRangeOf(uint64_t prefix) {
  if (prefix == 0) return 1;
  // Tries growing powers of ten and steps back from the first that does not divide: 300000000
  // fails at 10^9, so the range is 10^8. Zero is handled above because every power divides it.
  uint64_t range = 10;
  while (prefix % range == 0 && range <= kTelephoneCap) range *= 10;
  return range / 10;
}

uint64_t StoredTelephone(uint64_t telephone, uint64_t prefix, uint64_t range) {
  // The range divides the prefix and so is no larger than it; the remainder is therefore the plain
  // difference. With prefix 300000000, 331234567 is kept as 31234567. The test for 0 also keeps
  // the division valid.
  if (prefix > 0 && telephone > prefix && telephone - prefix < range) return telephone % prefix;
  return telephone;
}

SearchIndexEntry ReadPackRecord(std::string_view pack, size_t start, uint64_t prefix, uint64_t range, size_t& end) {
  size_t etx = pack.find(kPackEntryEnd, start);
  // end always lies beyond start, even for an empty record, which is what lets the loop in
  // MergePack finish.
  end = etx == std::string_view::npos ? pack.size() : etx + 1;
  std::string_view record = pack.substr(start, (etx == std::string_view::npos ? pack.size() : etx) - start);
  std::string_view lines[3];
  // Lines the record does not have stay empty, which gives telephone 0 and an empty name instead
  // of a failure.
  for (size_t at = 0, i = 0; i < 3 && at <= record.size(); ++i) {
    size_t feed = record.find('\n', at);
    std::string_view line = record.substr(at, feed == std::string_view::npos ? std::string_view::npos : feed - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines[i] = line;
    if (feed == std::string_view::npos) break;
    at = feed + 1;
  }

  SearchIndexEntry entry;
  std::string_view line0 = lines[0];
  size_t slash = line0.find('\\');
  size_t at = slash == std::string_view::npos ? 0 : slash + 1;
  char letter = at < line0.size() ? line0[at] : 'a';
  while (at < line0.size() && !IsDigit(line0[at])) ++at;
  uint64_t number = 0;
  // NumberAt may leave a partial value when it fails, so the number is put back to 0. The cap also
  // keeps the cast to a 32-bit long in range.
  if (!NumberAt(line0, at, number, 999999999)) number = 0;
  entry.fileId = PatientFileId(letter, static_cast<long>(number));
  entry.telephone = StoredTelephone(DigitsOf(lines[1]), prefix, range);
  entry.name = IndexName(lines[2]);

  size_t stream = record.find("!?");
  if (stream != std::string_view::npos) {
    // The year starts ten bytes after the start of the marker: its two bytes and eight more are
    // stepped over. "24 5" there gives 2405; a record that ends too early or a month outside 1 to
    // 12 leaves yymm at 0.
    size_t m = stream + 2 + 8;
    uint64_t year = 0, month = 0;
    if (NumberAt(record, m, year, 99) && m < record.size() && record[m] == ' ' && NumberAt(record, ++m, month, 12) &&
        month >= 1)
      entry.yymm = static_cast<uint32_t>(year * 100 + month);
  }
  return entry;
}

bool ParseSearchIndexLine(std::string_view line, SearchIndexEntry& entry) {
  size_t at = 0;
  uint64_t id = 0, yymm = 0;
  // Exactly one blank must separate the fields, since ++at steps over one and NumberAt then needs
  // a digit. The telephone goes straight into entry, so entry may be partly changed when the
  // result is false.
  if (!NumberAt(line, at, entry.telephone, kTelephoneCap) || at >= line.size() || line[at] != ' ') return false;
  if (!NumberAt(line, ++at, id, 0xFFFFFFFFu) || at >= line.size() || line[at] != ' ') return false;
  if (!NumberAt(line, ++at, yymm, 9999)) return false;
  if (at < line.size() && line[at] != ' ') return false;
  entry.fileId = static_cast<uint32_t>(id);
  entry.yymm = static_cast<uint32_t>(yymm);
  entry.name = at < line.size() ? std::string(line.substr(at + 1)) : std::string();
  return entry.name.size() <= kSearchNameBytes && entry.name.find(' ') == std::string::npos;
}

// The entries keep the order of the file; it is not checked here, though Merge relies on ascending
// file ids. After kDamaged the entries before the bad line are still held.
SearchIndex::ReadResult SearchIndex::Read(const std::string& path, std::string& problem) {
  entries_.clear();
  changed_ = false;
  std::string text;
  if (!files::ReadFile(path, text)) {
    SetPrefix("");
    return ReadResult::kMissing;
  }
  text = text.substr(0, text.find(kEofByte));
  int lineNumber = 0;
  for (size_t at = 0; at < text.size();) {
    size_t feed = text.find('\n', at);
    std::string_view line(text.data() + at, (feed == std::string::npos ? text.size() : feed) - at);
    at = feed == std::string::npos ? text.size() : feed + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (++lineNumber == 1) {
      SetPrefix(std::string(line));
      continue;
    }
    SearchIndexEntry entry;
    if (line.empty()) continue;
    // A file with more entries than the capacity is reported as damaged too, at the first line
    // that no longer fits.
    if (!ParseSearchIndexLine(line, entry) || entries_.size() >= kSearchIndexCapacity) {
      problem = path + " ファイルの " + std::to_string(lineNumber) + " 行目に異常があります。";
      return ReadResult::kDamaged;
    }
    entries_.push_back(std::move(entry));
  }
  // A file without any line never reaches the prefix step above, so a prefix from an earlier use
  // is cleared here.
  if (lineNumber == 0) SetPrefix("");
  return ReadResult::kRead;
}

void SearchIndex::StartWithTelephone(std::string_view telephone) {
  SetPrefix(AreaPrefixOf(telephone));
}

// The three prefix fields are set together here and nowhere else, so the number and the range
// always belong to the text.
void SearchIndex::SetPrefix(std::string prefix) {
  areaPrefix_ = std::move(prefix);
  prefix_ = DigitsOf(areaPrefix_);
  range_ = LocalRangeOf(prefix_);
}

bool SearchIndex::Merge(const SearchIndexEntry& entry) {
  size_t insertAt = entries_.size();
  for (size_t i = 0; i < entries_.size(); ++i) {
    SearchIndexEntry& e = entries_[i];
    if (e.telephone == entry.telephone && e.fileId == entry.fileId) {
      // An equal or earlier month changes nothing but still counts as success, so merging the same
      // entry twice is harmless.
      if (e.yymm < entry.yymm) {
        e.name = entry.name;
        e.yymm = entry.yymm;
        changed_ = true;
      }
      return true;
    }
    if (e.fileId > entry.fileId) {
      insertAt = i;
      break;
    }
  }
  // Tested only after the search for an existing entry, so a full index can still raise the month
  // of a chart it holds.
  if (entries_.size() >= kSearchIndexCapacity) return false;
  entries_.insert(entries_.begin() + static_cast<long>(insertAt), entry);
  changed_ = true;
  return true;
}

bool SearchIndex::MergePack(std::string_view pack) {
  for (size_t start = 0; start < pack.size();) {
    size_t end = 0;
    SearchIndexEntry entry = ReadPackRecord(pack, start, prefix_, range_, end);
    // Entries merged before the index filled up stay in it.
    if (!Merge(entry)) return false;
    start = end;
  }
  return true;
}

std::string SearchIndex::Text() const {
  std::string text = areaPrefix_ + "\r\n";
  char line[96];
  for (const SearchIndexEntry& e : entries_) {
    // The month is padded to four digits, so 505 is written as 0505; ParseSearchIndexLine reads it
    // back as 505.
    std::snprintf(line, sizeof line, "%llu %u %04u ", static_cast<unsigned long long>(e.telephone), e.fileId, e.yymm);
    text += line;
    text += e.name;
    text += "\r\n";
  }
  return text;
}

std::string SearchIndexPath(int year) {
  char name[16];
  // The second remainder brings a negative year into 0 to 99 as well: 2024 gives kensak24, -1
  // gives kensak99. No separator is added, so spath must already end with one.
  std::snprintf(name, sizeof name, "kensak%02d", ((year % 100) + 100) % 100);
  return std::string(Settings.spath) + name;
}
