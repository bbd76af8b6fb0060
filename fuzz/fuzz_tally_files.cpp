// The tally window's readers on arbitrary bytes, read both as a tally file
// and as bunrui.f: every field stays inside its buffer, texts hold no blank,
// a faulty line is named by its place, and every row read writes back into
// a line that reads again as the same row.
#include "receipts/tallies/tally_file_read.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <size_t N>
void CheckText(const char (&text)[N]) {
  const void* end = std::memchr(text, '\0', N);
  if (!end) __builtin_trap();
  if (std::memchr(text, ' ', static_cast<const char*>(end) - text)) __builtin_trap();
}

bool SameRow(const TallyRow& a, const TallyRow& b) {
  return std::strcmp(a.chartNumber, b.chartNumber) == 0 && std::strcmp(a.patientName, b.patientName) == 0 &&
         a.categoryDigit == b.categoryDigit && std::strcmp(a.insurerName, b.insurerName) == 0 &&
         a.insurerNumber == b.insurerNumber && a.benefitDigit == b.benefitDigit &&
         a.treatmentYearMonth == b.treatmentYearMonth && a.realDays == b.realDays && a.points == b.points &&
         std::strcmp(a.firstPayer, b.firstPayer) == 0 && std::strcmp(a.firstRecipient, b.firstRecipient) == 0 &&
         a.publicPoints == b.publicPoints && std::strcmp(a.secondPayer, b.secondPayer) == 0 &&
         std::strcmp(a.secondRecipient, b.secondRecipient) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  ClassificationFile classes;
  ReadClassificationText(text, classes);
  for (const auto& title : classes.titles)
    if (!std::memchr(title, '\0', sizeof title)) __builtin_trap();

  std::vector<TallyRow> rows;
  const TallyFolding folding{classes.foldedInsurerNumber, size % 2 ? 27 : 13, 4000};
  RecipientLookup lookup = [](const char* chart, char* recipient, size_t capacity) {
    if (!chart || capacity < 8) __builtin_trap();
    std::memcpy(recipient, "1234566", 8);
    return true;
  };
  const TallyReadResult result = ReadTallyText(text, folding, lookup, rows);
  if (result.fault && result.faultLine < 1) __builtin_trap();
  if (rows.size() > size / 99) __builtin_trap();
  for (const TallyRow& row : rows) {
    CheckText(row.chartNumber);
    CheckText(row.patientName);
    CheckText(row.insurerName);
    CheckText(row.firstPayer);
    CheckText(row.firstRecipient);
    CheckText(row.secondPayer);
    CheckText(row.secondRecipient);
    if (row.categoryDigit < 0 || row.categoryDigit > 9) __builtin_trap();
    if (row.benefitDigit >= 1 && row.benefitDigit <= 6) __builtin_trap();
    const std::string line = FormatTallyLine(row);
    if (line.empty()) continue;
    TallyRow back;
    if (line.size() != 99 || !ParseTallyLine(line, back) || !SameRow(row, back)) __builtin_trap();
  }
  return 0;
}
