#include "record/record_lines.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "core/one_line_question.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/visit_record_stream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The examination item of the pathology judgment fee, and the judgment-fee
// bit of a special examination: both are summed as special examinations.
constexpr int kPathologyJudgmentOrdinal = 48;
constexpr long kSpecialExaminationBit = 128;

const char kCapacityMessage[] =
    "rcp のメモリー容量をオーバーしました。ファイルを整理して月始めからやり直してください。";

bool IsFreeLine(const char* line) { return line[0] == ' ' && line[1] == ' '; }
// A free pointer entry is blank; a zeroed one counts as free too.
bool IsBlankOrNul(char c) { return c == ' ' || c == '\0'; }

// The record line number of a pointer entry, -1 when it names none.
int PointerLine(const char* entry) {
  int value = 0;
  int digits = 0;
  for (int i = 1; i < kPointerWidth && entry[i] >= '0' && entry[i] <= '9'; ++i, ++digits) value = value * 10 + (entry[i] - '0');
  if (digits == 0 || value >= kRecordLineCount) return -1;
  return value;
}

bool IsDrugKind(char k) { return k == 'p' || k == 's' || k == 'c' || k == 'b' || k == 'w'; }

int KindTotalField(char kind, bool special) {
  switch (kind) {
    case 'h': return kHomeCarePoints;
    case 'p': case 's': case 'c': case 'b': case 'B': case 'w': return kDrugPoints;
    case 'v': case 'm': case 'q': return kInjectionPoints;
    case 't': return kTreatmentPoints;
    case 'o': return kOperationPoints;
    case 'i': return special ? kSpecialExaminationPoints : kExaminationPoints;
    case 'x': return kImagingPoints;
    case 'a': return kGuidancePoints;
    default: return -1;
  }
}

int ClampToInt(long long v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL) return -2147483647;
  return static_cast<int>(v);
}

}  // namespace

void ShowLineCapacityMessage() { MessageBox(nullptr, kCapacityMessage, "エラー", MB_OK); }

int CountUsedLines(const char* lines, int count, int width) {
  for (int i = 0; i < count; ++i)
    if (IsFreeLine(lines + static_cast<size_t>(i) * width)) return i;
  return count;
}

int CountPointers(char kind, const char pointers[][kPointerWidth]) {
  int count = 0;
  for (int i = 0; i < kPointerCount; ++i) {
    if (pointers[i][0] == kind) ++count;
    if (IsBlankOrNul(pointers[i][1])) return count;
  }
  return -1;
}

int FindPointer(char kind, int n, const char pointers[][kPointerWidth]) {
  if (n < 1) return -1;
  for (int i = 0; i < kPointerCount && !IsBlankOrNul(pointers[i][0]); ++i)
    if (pointers[i][0] == kind && --n == 0) return PointerLine(pointers[i]);
  return -1;
}

int CheckLineCapacity(int index) {
  if (index >= 0 && index < kRecordLineCount) return 0;
  ShowLineCapacityMessage();
  return -1;
}

int AppendWordToLines(char lines[][kRecordLineWidth], const char* word, int& column, int& line, char kind) {
  if (line < 0 || line >= kRecordLineCount || column < 0 || column >= kRecordLineWidth - 1) {
    ShowLineCapacityMessage();
    return -1;
  }
  size_t length = strnlen(word, 4 * kRecordLineWidth);
  if (column + static_cast<int>(length) > kWrapColumn) {
    int next = kind == 'i' ? line + 1 : line - 1;
    // An upward fill must not climb into the lines in use, a downward one
    // not into the block kept at the end of the lines.
    if (CheckLineCapacity(next) != 0) return -1;
    if (!IsFreeLine(lines[next])) {
      ShowLineCapacityMessage();
      return -1;
    }
    lines[line][column] = '\0';
    line = next;
    column = 0;
  }
  // Room for the word and its blank, leaving the last byte for the NUL.
  size_t room = static_cast<size_t>(kRecordLineWidth - 2 - column);
  size_t cut = sjis::SafeCutLength(std::string_view(word, length), room);
  std::memcpy(lines[line] + column, word, cut);
  column += static_cast<int>(cut);
  lines[line][column++] = ' ';
  return 0;
}

