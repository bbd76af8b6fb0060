#include "core/chart_file.h"

#include "core/disease_record.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr char kEndOfPackEntry = 0x03;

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

// The first line of the end block that ends before line end: the block runs
// back from line end - 1, which begins with "*", up to a line that begins
// with a blank. end when line end - 1 does not begin with "*".
int EndBlockStart(const char (&lines)[kRecordLineCount][kRecordLineWidth], int end) {
  if (end <= 0 || lines[end - 1][0] != '*') return end;
  int first = end - 1;
  while (first > 0 && lines[first - 1][0] != ' ') --first;
  return first;
}

enum class SectionEnd { Marker, EndOfData, Damaged };

// Knowing a line is at most a slot wide, the compiler copies it with a
// string instruction whose start-up cost dwarfs a short line; the library's
// copy is several times faster here.
[[gnu::noinline]] void CopyLine(char* to, const char* from, size_t n) { std::memcpy(to, from, n); }

// The first of LF, 0x03 and the marker in text[0, limit), or limit. Reads
// no further than text[avail - 1]; one pass in place of a search for each.
size_t FindLineStop(const char* text, size_t limit, size_t avail, char marker) {
  size_t i = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i etx = _mm_set1_epi8(kEndOfPackEntry);
  const __m128i mark = _mm_set1_epi8(marker);
  while (i < limit && i + 16 <= avail) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, etx)), _mm_cmpeq_epi8(v, mark));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (bits != 0) {
      size_t at = i + static_cast<size_t>(__builtin_ctz(bits));
      return at < limit ? at : limit;
    }
    i += 16;
  }
#endif
  for (; i < limit; ++i) {
    char c = text[i];
    if (c == '\n' || c == kEndOfPackEntry || c == marker) return i;
  }
  return limit;
}

// Whether the marker stands in text as a character of its own: the second
// byte of a double-byte character ("@" can be one) is text.
bool HoldsMarker(const char* text, size_t len, char marker) {
  const char* hit = static_cast<const char*>(std::memchr(text, marker, len));
  if (!hit) return false;
  if (!sjis::IsTrailByte(static_cast<unsigned char>(marker))) return true;
  return sjis::FindChar(std::string_view(text, len), marker) != std::string_view::npos;
}

// Reads lines of one section into count slots of Width bytes from data[pos]
// on, up to the marker at the start of a line. CR LF (or a bare LF) ends a
// line and a NUL takes the line end's place. The second byte of a
// double-byte character is never taken for a marker.
//
// With blankSlots, every slot ends up as ClearChartBuffers and the copy of
// its line would leave it: a slot is blanked as its line goes in and the
// slots after the last line read are blanked at the end, so each byte of
// the array is written once and the lines are copied while the file's bytes
// are still in the cache. Without it the slots are taken as already blank.
class SectionReader {
public:
  SectionReader(std::string_view data, size_t& pos) : data_(data), pos_(pos) {}

  template <int Width>
  SectionEnd Read(char* slots, int count, char marker, bool blankSlots) {
    int written = 0;
    SectionEnd end = ReadLines<Width>(slots, count, marker, blankSlots, written);
    if (blankSlots) BlankLines(slots + static_cast<size_t>(written) * Width, count - written, Width);
    return end;
  }

  int lines() const { return lines_; }
  int filled() const { return filled_; }

private:
  template <int Width>
  static char* Slot(char* slots, int line, bool blankSlots) {
    char* slot = slots + static_cast<size_t>(line) * Width;
    if (blankSlots) {
      std::memset(slot, ' ', Width - 1);
      slot[Width - 1] = '\0';
    }
    return slot;
  }

