// Charts for tests: stored charts read simply, without the program's reader
// (their header lines and record text, for tests that check the reader and
// the sums against the bytes themselves), and the charts, chart files and
// chart.hed files the tests build.
#pragma once

#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "platform/files.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A chart's header lines as a chart read from its file gives them (every
// line empty), filled line by line; a text too long for its line fails the
// test.
struct HeaderLines {
  char lines[kHeaderLines][kHeaderWidth];
  HeaderLines() { std::memset(lines, 0, sizeof lines); }
  HeaderLines& Set(HeaderLine line, const char* text) {
    if (!WritableChartHeader(lines).Set(line, text)) ADD_FAILURE() << "too long for a header line: " << text;
    return *this;
  }
  std::string Text(HeaderLine line) const { return std::string(ChartHeader(lines).Text(line)); }
};

// Gives the chart file's bytes a public payer of part of the month, law 51:
// header lines 16 and 17, the programme and its recipient.
inline void GiveLaw51Payer(std::string& bytes) {
  size_t at = 0;
  for (int n = 0; n < 16; ++n) at = bytes.find("\r\n", at) + 2;
  const size_t end = bytes.find("\r\n", bytes.find("\r\n", at) + 2);
  bytes.replace(at, end - at, "51136018\r\n1234566");
}

// Splits the bytes of a chart file: the first header lines, and everything
// after the line "!" up to and including its 0x1A. False when the bytes are
// not so formed.
inline bool SplitChartBytes(const std::string& bytes, char (&header)[kHeaderLines][kHeaderWidth],
                            std::string& record) {
  size_t at = 0;
  for (int line = 0; line < kHeaderFileLines; ++line) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return false;
    bytes.copy(header[line], std::min<size_t>(end - at, kHeaderWidth - 1), at);
    at = end + 2;
  }
  // "!" begins a line, or follows "&" directly in a chart without pointers.
  size_t bang = bytes.find("\r\n!", at > 2 ? at - 2 : 0);
  size_t bare = bytes.find("&!", at);
  if (bare != std::string::npos && (bang == std::string::npos || bare < bang)) bang = bare;
  if (bang == std::string::npos) return false;
  bang += bytes[bang] == '&' ? 2 : 3;
  size_t eof = bytes.find('\x1A', bang);
  if (eof == std::string::npos) return false;
  record = bytes.substr(bang, eof - bang + 1);
  return true;
}

// The same for a chart file; false also when it cannot be read.
inline bool SplitChartText(const std::string& path, char (&header)[kHeaderLines][kHeaderWidth],
                           std::string& record) {
  std::string bytes;
  return files::ReadFile(path, bytes) && SplitChartBytes(bytes, header, record);
}

// count lines of the same text, each ended by CR LF.
inline std::string TextLines(int count, const std::string& line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\r\n";
  return out;
}

// The bytes of a small chart file: header line 0 as given, the other header
// lines "line" but for a valid birth date in line 9, the sections as given
// (each a run of lines ended by CR LF), then the record text and its 0x1A.
inline std::string ChartFileText(const std::string& line0, const std::string& recordText,
                                 const std::string& diseases = "", const std::string& recordLines = "",
                                 const std::string& pointers = "") {
  std::string out = line0 + "\r\n";
  for (int i = 1; i < kHeaderFileLines; ++i) out += i == 9 ? "s45 3 12\r\n" : "line\r\n";
  return out + "$" + diseases + "%" + recordLines + "&" + pointers + "!" + recordText + "\x1A";
}

// A chart.hed: the labels of the 27 header lines ("見出し0" ...; line 5 empty,
// as an unused header line's is), then a counter line for each category from
// "a" on ("a\a5"), then its 0x1A. ChartHedLastLine for it is 26 + the number
// of counters.
inline std::string ChartHedText(const std::vector<long>& counters) {
  std::string text;
  for (int i = 0; i < 27; ++i) text += (i == 5 ? std::string() : "見出し" + std::to_string(i)) + "\r\n";
  for (size_t i = 0; i < counters.size(); ++i) {
    const std::string letter(1, static_cast<char>('a' + i));
    text += letter + "\\" + letter + std::to_string(counters[i]) + "\r\n";
  }
  return text + "\x1A";
}

// Copies text into a fixed slot of a chart; a text that does not fit whole
// fails the test (and is cut on a character boundary).
template <size_t N>
void PutText(char (&slot)[N], std::string_view text) {
  if (!sjis::CopyBounded(slot, N, text)) ADD_FAILURE() << text.size() << " bytes do not fit a slot of " << N;
}

// Makes text, then its 0x1A, the record text of a chart.
inline void PutRecordText(ChartBuffers& chart, std::string_view text) {
  if (text.size() >= sizeof chart.recordText) {
    ADD_FAILURE() << "a record text of " << text.size() << " bytes does not fit";
    return;
  }
  std::memcpy(chart.recordText, text.data(), text.size());
  chart.recordText[text.size()] = kEofByte;
}

// A chart in memory as the program clears it (ClearChartBuffers), with its
// name (header line 0) and the patient's name (line 2) when given.
inline std::unique_ptr<ChartBuffers> BlankChart(std::string_view name = "", std::string_view patient = "") {
  auto chart = std::make_unique<ChartBuffers>();
  ClearChartBuffers(*chart);
  WritableChartHeader header(*chart);
  if (!name.empty() && !header.Set(HeaderLine::ChartName, name)) ADD_FAILURE() << "chart name too long: " << name;
  if (!patient.empty() && !header.Set(HeaderLine::PatientName, patient)) ADD_FAILURE() << "name too long: " << patient;
  return chart;
}

// count bytes of noise, the same for the same seed.
inline std::string GarbageBytes(int count, unsigned seed) {
  std::string garbage;
  unsigned state = seed;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    garbage.push_back(static_cast<char>(state >> 16));
  }
  return garbage;
}

// Copies every chart of the work folder's chart folders (a to k) copies
// times over, the copies of "c1" named "c110", "c111" and on, each with its
// own name in its first line: a clinic large enough for the run's threads.
inline void CopyEveryChart(const std::string& workFolder, int copies) {
  for (char letter = 'a'; letter <= 'k'; ++letter) {
    const std::string folder = workFolder + letter + "/";
    std::vector<files::FolderEntry> entries;
    if (!files::ListFolder(folder, entries, /*withSizes=*/false)) continue;  // no folder of that letter
    for (const files::FolderEntry& entry : entries) {
      if (entry.isFolder) continue;
      const std::string& name = entry.name;
      std::string bytes;
      ASSERT_TRUE(files::ReadFile(folder + name, bytes)) << name;
      const std::string own = std::string(1, letter) + "\\" + name;
      ASSERT_EQ(bytes.rfind(own, 0), 0u) << name;
      for (int k = 0; k < copies; ++k) {
        const std::string copy = name + std::to_string(10 + k);
        ASSERT_TRUE(files::ReplaceFile(folder + copy, std::string(1, letter) + "\\" + copy + bytes.substr(own.size())));
      }
    }
  }
}
