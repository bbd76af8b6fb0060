#include "core/chart_file.h"

#include "core/disease_record.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <cstring>

namespace {

constexpr char kEndOfPackEntry = 0x03;

bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// The index of the first line that begins with two blanks, or count.
int CountUsed(const char* lines, int count, int width) {
  for (int i = 0; i < count; ++i) {
    const char* line = lines + static_cast<size_t>(i) * static_cast<size_t>(width);
    if (line[0] == ' ' && line[1] == ' ') return i;
  }
  return count;
}

void AppendLine(std::string& out, const char* line, int width) {
  size_t n = ::strnlen(line, static_cast<size_t>(width));
  if (n == static_cast<size_t>(width)) n = sjis::SafeCutLength(std::string_view(line, n), n - 1);
  out.append(line, n);
  out.append("\r\n");
}

void AppendLines(std::string& out, const char* lines, int from, int to, int width) {
  for (int i = from; i < to; ++i) AppendLine(out, lines + static_cast<size_t>(i) * static_cast<size_t>(width), width);
}

// The first line of the end block: the block is the run of lines at the end
// of the array, back from a last line that begins with "*", up to a line
// that begins with a blank. kRecordLineCount when there is none.
int EndBlockStart(const char (&lines)[kRecordLineCount][kRecordLineWidth]) {
  if (lines[kRecordLineCount - 1][0] != '*') return kRecordLineCount;
  int first = kRecordLineCount - 1;
  while (first > 0 && lines[first - 1][0] != ' ') --first;
  return first;
}

enum class SectionEnd { Marker, EndOfData, Damaged };

// Knowing a line is at most a slot wide, the compiler copies it with a
// string instruction whose start-up cost dwarfs a short line; the library's
// copy is several times faster here.
[[gnu::noinline]] void CopyLine(char* to, const char* from, size_t n) { std::memcpy(to, from, n); }

// Whether the marker stands in text as a character of its own: the second
// byte of a double-byte character ("@" can be one) is text.
bool HoldsMarker(const char* text, size_t len, char marker) {
  const char* hit = static_cast<const char*>(std::memchr(text, marker, len));
  if (!hit) return false;
  if (!IsTrailByte(static_cast<unsigned char>(marker))) return true;
  for (size_t i = 0; i < len; ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (sjis::IsLeadByte(b) && i + 1 < len && IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
      ++i;
      continue;
    }
    if (text[i] == marker) return true;
  }
  return false;
}

// Reads lines of one section into count slots of width bytes from data[pos]
// on, up to the marker at the start of a line. CR LF (or a bare LF) ends a
// line and a NUL takes the line end's place. The second byte of a
// double-byte character is never taken for a marker.
class SectionReader {
public:
  SectionReader(std::string_view data, size_t& pos) : data_(data), pos_(pos) {}

  SectionEnd Read(char* slots, int count, int width, char marker) {
    const char* data = data_.data();
    const size_t size = data_.size();
    int line = 0;
    lines_ = 0;
    filled_ = 0;
    for (;;) {
      if (pos_ >= size || data[pos_] == kEndOfPackEntry) {
        lines_ = line;
        return SectionEnd::EndOfData;
      }
      if (data[pos_] == marker) {
        ++pos_;
        lines_ = line;
        return SectionEnd::Marker;
      }
      if (line == count) return SectionEnd::Damaged;  // more lines than the section holds
      char* slot = slots + static_cast<size_t>(line) * static_cast<size_t>(width);

      // The line runs to its LF, a 0x03 or the end of the data; no line
      // longer than its slot is looked at further than that.
      const char* text = data + pos_;
      const size_t avail = size - pos_;
      const size_t scan = avail < static_cast<size_t>(width) + 1 ? avail : static_cast<size_t>(width) + 1;
      const char* lf = static_cast<const char*>(std::memchr(text, '\n', scan));
      size_t len = lf ? static_cast<size_t>(lf - text) : scan;
      const char* etx = static_cast<const char*>(std::memchr(text, kEndOfPackEntry, len));
      if (etx) len = static_cast<size_t>(etx - text);
      if (HoldsMarker(text, len, marker)) return SectionEnd::Damaged;

      if (etx || !lf) {
        if (!etx && len < avail) return SectionEnd::Damaged;  // a line longer than its slot
        if (len > static_cast<size_t>(width)) return SectionEnd::Damaged;
        CopyLine(slot, text, len);
        pos_ += len;
        lines_ = line;
        filled_ = static_cast<int>(len);
        return SectionEnd::EndOfData;
      }
      // CR LF or a bare LF: a NUL takes the line end's place.
      size_t textLength = (len > 0 && text[len - 1] == '\r') ? len - 1 : len;
      if (textLength + 1 > static_cast<size_t>(width)) return SectionEnd::Damaged;
      CopyLine(slot, text, textLength);
      slot[textLength] = '\0';
      pos_ += len + 1;
      ++line;
    }
  }

