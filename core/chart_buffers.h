// One patient's chart of one month in memory: five fixed arrays, owned by the
// window or object that opened the chart. Every line is a NUL-terminated text
// inside its slot; slots not in use are blank-filled.
#pragma once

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