  // written: the number of slots from the first that were filled.
  template <int Width>
  SectionEnd ReadLines(char* slots, int count, char marker, bool blankSlots, int& written) {
    const char* data = data_.data();
    const size_t size = data_.size();
    int line = 0;
    lines_ = 0;
    filled_ = 0;
    for (;;) {
      written = line;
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

      // The line runs to its LF, a 0x03 or the end of the data; no line
      // longer than its slot is looked at further than that.
      const char* text = data + pos_;
      const size_t avail = size - pos_;
      const size_t scan = avail < static_cast<size_t>(Width) + 1 ? avail : static_cast<size_t>(Width) + 1;
      const size_t stop = FindLineStop(text, scan, avail, marker);
      const char* lf = nullptr;
      const char* etx = nullptr;
      size_t len = scan;
      if (stop < scan && text[stop] == marker) {
        if (!sjis::IsTrailByte(static_cast<unsigned char>(marker))) return SectionEnd::Damaged;
        // The marker may be the second byte of a character: the line's end
        // is found on its own and the marker looked at character by character.
        lf = static_cast<const char*>(std::memchr(text, '\n', scan));
        len = lf ? static_cast<size_t>(lf - text) : scan;
        etx = static_cast<const char*>(std::memchr(text, kEndOfPackEntry, len));
        if (etx) len = static_cast<size_t>(etx - text);
        if (HoldsMarker(text, len, marker)) return SectionEnd::Damaged;
      } else if (stop < scan) {
        len = stop;
        (text[stop] == '\n' ? lf : etx) = text + stop;
      }

      if (etx || !lf) {
        if (!etx && len < avail) return SectionEnd::Damaged;  // a line longer than its slot
        if (len > static_cast<size_t>(Width)) return SectionEnd::Damaged;
        char* slot = Slot<Width>(slots, line, blankSlots);
        written = line + 1;
        CopyLine(slot, text, len);
        pos_ += len;
        lines_ = line;
        filled_ = static_cast<int>(len);
        return SectionEnd::EndOfData;
      }
      // CR LF or a bare LF: a NUL takes the line end's place.
      size_t textLength = (len > 0 && text[len - 1] == '\r') ? len - 1 : len;
      if (textLength + 1 > static_cast<size_t>(Width)) return SectionEnd::Damaged;
      char* slot = Slot<Width>(slots, line, blankSlots);
      CopyLine(slot, text, textLength);
      slot[textLength] = '\0';
      pos_ += len + 1;
      ++line;
    }
  }

  std::string_view data_;
  size_t& pos_;
  int lines_ = 0;
  int filled_ = 0;
};

// Moves the end block, which the file keeps right after the other record
// lines, to the end of the array where the program keeps it.
void MoveEndBlock(char (&lines)[kRecordLineCount][kRecordLineWidth], int used) {
  if (used >= kRecordLineCount) return;
  int first = EndBlockStart(lines, used);
  if (first == used) return;
  int n = used - first;
  int to = kRecordLineCount - n;
  std::memmove(lines[to], lines[first], static_cast<size_t>(n) * kRecordLineWidth);
  int blankTo = to < used ? to : used;  // the old places the block no longer covers
  if (blankTo > first) BlankLines(lines[first], blankTo - first, kRecordLineWidth);
}

