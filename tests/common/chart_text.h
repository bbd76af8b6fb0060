// A stored chart read simply, without the program's reader: its header lines
// and its record text, for tests that check the reader and the sums against
// the bytes themselves.
#pragma once

#include "core/chart_buffers.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

// Splits a chart file: the first header lines, and everything after the line
// "!" up to and including its 0x1A. False when the file is not so formed.
inline bool SplitChartText(const std::string& path, char (&header)[kHeaderLines][kHeaderWidth],
                           std::string& record) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  for (int line = 0; line < kHeaderFileLines; ++line) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) return false;
    bytes.copy(header[line], std::min<size_t>(end - at, kHeaderWidth - 1), at);
    at = end + 2;
  }
  size_t bang = bytes.find("\r\n!");
  if (bang == std::string::npos) return false;
  size_t eof = bytes.find('\x1A', bang);
  if (eof == std::string::npos) return false;
  record = bytes.substr(bang + 3, eof - bang - 2);
  return true;
}
