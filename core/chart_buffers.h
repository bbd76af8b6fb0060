// One patient's chart of one month in memory: five fixed arrays, owned by the
// window or object that opened the chart. Every line is a NUL-terminated text
// inside its slot; slots not in use are blank-filled.
#pragma once

#include <cstring>

constexpr int kHeaderLines = 26;
constexpr int kHeaderWidth = 50;
constexpr int kHeaderFileLines = 24;  // lines 24 and 25 live in memory only
constexpr int kDiseaseCount = 14;
constexpr int kDiseaseWidth = 62;
constexpr int kRecordLineCount = 500;
constexpr int kRecordLineWidth = 76;
constexpr int kPointerCount = 150;
constexpr int kPointerWidth = 7;
constexpr int kRecordTextSize = 3072;

constexpr char kEofByte = 0x1A;

struct ChartBuffers {
  char header[kHeaderLines][kHeaderWidth];
  char diseases[kDiseaseCount][kDiseaseWidth];
  char recordLines[kRecordLineCount][kRecordLineWidth];
  char pointers[kPointerCount][kPointerWidth];
  char recordText[kRecordTextSize];
};

// The record text ends at its first 0x1A (closing marks may follow it); a
// text full to its last byte may have none. Inline: the receipt and claim
// runs ask for it on every chart.

// The record text's 0x1A, or nullptr when it has none.
inline const char* RecordTextEof(const char* text) {
  return static_cast<const char*>(std::memchr(text, kEofByte, kRecordTextSize));
}

// Where the record text ends, looked for from `from` on (0 to kRecordTextSize):
// the offset of its 0x1A, or kRecordTextSize when it has none.
inline int RecordTextEnd(const char* text, int from = 0) {
  const void* eof = std::memchr(text + from, kEofByte, static_cast<std::size_t>(kRecordTextSize - from));
  return eof ? static_cast<int>(static_cast<const char*>(eof) - text) : kRecordTextSize;
}

// The closing marks ("*") that follow a closed chart's 0x1A. The store
// writes the text up to its 0x1A, so whoever stores a closed chart puts
// them back after it.
inline int ClosingMarks(const char* text) {
  int marks = 0;
  for (int at = RecordTextEnd(text) + 1; at < kRecordTextSize && text[at] == '*'; ++at) ++marks;
  return marks;
}