// Where a record text that did not read goes wrong, for the message that
// sends the user there: the "@" (which no record text holds), or the line
// after its first line end (it holds none: the rest of the month ran on into
// a line of its own), else the first byte its buffer has no room for.
size_t RecordTextDamageAt(std::string_view bytes, size_t start, size_t end) {
  const std::string_view text = bytes.substr(start, end - start);
  const size_t lineEnd = text.find('\n');
  for (size_t at = 0; at < text.size() && at < lineEnd; at = sjis::NextChar(text, at))
    if (text[at] == '@') return start + at;
  if (lineEnd != std::string_view::npos) return start + lineEnd + 1;
  return start + std::min(text.size(), static_cast<size_t>(kRecordTextSize));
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

void StartEmptyMonth(char* recordText) {
  static constexpr char kEmptyMonth[] = "?00000000";
  FillSpaces(recordText, kRecordTextSize);
  std::memcpy(recordText, kEmptyMonth, sizeof kEmptyMonth - 1);
  recordText[sizeof kEmptyMonth - 1] = kEofByte;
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
  int block = EndBlockStart(chart.recordLines, kRecordLineCount);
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

int KeptEndBlockStart(const char (&lines)[kRecordLineCount][kRecordLineWidth]) {
  return EndBlockStart(lines, kRecordLineCount);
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

ChartSection ParseChartFile(std::string_view bytes, ChartBuffers& chart, ChartFileOffsets* offsets) {
  // The buffers end up as ClearChartBuffers leaves them with the lines read
  // copied in; each section's reader blanks its own array, and the arrays of
  // the sections after a damaged one are blanked whole.
  FillSpaces(chart.recordText, kRecordTextSize);
  chart.recordText[0] = kEofByte;
  size_t pos = 0;
  ChartFileOffsets places;
  auto damaged = [&](ChartSection section, size_t at) {
    places.damage = at;
    if (offsets) *offsets = places;
    return section;
  };
  SectionReader reader(bytes, pos);

  if (reader.Read<kHeaderWidth>(chart.header[0], kHeaderLines, '$', true) != SectionEnd::Marker) {
    BlankLines(chart.diseases);
    BlankLines(chart.recordLines);
    BlankLines(chart.pointers);
    return damaged(ChartSection::Header, pos);
  }

  if (reader.Read<kDiseaseWidth>(chart.diseases[0], kDiseaseCount, '%', true) != SectionEnd::Marker) {
    BlankLines(chart.recordLines);
    BlankLines(chart.pointers);
    return damaged(ChartSection::Diseases, pos);
  }
  for (int i = 0; i < kDiseaseCount && chart.diseases[i][0] != ' '; ++i) DiseaseRecord::Realign(chart.diseases[i]);

  if (reader.Read<kRecordLineWidth>(chart.recordLines[0], kRecordLineCount, '&', true) != SectionEnd::Marker) {
    BlankLines(chart.pointers);
    return damaged(ChartSection::RecordLines, pos);
  }
  MoveEndBlock(chart.recordLines, reader.lines());

  if (reader.Read<kPointerWidth>(chart.pointers[0], kPointerCount, '!', true) != SectionEnd::Marker)
    return damaged(ChartSection::Pointers, pos);

  // The record text holds no line end; it runs to the end of the data or of
  // the pack entry, and an "@" in it means the file is not a chart. A full
  // text (its 0x1A in the buffer's last byte) leaves no room for the closing
  // mark "*" after it: the chart reads all the same, without the mark.
  const size_t textStart = pos;
  places.recordText = textStart;
  size_t textEnd = bytes.find(kEndOfPackEntry, pos);
  if (textEnd == std::string_view::npos) textEnd = bytes.size();
  places.recordTextEnd = textEnd;
  std::string_view textBytes = bytes;
  if (textEnd - pos == kRecordTextSize + 1 && bytes[pos + kRecordTextSize - 1] == kEofByte &&
      bytes[pos + kRecordTextSize] == '*')
    textBytes = bytes.substr(0, textEnd - 1);
  SectionReader textReader(textBytes, pos);
  if (textReader.Read<kRecordTextSize>(chart.recordText, 1, '@', false) != SectionEnd::EndOfData ||
      textReader.lines() != 0)
    return damaged(ChartSection::RecordText, RecordTextDamageAt(bytes, textStart, textEnd));
  int filled = textReader.filled();
  if (filled < kRecordTextSize) {
    chart.recordText[filled] = kEofByte;
  } else if (!RecordTextEof(chart.recordText)) {
    // full to the last byte without its end mark
    return damaged(ChartSection::RecordText, textStart + static_cast<size_t>(kRecordTextSize) - 1);
  }
  // The text ends at its first 0x1A; after it only closing marks may stand.
  // A stray 0x1A (or a NUL, which ends the text for every writer as well)
  // with more of the month after it is damage, not an end.
  const char* text = chart.recordText;
  const size_t used = static_cast<size_t>(filled);
  if (const void* nul = std::memchr(text, '\0', used))
    return damaged(ChartSection::RecordText, textStart + static_cast<size_t>(static_cast<const char*>(nul) - text));
  if (const void* eof = std::memchr(text, kEofByte, used)) {
    const size_t end = static_cast<size_t>(static_cast<const char*>(eof) - text);
    for (size_t i = end + 1; i < used; ++i)
      if (text[i] != '*' && text[i] != kEofByte) return damaged(ChartSection::RecordText, textStart + end);
  }
  if (offsets) *offsets = places;
  return ChartSection::None;
}