int AddRemarkLine(TWindow* owner, ChartBuffers& chart, int /*position*/, char* remark, size_t remarkSize) {
  constexpr int kRemarkInputLimit = 255;  // the one-line input's longest
  constexpr int kRemarkMaxBytes = 255;    // a remark the caller hands in
  constexpr size_t kLineBytes = 48;       // 24 full-width characters
  if (!remark || remarkSize == 0) return -1;

  int groups = CountPointers('g', chart.pointers);
  if (groups < 0) {
    ShowLineCapacityMessage();
    return -1;
  }
  int first = CountUsedLines(chart.recordLines);

  if (remark[0] == '\0') {
    int limit = remarkSize < static_cast<size_t>(kRemarkInputLimit) ? static_cast<int>(remarkSize) : kRemarkInputLimit;
    OneLineQuestion question{"書き込み事項を入れて下さい。", "摘要欄", limit, 61301};
    if (AskOneLine(owner, question, remark) != IDOK) return -1;
  }

  // Twice the longest remark and the NUL: every byte may double.
  char wide[2 * kRemarkMaxBytes + 1];
  // No more than the one-line input takes.
  (void)sjis::CopyBounded(wide, kRemarkMaxBytes + 1, std::string_view(remark, strnlen(remark, remarkSize)));
  // A character without a full-width form goes in as typed.
  (void)ToFullWidth(wide, sizeof wide);
  std::string_view text(wide, strnlen(wide, sizeof wide));

  // Count the lines first, so that a group that does not fit is not begun.
  int lineCount = 0;
  for (size_t at = 0; at < text.size();) {
    size_t cut = sjis::SafeCutLength(text.substr(at), kLineBytes);
    if (cut == 0) cut = 1;
    at += cut;
    ++lineCount;
  }
  int freePointer = -1;
  for (int i = 0; i < kPointerCount; ++i)
    if (IsBlankOrNul(chart.pointers[i][0])) {
      freePointer = i;
      break;
    }
  // The group and its closing line end before the block kept at the end of
  // the lines (the results a lab import placed there), never over it.
  if (first + lineCount >= KeptEndBlockStart(chart.recordLines) || freePointer < 0) {
    ShowLineCapacityMessage();
    return -1;
  }

  char entry[16];
  std::snprintf(entry, sizeof entry, "g%d", first);
  (void)sjis::CopyBounded(chart.pointers[freePointer], kPointerWidth, entry);  // "g" and a line number below 500
  int line = first;
  for (size_t at = 0; at < text.size(); ++line) {
    size_t cut = sjis::SafeCutLength(text.substr(at), kLineBytes);
    if (cut == 0) cut = 1;
    std::memcpy(chart.recordLines[line], text.data() + at, cut);
    chart.recordLines[line][cut] = '\0';
    at += cut;
  }
  chart.recordLines[line][0] = ' ';
  chart.recordLines[line][1] = '*';
  chart.recordLines[line][2] = '\0';
  return groups + 1;
}

int CheckRecordMarkers(const char* text, size_t size, const char header[][kHeaderWidth]) {
  // Every item up to the 0x1A is judged, wherever it stands in the 3,072
  // bytes: a kind letter deep in a long month is no fault.
  std::string caption = ChartHeader(header).NameCaption();
  int hashes = 0;
  char current = 0;
  size_t i = 0;
  for (; i < size; ++i) {
    char c = text[i];
    if (c == kEofByte) return 0;
    if (c == '\0') break;
    if (c == '#') {
      ++hashes;
      continue;
    }
    if (!IsLetter(c)) continue;
    if (hashes == 1) {
      current = c;
      hashes = 0;
      continue;
    }
    bool follows = c == current || (current == 'i' && c == 'b') ||
                   (current == 'f' && std::strchr("dghin", c)) || (current == 'r' && std::strchr("ghijkn", c));
    if (follows) return 0;
    std::string message = std::string(text, i + 1) + "\n\n診療記録に # の抜けや、二重がないか調べてください。";
    MessageBox(nullptr, message.c_str(), caption.c_str(), MB_OK);
    return -1;
  }
  // A NUL or the buffer's end before the 0x1A: the text has lost its end.
  std::string message = std::string(text, i) + "\n\n末尾の異常を調べてください";
  MessageBox(nullptr, message.c_str(), caption.c_str(), MB_OK);
  return -1;
}

bool RecordTextStorable(TWindow* owner, const char* text, const char header[][kHeaderWidth]) {
  // The marker check first: its box shows the text up to the faulty letter.
  if (CheckRecordMarkers(text, kRecordTextSize, header) != 0) return false;
  visit_stream::VisitRecord record;
  const visit_stream::StreamResult read = visit_stream::ReadVisitRecord(text, kRecordTextSize, record);
  if (read.ok()) return true;
  const std::string message = "診療記録が読み戻せない形になっています。\n" + visit_stream::DescribeStreamResult(read) +
                              "\n\nこのカルテは書き込みませんでした。どのフォルダのカルテも元のままです。";
  MessageBox(owner, message.c_str(), ChartHeader(header).NameCaption().c_str(), MB_OK);
  return false;
}

