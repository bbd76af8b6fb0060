// The plain functions of a chart's opening (chart_opening.h).
#include "core/chart_file.h"
#include "core/disease_record.h"
#include "core/text_convert.h"
#include "platform/sjis.h"
#include "record/chart_opening.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <cstring>

namespace {

using visit_stream::kEndMarker;
// BeginMonthBlock takes a last block of up to this many bytes as still empty and starts no other
// after it.
constexpr int kMonthHeaderLength = 12;
constexpr char kNewBlock[] = "\x04?00000000";
constexpr int kInquiryDiseases = 12;

// The width bounds the scan, so a slot filled to its last byte without a NUL is still copied
// correctly.
void AppendLine(std::string& out, const char* slot, size_t width) {
  out.append(slot, strnlen(slot, width));
  out += "\r\n";
}

}  // namespace

// Everything from the first NUL on is dropped. For "101 f/s" the blank at 3 comes before the slash
// at 5, so the name is "101" and the rest counts one tidy and one inquiry; "101 f" without a slash
// is all name.
PatientSelection ReadPatientSelection(std::string_view text) {
  PatientSelection selection;
  text = text.substr(0, text.find('\0'));
  size_t slash = sjis::FindChar(text, '/');
  if (slash == std::string_view::npos) {
    selection.name = std::string(text);
    return selection;
  }
  size_t end = std::min(slash, sjis::FindChar(text, ' '));
  selection.name = std::string(text.substr(0, end));
  for (char c : text.substr(end)) {
    if (c == 'f') ++selection.tidy;
    if (c == 't') ++selection.cancelCare;
    if (c == 's') ++selection.inquiry;
    if (c == 'l') ++selection.newMonthBlock;
  }
  return selection;
}

void StartNewMonth(ChartBuffers& chart) {
  int used = CountUsedLines(chart.recordLines);
  // The test keeps a full table from being indexed one past its last line.
  if (used < kRecordLineCount) BlankLines(chart.recordLines[used], kRecordLineCount - used, kRecordLineWidth);
  StartEmptyMonth(chart.recordText);
}

int StoredRecordLength(const ChartBuffers& chart) {
  const void* eof = std::memchr(chart.recordText, kEofByte, kRecordTextSize);
  // Without a 0x1A the length falls back to the buffer size less one, which leaves room for the
  // end byte.
  int length = eof ? static_cast<int>(static_cast<const char*>(eof) - chart.recordText) : kRecordTextSize - 1;
  if (length > 0 && chart.recordText[length - 1] == kEndMarker) --length;
  return length;
}

// Expects the length StoredRecordLength gives, with the closing 0x04 left out, so that the new
// block's own 0x04 lands on the old one.
bool BeginMonthBlock(ChartBuffers& chart, int& length) {
  // From the 0x04 that ends the month before ("#G" goes on with the same
  // visit), or from the start.
  const int block = visit_stream::LastMonthBlock(chart.recordText, length);
  const int start = block > 0 ? block - 1 : 0;
  // A block just begun measures 10 bytes from its 0x04, so calling again at once adds no second
  // one.
  if (length - start <= kMonthHeaderLength) return false;
  // At the end of the text, where its end marker stands: a new block written
  // at the first 0x04 would overwrite the visits after a public part.
  if (length + sizeof kNewBlock + 1 > static_cast<size_t>(kRecordTextSize)) return false;
  // The array's size includes its NUL; only 10 bytes are copied, and 0x1A takes the place after
  // them.
  std::memcpy(chart.recordText + length, kNewBlock, sizeof kNewBlock - 1);
  length += static_cast<int>(sizeof kNewBlock - 1);
  chart.recordText[length] = kEofByte;
  return true;
}

void RemoveMonthOnlyDiseases(ChartBuffers& chart) {
  for (int i = 0; i < kDiseaseCount;) {
    if (DiseaseRecord(chart.diseases[i]).IsEnd()) break;
    std::string_view text(chart.diseases[i], strnlen(chart.diseases[i], kDiseaseWidth));
    if (sjis::FindChar(text, '*') == std::string_view::npos) {
      ++i;
      continue;
    }
    // The index stays put after a removal because the next record has moved into this slot and
    // must be tested too. The last slot is then blanked, since the move leaves a second copy of
    // its record there.
    std::memmove(chart.diseases[i], chart.diseases[i + 1], sizeof chart.diseases[0] * (kDiseaseCount - 1 - i));
    BlankLines(chart.diseases[kDiseaseCount - 1], 1, kDiseaseWidth);
  }
}

// Searches backwards so that the latest month block wins. Without a "?" the flags keep what the
// caller put in them, so they need values beforehand. Each byte is judged alone: a non-digit
// becomes "0", and a digit after it still counts.
void ReadMonthlyFlags(const ChartBuffers& chart, int length, char (&flags)[8]) {
  for (int i = length - 1; i >= 0; --i) {
    if (chart.recordText[i] != '?') continue;
    for (int k = 0; k < 8; ++k) {
      char c = i + 1 + k < kRecordTextSize ? chart.recordText[i + 1 + k] : '0';
      flags[k] = c >= '0' && c <= '9' ? c : '0';
    }
    return;
  }
}

std::string InquiryFileText(const ChartBuffers& chart) {
  std::string out;
  for (int i = 0; i < kHeaderFileLines; ++i) AppendLine(out, chart.header[i], kHeaderWidth);
  out += "$\r\n";
  // Stops at the first blank slot or after 12 diseases, whichever comes first.
  for (int i = 0; i < kInquiryDiseases && chart.diseases[i][0] != ' '; ++i)
    AppendLine(out, chart.diseases[i], kDiseaseWidth);
  out += "%\r\n";
  int lines = CountUsedLines(chart.recordLines);
  for (int i = 0; i < lines; ++i) AppendLine(out, chart.recordLines[i], kRecordLineWidth);
  out += "&\r\n";
  for (int i = 0; i < kPointerCount && chart.pointers[i][0] != ' ' && chart.pointers[i][0] != '\0'; ++i)
    AppendLine(out, chart.pointers[i], kPointerWidth);
  return out;
}
