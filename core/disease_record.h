// One disease line of a chart (a 62-byte slot of ChartBuffers::diseases):
//
//   0-39  the name, or as much of it as fits, blank-padded; byte 39 is
//         always a blank; a record that goes on with the name of the record
//         before begins with "="
//   40    kind: "c", "e", "p" or a blank
//   41-49 start: two-digit year, month, day, each left-aligned in 3
//   50    NUL when the disease has no outcome, else
//   50-57 end: two-digit year and month in 3, day in 2
//   58    outcome: "h", "s" or "d"; NUL after it
//
// Records are sorted by start date; the list ends at the first record that
// begins with a blank, or after the 14th.
#pragma once

#include "core/chart_buffers.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// A chart's disease list: 14 records of 62 bytes.
using DiseaseRecords = char[kDiseaseCount][kDiseaseWidth];

class DiseaseRecord {
public:
  static constexpr int kNameWidth = 40;
  static constexpr int kNameText = 38;  // 39 when a double-byte character starts at byte 37
  static constexpr int kKindColumn = 40;
  static constexpr int kStartColumn = 41;
  static constexpr int kEndColumn = 50;
  static constexpr int kOutcomeColumn = 58;

  explicit DiseaseRecord(const char* bytes) : bytes_(bytes) {}

  bool IsEnd() const { return bytes_[0] == ' '; }
  bool IsContinuation() const { return bytes_[0] == '='; }
  // The record's name text without its padding.
  std::string_view Name() const {
    size_t n = ::strnlen(bytes_, kNameWidth);
    while (n > 0 && bytes_[n - 1] == ' ') --n;
    return std::string_view(bytes_, n);
  }
  char Kind() const { return bytes_[kKindColumn]; }
  // The start date as text ("24 6  1  "), for the date parser.
  std::string_view StartText() const {
    return std::string_view(bytes_ + kStartColumn, ::strnlen(bytes_ + kStartColumn, kEndColumn - kStartColumn));
  }
  int StartYear() const { return Field(kStartColumn, 3); }
  int StartMonth() const { return Field(kStartColumn + 3, 3); }
  int StartDay() const { return Field(kStartColumn + 6, 3); }
  bool HasOutcome() const { return bytes_[kEndColumn] != '\0'; }
  int EndYear() const { return HasOutcome() ? Field(kEndColumn, 3) : 0; }
  int EndMonth() const { return HasOutcome() ? Field(kEndColumn + 3, 3) : 0; }
  int EndDay() const { return HasOutcome() ? Field(kEndColumn + 6, 2) : 0; }
  char Outcome() const { return HasOutcome() ? bytes_[kOutcomeColumn] : '\0'; }

  // How many bytes of name fit into one record's name field.
  static size_t NameFit(std::string_view name) {
    size_t n = sjis::SafeCutLength(name, kNameText);
    if (n < name.size() && n == kNameText - 1) n = sjis::SafeCutLength(name, kNameText + 1);
    return n;
  }

  // Writes bytes 0-49 and the NUL at 50 (no outcome). False, record
  // untouched, when the name does not fit whole or a number not its field.
  static bool WriteHead(char (&record)[kDiseaseWidth], std::string_view name, char kind, int year2, int month,
                        int day) {
    if (NameFit(name) < name.size() || year2 < 0 || year2 > 99 || month < 0 || month > 999 || day < 0 ||
        day > 999)
      return false;
    char year[4];
    std::snprintf(year, sizeof year, "%02d", year2);
    char text[kDiseaseWidth];
    std::snprintf(text, sizeof text, "%-40.*s%c%-3s%-3d%-3d", static_cast<int>(name.size()), name.data(), kind,
                  year, month, day);
    std::memcpy(record, text, kEndColumn + 1);
    return true;
  }

  // Writes the end date and outcome in bytes 50-58 and the NUL at 59.
  static bool WriteOutcome(char (&record)[kDiseaseWidth], int year2, int month, int day, char outcome) {
    if (year2 < 0 || year2 > 99 || month < 0 || month > 999 || day < 0 || day > 99) return false;
    char year[4];
    std::snprintf(year, sizeof year, "%02d", year2);
    char text[16];
    std::snprintf(text, sizeof text, "%-3s%-3d%-2d%c", year, month, day, outcome);
    std::memcpy(record + kEndColumn, text, kOutcomeColumn - kEndColumn + 2);
    return true;
  }

  // Old files sometimes carry a wider name field: when the first digit after
  // the name's first blank stands after column 41, the kind and the dates
  // are moved back so that the date starts at column 41.
  static void Realign(char (&record)[kDiseaseWidth]) {
    size_t len = ::strnlen(record, kDiseaseWidth);
    const char* blank = static_cast<const char*>(std::memchr(record, ' ', len));
    if (!blank) return;
    size_t digit = static_cast<size_t>(blank - record);
    while (digit < len && (record[digit] < '0' || record[digit] > '9')) ++digit;
    if (digit >= len || digit <= static_cast<size_t>(kStartColumn)) return;
    size_t from = digit - 1;
    size_t moved = kDiseaseWidth - from;
    std::memmove(record + kKindColumn, record + from, moved);
    std::memset(record + kKindColumn + moved, ' ', kDiseaseWidth - (kKindColumn + moved));
  }

private:
  int Field(int column, int width) const {
    char text[4] = {};
    std::memcpy(text, bytes_ + column, static_cast<size_t>(width));
    return std::atoi(text);
  }

  const char* bytes_;
};