  int lines() const { return lines_; }
  int filled() const { return filled_; }

private:
  std::string_view data_;
  size_t& pos_;
  int lines_ = 0;
  int filled_ = 0;
};

// Moves the end block, which the file keeps right after the other record
// lines, to the end of the array where the program keeps it.
void MoveEndBlock(char (&lines)[kRecordLineCount][kRecordLineWidth], int used) {
  if (used <= 0 || used >= kRecordLineCount || lines[used - 1][0] != '*') return;
  int first = used - 1;
  while (first > 0 && lines[first - 1][0] != ' ') --first;
  int n = used - first;
  int to = kRecordLineCount - n;
  std::memmove(lines[to], lines[first], static_cast<size_t>(n) * kRecordLineWidth);
  int blankTo = to < used ? to : used;  // the old places the block no longer covers
  if (blankTo > first) BlankLines(lines[first], blankTo - first, kRecordLineWidth);
}

}  // namespace

void ClearChartBuffers(ChartBuffers& chart) {
  BlankLines(chart.header);
  BlankLines(chart.diseases);
  BlankLines(chart.recordLines);
  BlankLines(chart.pointers);
  FillSpaces(chart.recordText, kRecordTextSize);
  chart.recordText[0] = kEofByte;
}

std::string FormatChartFile(const ChartBuffers& chart) {
  std::string out;
  out.reserve(8192);
  AppendLines(out, chart.header[0], 0, kHeaderFileLines, kHeaderWidth);
  out.push_back('$');
  AppendLines(out, chart.diseases[0], 0, CountUsed(chart.diseases[0], kDiseaseCount, kDiseaseWidth), kDiseaseWidth);
  out.push_back('%');
  int used = CountUsed(chart.recordLines[0], kRecordLineCount, kRecordLineWidth);
  AppendLines(out, chart.recordLines[0], 0, used, kRecordLineWidth);
  int block = EndBlockStart(chart.recordLines);
  if (block < used) block = used;  // lines already written with the others
  AppendLines(out, chart.recordLines[0], block, kRecordLineCount, kRecordLineWidth);
  out.push_back('&');
  AppendLines(out, chart.pointers[0], 0, CountUsed(chart.pointers[0], kPointerCount, kPointerWidth), kPointerWidth);
  out.push_back('!');
  // Keep room for the 0x1A within the buffer's size so the file reads back.
  size_t n = 0;
  while (n < kRecordTextSize - 1 && chart.recordText[n] != kEofByte && chart.recordText[n] != '\0') ++n;
  out.append(chart.recordText, n);
  out.push_back(kEofByte);
  return out;
}

const char* ChartSectionName(ChartSection section) {
  switch (section) {
    case ChartSection::Header: return "頭書";
    case ChartSection::Diseases: return "病名";
    case ChartSection::RecordLines: return "処方欄";
    case ChartSection::Pointers: return "ポインタ";
    case ChartSection::RecordText: return "記録";
    case ChartSection::None: break;
  }
  return "";
}

ChartSection ParseChartFile(std::string_view bytes, ChartBuffers& chart) {
  ClearChartBuffers(chart);
  size_t pos = 0;
  SectionReader reader(bytes, pos);

  if (reader.Read(chart.header[0], kHeaderLines, kHeaderWidth, '$') != SectionEnd::Marker)
    return ChartSection::Header;

  if (reader.Read(chart.diseases[0], kDiseaseCount, kDiseaseWidth, '%') != SectionEnd::Marker)
    return ChartSection::Diseases;
  for (int i = 0; i < kDiseaseCount && chart.diseases[i][0] != ' '; ++i) DiseaseRecord::Realign(chart.diseases[i]);

  if (reader.Read(chart.recordLines[0], kRecordLineCount, kRecordLineWidth, '&') != SectionEnd::Marker)
    return ChartSection::RecordLines;
  MoveEndBlock(chart.recordLines, reader.lines());

  if (reader.Read(chart.pointers[0], kPointerCount, kPointerWidth, '!') != SectionEnd::Marker)
    return ChartSection::Pointers;

  // The record text holds no line end; it runs to the end of the data or of
  // the pack entry, and an "@" in it means the file is not a chart.
  if (reader.Read(chart.recordText, 1, kRecordTextSize, '@') != SectionEnd::EndOfData || reader.lines() != 0)
    return ChartSection::RecordText;
  int filled = reader.filled();
  if (filled < kRecordTextSize) {
    chart.recordText[filled] = kEofByte;
  } else if (!std::memchr(chart.recordText, kEofByte, kRecordTextSize)) {
    return ChartSection::RecordText;  // full to the last byte without its end mark
  }
  return ChartSection::None;
}
