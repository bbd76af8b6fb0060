// The disease dialogs' reading and writing on any text, Shift-JIS or not:
// each line read as a free-text line and as a table row, every disease cut
// into records and the buffer rewritten; and any bytes read back as records.
// Nothing is ever written past the 14 records, and a buffer that is written
// reads back as the same records.
#include "entry/disease_entries.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kGuard = 0xA5;

struct Guarded {
  unsigned char before[16];
  DiseaseRecords buffer;
  unsigned char after[16];
};

void CheckGuards(const Guarded& g) {
  for (unsigned char b : g.before)
    if (b != kGuard) __builtin_trap();
  for (unsigned char b : g.after)
    if (b != kGuard) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const DateYmd visit{2024, 6, 12};
  std::vector<DiseasePiece> pieces;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    DiseaseEntry entry;
    if (ReadDiseaseLine(WithSingleByteBlanks(line), visit, entry))
      for (const DiseasePiece& p : DiseasePieces(entry)) pieces.push_back(p);
    DiseaseRowTexts row;
    row.name = line;
    row.start = line.substr(0, 12);
    row.outcome = line.size() % 2 ? "治癒" : "";
    row.end = line.substr(line.size() / 2);
    if (ReadDiseaseRow(row, visit, entry) == RowDateFault::kNone)
      for (const DiseasePiece& p : DiseasePieces(entry)) pieces.push_back(p);
    at = end + 1;
  }

  Guarded g;
  std::memset(&g, kGuard, sizeof g);
  std::memset(g.buffer, ' ', sizeof g.buffer);
  const bool written = WriteDiseasePieces(pieces, g.buffer);
  CheckGuards(g);
  if (written != (pieces.size() <= size_t(kDiseaseCount))) __builtin_trap();

  // Any bytes as records: read back and written again, they keep their names.
  Guarded raw;
  std::memset(&raw, kGuard, sizeof raw);
  std::memset(raw.buffer, ' ', sizeof raw.buffer);
  std::memcpy(raw.buffer, data, size < sizeof raw.buffer ? size : sizeof raw.buffer);
  std::vector<DiseasePiece> read;
  for (int k = 0; k < kDiseaseCount && raw.buffer[k][0] != ' '; ++k) read.push_back(PieceOfRecord(raw.buffer[k], visit));
  if (WriteDiseasePieces(read, raw.buffer)) {
    std::vector<std::string> before, after;
    for (size_t k = 0; k < read.size(); ++k) {
      before.push_back(read[k].name);
      after.push_back(PieceOfRecord(raw.buffer[k], visit).name);
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (before != after) __builtin_trap();
  }
  CheckGuards(raw);
  return 0;
}