void SumRecordPoints(VisitTotals& totals, const char header[][kHeaderWidth], const char* text, int position,
                     SumMode mode) {
  totals = VisitTotals();
  if (position > kRecordTextSize) position = kRecordTextSize;
  if (position <= 0) return;

  // A damaged visit is summed up to the damage.
  visit_stream::StreamVisit visit;
  (void)visit_stream::ReadVisitEndingAt(text, static_cast<size_t>(position), visit);
  struct PlacedItem {
    const visit_stream::StreamItem* item;
    size_t part;
  };
  std::vector<PlacedItem> items;
  for (size_t p = 0; p < visit.parts.size(); ++p)
    for (const visit_stream::StreamItem& item : visit.parts[p].items) items.push_back({&item, p});

  size_t first = 0;
  if (mode == SumMode::kAfterPublicPart)
    for (size_t k = items.size(); k-- > 0;)
      if (items[k].item->kind == 'G') {
        first = k + 1;
        break;
      }

  // Drug items before a slip fee item were prescribed outside: not priced.
  // Only a slip fee in the part where the sum starts counts.
  const size_t firstPart = first > 0 ? items[first - 1].part : 0;
  bool slipAhead = false;
  for (size_t k = first; k < items.size() && items[k].part == firstPart; ++k)
    if (items[k].item->kind == 'B') slipAhead = true;

  const bool stopTotalAtE = InsuranceCategory(header) == kCategoryLabourAccident;
  bool totalStopped = false;
  long lastBits = 0;
  long long total = 0;
  long long kinds[kVisitTotalCount] = {};

  for (size_t k = first; k < items.size(); ++k) {
    const visit_stream::StreamItem& item = *items[k].item;
    bool skipped = slipAhead && IsDrugKind(item.kind);
    if (item.kind == 'B') slipAhead = false;
    if (stopTotalAtE && item.kind == 'e') totalStopped = true;

    bool special = false;
    if (item.kind == 'i') {
      if (item.Ordinal() == kPathologyJudgmentOrdinal && !item.Reduced()) {
        special = true;
      } else {
        // An item without judgment bits is judged by the last ones read.
        long bits = item.JudgmentBits();
        if (bits >= 0) lastBits = bits;
        special = (lastBits & kSpecialExaminationBit) != 0;
      }
    }

    if (!skipped) {
      long points = item.Points();
      if (!totalStopped) total += points;
      int field = KindTotalField(item.kind, special);
      if (field >= 0) kinds[field] += points;
    }
  }

  totals[kTotalPoints] = ClampToInt(total);
  for (int f = kHomeCarePoints; f < kVisitTotalCount; ++f) totals[f] = ClampToInt(kinds[f]);

  // No ratio (or one outside 0 to 10, which registration refuses) counts as
  // the full 10: the patient pays nothing rather than a share below nothing.
  int ratio = BenefitRatio(header);
  if (ratio <= 0) ratio = 10;
  long long share = total * (10 - ratio);
  long long remainder = share % 10;
  share -= remainder;
  if (remainder >= 5) share += 10;
  totals[kCopaymentYen] = ClampToInt(share);
  totals[kCopaymentRounded] = ClampToInt(share);
}

int InsertSortedLine(char table[][kLineTableWidth], const char* line, int capacity) {
  auto compare = [](const char* a, const char* b) {
    char left[kLineTableWidth + 1] = {};
    char right[kLineTableWidth + 1] = {};
    std::memcpy(left, a, strnlen(a, kLineTableWidth));
    std::memcpy(right, b, strnlen(b, kLineTableWidth));
    return CompareBytes(left, right);
  };
  int insert = -1;
  int endRecord = -1;
  for (int i = 1; i < capacity; ++i) {
    if (table[i][0] == kEofByte) {
      endRecord = i;
      break;
    }
    if (insert < 0) {
      int order = compare(line, table[i]);
      if (order == 0) return -i;
      if (order < 0) insert = i;
    }
  }
  // A table without its end record is not one we may move records in.
  if (endRecord < 0 || endRecord >= capacity - 1) return 0;
  if (insert < 0) insert = endRecord;
  std::memmove(table[insert + 1], table[insert], static_cast<size_t>(endRecord - insert + 1) * kLineTableWidth);
  return insert;
}

int ExpandLabItems(char output[][kLineTableWidth], int outputCount, const char lines[][kRecordLineWidth],
                   int lineCount, int firstLine) {
  static const char* const kBloodCount[] = {"赤血球数", "白血球数", "ﾍﾓｸﾞﾛﾋﾞﾝ量", "ﾍﾏﾄｸﾘｯﾄ値"};
  int written = 0;
  auto put = [&](std::string_view word) {
    if (written >= outputCount) return;
    char* out = output[written++];
    std::memset(out, ' ', kLineTableWidth - 1);
    out[kLineTableWidth - 1] = '\0';
    size_t cut = sjis::SafeCutLength(word, kLineTableWidth - 1);
    std::memcpy(out, word.data(), cut);
    out[cut] = '\0';
  };
  if (lineCount > kRecordLineCount) lineCount = kRecordLineCount;
  for (int l = firstLine < 0 ? 0 : firstLine; l < lineCount && written < outputCount; ++l) {
    // The group ends at its summary line (a blank first) or a comment:
    // the items of later groups belong to other orders.
    const char* line = lines[l];
    if (line[0] == ' ' || line[0] == '*' || line[0] == '\0') break;
    std::string_view text(line, strnlen(line, kRecordLineWidth));
    size_t at = 0;
    while (at < text.size()) {
      size_t start = text.find_first_not_of(' ', at);
      if (start == std::string_view::npos) break;
      size_t stop = text.find(' ', start);
      if (stop == std::string_view::npos) stop = text.size();
      std::string_view word = text.substr(start, stop - start);
      at = stop;
      if (sjis::Contains(word, "採血料")) continue;
      if (sjis::Contains(word, "血液一般")) {
        for (const char* name : kBloodCount) put(name);
        continue;
      }
      put(word);
    }
  }
  return written;
}
