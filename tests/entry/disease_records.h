// Disease records as the chart holds them, written out byte by byte for the
// tests to compare with.
#pragma once

#include "core/chart_buffers.h"
#include "core/era_date.h"

#include <cstring>
#include <initializer_list>
#include <string>

// A 62-byte record: the name left-aligned in 40, the kind, the start date
// (9 characters: year, month and day each in 3), then either a NUL, or the
// end date and outcome (9 characters) and their NUL; blanks after.
inline std::string RecordBytes(const std::string& name, char kind, const std::string& start,
                               const std::string& endAndOutcome = "") {
  std::string record = name;
  record.resize(40, ' ');
  record += kind;
  record += start + endAndOutcome;
  record += '\0';
  record.resize(kDiseaseWidth, ' ');
  return record;
}

// A date as one comparable number.
inline long DateKey(const DateYmd& d) { return long(d.year) * 10000 + d.month * 100 + d.day; }

// Puts records into a disease buffer from its first record; the rest blank.
inline void PutRecords(char (&buffer)[kDiseaseCount][kDiseaseWidth], std::initializer_list<std::string> records) {
  std::memset(buffer, ' ', sizeof buffer);
  int i = 0;
  for (const std::string& r : records) std::memcpy(buffer[i++], r.data(), kDiseaseWidth);
}

// The whole buffer as bytes.
inline std::string BufferBytes(const char (&buffer)[kDiseaseCount][kDiseaseWidth]) {
  return std::string(&buffer[0][0], sizeof buffer);
}
