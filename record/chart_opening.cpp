#include "record/chart_opening.h"

#include "core/chart_file.h"
#include "core/disease_record.h"
#include "core/text_convert.h"
#include "platform/sjis.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <cstdio>
#include <cstring>

namespace {

using visit_stream::kEndMarker;
constexpr int kMonthHeaderLength = 12;
constexpr char kNewBlock[] = "\x04?00000000";
constexpr int kInquiryDiseases = 12;

void AppendLine(std::string& out, const char* slot, size_t width) {
  out.append(slot, strnlen(slot, width));
  out += "\r\n";
}

}  // namespace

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

std::string DamagedChartMessage(const std::string& file, const char* section, size_t byte, int line,
                                const char* what) {
  char where[96];
  std::snprintf(where, sizeof where, "\n%zu バイト目 (%d 行目)", byte, line);
  std::string text = file + " ファイルの " + section + " に文法上の誤りがあります。" + where;
  if (what) text += std::string(": ") + what;
  return text + "\nファイルを直すまでこのカルテには記録できません。";
}

std::string RecordTextDamage(const ChartBuffers& chart, const RecordTextPlace& place) {
  const char* text = chart.recordText;
  const char* eof = RecordTextEof(text);
  if (!eof) return DamagedChartMessage(place.file, ChartSectionName(ChartSection::RecordText), place.byte, place.line,
                                       visit_stream::StreamErrorText(visit_stream::StreamError::NoEofByte));
  const size_t length = static_cast<size_t>(eof - text);
  auto message = [&](size_t at, visit_stream::StreamError error) {
    return DamagedChartMessage(place.file, ChartSectionName(ChartSection::RecordText), place.byte + at, place.line,
                               visit_stream::StreamErrorText(error));
  };
  // A 0x04 ends the text, or goes on with a further month block ("?") or
  // with the rest of a public-expense visit ("#G"); anywhere else it hides
  // what follows from every reader that stops at it.
  for (size_t i = 0; i + 1 < length; ++i) {
    if (text[i] != kEndMarker) continue;
    if (text[i + 1] == '?' || (i + 2 < length && text[i + 1] == '#' && text[i + 2] == 'G')) continue;
    return message(i, visit_stream::StreamError::StrayEndMarker);
  }
  // The text of a month that has a visit ends with its closing block and the
  // 0x04: a text that stops before them was cut, and the next visit would be
  // written into the cut one.
  const int lastVisit = [&] {
    for (size_t i = length; i > 0; --i) {
      if (text[i - 1] == '!') return static_cast<int>(i - 1);
      if (text[i - 1] == kEndMarker && i < length && text[i] == '?') return -1;  // a later month block without visits
    }
    return -1;
  }();
  if (lastVisit >= 0) {
    if (text[length - 1] != kEndMarker) return message(length, visit_stream::StreamError::NoEndMarker);
    if (!std::memchr(text + lastVisit, '?', length - static_cast<size_t>(lastVisit)))
      return message(length, visit_stream::StreamError::NoClosingBlock);
  }
  // The grammar reader stops at the first fault; one at the text's end is a
  // cut, one at a 0x04 a stray end. A malformed visit inside the month loses
  // nothing when the next visit is stored after it (it cannot be edited).
  visit_stream::VisitRecord record;
  const visit_stream::StreamResult read = visit_stream::ReadVisitRecord(text, kRecordTextSize, record);
  if (!read.ok() && length > 0 && (read.offset >= length || text[read.offset] == kEndMarker))
    return message(read.offset, read.error);
  return std::string();
}

void StartNewMonth(ChartBuffers& chart) {
  int used = CountUsedLines(chart.recordLines);
  if (used < kRecordLineCount) BlankLines(chart.recordLines[used], kRecordLineCount - used, kRecordLineWidth);
  StartEmptyMonth(chart.recordText);
}

int StoredRecordLength(const ChartBuffers& chart) {
  const char* eof = RecordTextEof(chart.recordText);
  int length = eof ? static_cast<int>(eof - chart.recordText) : kRecordTextSize - 1;
  if (length > 0 && chart.recordText[length - 1] == kEndMarker) --length;
  return length;
}

bool BeginMonthBlock(ChartBuffers& chart, int& length) {
  // From the 0x04 that ends the month before ("#G" goes on with the same
  // visit), or from the start.
  const int block = visit_stream::LastMonthBlock(chart.recordText, length);
  const int start = block > 0 ? block - 1 : 0;
  if (length - start <= kMonthHeaderLength) return false;
  // At the end of the text, where its end marker stands: a new block written
  // at the first 0x04 would overwrite the visits after a public part.
  if (length + sizeof kNewBlock + 1 > static_cast<size_t>(kRecordTextSize)) return false;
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
    std::memmove(chart.diseases[i], chart.diseases[i + 1], sizeof chart.diseases[0] * (kDiseaseCount - 1 - i));
    BlankLines(chart.diseases[kDiseaseCount - 1], 1, kDiseaseWidth);
  }
}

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
