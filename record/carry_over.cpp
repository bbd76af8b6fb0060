/*
 * Builds a new month's record out of chosen groups of last month's chart. A pointer entry holds a
 * kind letter and the number of the group's first line; item lines run from there to a line that
 * begins with a blank, where the summary lines start. NewMonthRecord keeps its copies in its own
 * arrays: groups fill the lines from the top, order lines fill them from the bottom, and neither
 * may cross the other. CarryKind has to run before CarryOrderLines, which needs the ordinals it
 * hands out, and WriteInto comes last.
 */
#include "record/carry_over.h"

#include "core/chart_file.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kDialogLineMax = 500;
constexpr int kChosenLineChars = 30;
// After an archived chart has given this many order lines, no older one is read.
constexpr int kEnoughOrderLines = 50;
constexpr int kLastLine = kRecordLineCount - 1;

bool IsBlankStart(char c) { return c == ' '; }

std::string LineText(const char* line) { return std::string(line, strnlen(line, kRecordLineWidth)); }

// The decimal number at the start of text (blanks before it skipped),
// capped so that no run of digits can overflow, and in *end where it
// ends. False when no digit stands there.
bool ReadNumber(std::string_view text, int& value, size_t* end = nullptr) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t digits = at;
  long number = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    // Past the cap, digits are still skipped but no longer added, so "12345678" gives 1234567 with
    // the end at 8.
    if (number < 1000000) number = number * 10 + (text[at] - '0');
    ++at;
  }
  value = int(number);
  if (end) *end = at;
  return at > digits;
}

// The record line a pointer entry names, or -1.
int PointerLine(const char* entry) {
  int line = 0;
  if (!ReadNumber(std::string_view(entry + 1, strnlen(entry + 1, kPointerWidth - 1)), line)) return -1;
  return line < kRecordLineCount ? line : -1;
}

// The first line of each group of the kind, in pointer order (ordinal i + 1
// at index i); -1 for an entry that names no record line.
std::vector<int> GroupStarts(const char (&pointers)[kPointerCount][kPointerWidth], char kind) {
  std::vector<int> starts;
  for (int i = 0; i < kPointerCount && !IsBlankStart(pointers[i][0]) && pointers[i][0] != '\0'; ++i) {
    if (pointers[i][0] == kind) starts.push_back(PointerLine(pointers[i]));
  }
  return starts;
}

// Copies a text into a line slot: blanks, the text (cut on a character
// boundary) and its NUL.
void PutLine(char (&slot)[kRecordLineWidth], std::string_view text) {
  std::memset(slot, ' ', sizeof slot);
  slot[kRecordLineWidth - 1] = '\0';
  (void)sjis::CopyBounded(slot, sizeof slot, text);  // a longer text is cut
}

}  // namespace

int SummaryLineCount(char kind) { return kind == 'q' ? 3 : kind == 'x' ? 2 : 1; }

std::vector<int> GroupLines(const char (&lines)[kRecordLineCount][kRecordLineWidth], int first, char kind) {
  std::vector<int> out;
  if (first < 0 || first >= kRecordLineCount) return out;
  int line = first;
  while (line < kRecordLineCount && !IsBlankStart(lines[line][0])) out.push_back(line++);
  for (int s = 0; s < SummaryLineCount(kind) && line < kRecordLineCount; ++s) out.push_back(line++);
  return out;
}

std::vector<std::string> GroupDialogLines(const ChartBuffers& lastMonth, char kind) {
  std::vector<std::string> out;
  const std::vector<int> starts = GroupStarts(lastMonth.pointers, kind);
  for (size_t n = 0; n < starts.size() && int(out.size()) < kDialogLineMax; ++n) {
    char header[16];
    std::snprintf(header, sizeof header, "%c%d", kind, int(n + 1));
    out.push_back(header);
    int line = starts[n];
    // The heading stays even when the pointer is bad, so that the listed numbers match those
    // CarryKind takes.
    if (line < 0) continue;
    for (; line < kRecordLineCount && !IsBlankStart(lastMonth.recordLines[line][0]) && int(out.size()) < kDialogLineMax;
         ++line)
      out.push_back("    " + LineText(lastMonth.recordLines[line]));
    if (line < kRecordLineCount && int(out.size()) < kDialogLineMax)
      out.push_back("    " + LineText(lastMonth.recordLines[line]));
  }
  return out;
}

ChosenGroups ReadChosenGroups(const std::vector<std::string>& lines) {
  ChosenGroups chosen;
  for (const std::string& line : lines) {
    if (int(chosen.size()) == kChosenGroupMax) break;
    std::string_view text(line);
    text = text.substr(0, std::min<size_t>(text.size(), kChosenLineChars));
    int number = 0;
    // The first character is skipped without a look at it, so "p3" gives 3. A line without a
    // number gives 0, and since the carry methods stop at the first 0, the lines after it have no
    // effect.
    if (!ReadNumber(text.substr(sjis::CharLength(text, 0)), number)) number = 0;
    chosen.push_back(number);
  }
  return chosen;
}

// ---- NewMonthRecord

NewMonthRecord::NewMonthRecord(const ChartBuffers& lastMonth) : last_(lastMonth) { Clear(); }

void NewMonthRecord::Clear() {
  BlankLines(lines_);
  BlankLines(pointerEntries_);
  topLines_ = orderLines_ = pointers_ = 0;
}

NewMonthRecord::CarryResult NewMonthRecord::CarryKind(char kind, const ChosenGroups& chosen,
                                                      std::vector<int>* ordinals) {
  if (ordinals) ordinals->assign(chosen.size(), 0);
  const std::vector<int> starts = GroupStarts(last_.pointers, kind);
  int ordinal = 0;
  // Groups of this kind carried by earlier calls count too, so numbering goes on where it stopped.
  // With two already there and five usable groups last month, choosing 4, 9, 1 gives the ordinals
  // 3, 0, 4.
  for (int i = 0; i < pointers_; ++i) ordinal += pointerEntries_[i][0] == kind;
  for (size_t i = 0; i < chosen.size() && chosen[i] != 0; ++i) {
    const int n = chosen[i];
    if (n < 1 || size_t(n) > starts.size()) continue;
    const std::vector<int> group = GroupLines(last_.recordLines, starts[size_t(n - 1)], kind);
    if (group.empty()) continue;
    // Tested before anything is written, so a group goes in whole or not at all. The room ends
    // where the order lines at the bottom begin.
    if (pointers_ >= kPointerCount || topLines_ + int(group.size()) > kRecordLineCount - orderLines_)
      return CarryResult::kFull;
    char entry[kPointerWidth + 8];
    // At this point topLines_ is still the line the copy will start on, so the entry must be made
    // before the lines are copied.
    std::snprintf(entry, sizeof entry, "%c%d", kind, topLines_);
    std::memcpy(pointerEntries_[pointers_], entry, std::strlen(entry) + 1);
    ++pointers_;
    for (int line : group) std::memcpy(lines_[topLines_++], last_.recordLines[line], kRecordLineWidth);
    if (ordinals) (*ordinals)[i] = ++ordinal;
  }
  return CarryResult::kDone;
}

NewMonthRecord::CarryResult NewMonthRecord::CarryOrderLines(const ChartBuffers& archived, const ChosenGroups& chosen,
                                                            const std::vector<int>& ordinals) {
  const auto& from = archived.recordLines;
  // Order lines sit at the very end of the record lines; when the last line has no star there is
  // no such block to search.
  if (from[kLastLine][0] != '*') return CarryResult::kDone;
  auto room = [this] { return kLastLine - orderLines_ >= topLines_; };
  for (size_t i = 0; i < chosen.size() && chosen[i] != 0; ++i) {
    const int ordinal = i < ordinals.size() ? ordinals[i] : 0;
    if (ordinal == 0) continue;  // the examination itself was not carried
    for (int line = kLastLine; line >= 0 && !IsBlankStart(from[line][0]); --line) {
      const std::string text = LineText(from[line]);
      if (text.size() < 2 || text[0] != '*') continue;
      size_t end = 0;
      int number = 0;
      if (!ReadNumber(std::string_view(text).substr(2), number, &end) || number != chosen[i]) continue;
      if (!room()) return CarryResult::kFull;
      // The end position counts from the third character, hence the 2. For "*i4 abc" and ordinal 2
      // the blank is found at index 3, and the new line is "*i2 abc".
      const size_t blank = text.find(' ', 2 + end);
      std::string renumbered = text.substr(0, 2) + std::to_string(ordinal);
      if (blank != std::string::npos) renumbered += text.substr(blank);
      PutLine(lines_[kLastLine - orderLines_++], renumbered);
      // Lines that belong to an order line stand above it, up to the next star or blank. Copying
      // them upward as well keeps them above it in the new record.
      for (int above = line - 1; above >= 0 && from[above][0] != '*' && !IsBlankStart(from[above][0]); --above) {
        if (!room()) return CarryResult::kFull;
        std::memcpy(lines_[kLastLine - orderLines_++], from[above], kRecordLineWidth);
      }
    }
  }
  return CarryResult::kDone;
}

void NewMonthRecord::WriteInto(ChartBuffers& chart) const {
  // Everything written comes from this object's own arrays, so chart may be the very one last_
  // refers to. In that case last month's groups are gone afterwards, and nothing more can be
  // carried from them.
  BlankLines(chart.recordLines);
  BlankLines(chart.pointers);
  std::memcpy(chart.recordLines, lines_, size_t(topLines_) * kRecordLineWidth);
  for (int k = 0; k < orderLines_; ++k)
    std::memcpy(chart.recordLines[kLastLine - k], lines_[kLastLine - k], kRecordLineWidth);
  std::memcpy(chart.pointers, pointerEntries_, size_t(pointers_) * kPointerWidth);
  StartEmptyMonth(chart.recordText);
}

std::vector<std::string> NewMonthRecord::ShownLines(const DiseaseRecords& diseases) const {
  std::vector<std::string> out;
  for (int k = 0; k < kDiseaseCount && !IsBlankStart(diseases[k][0]); ++k)
    out.emplace_back(diseases[k], strnlen(diseases[k], kDiseaseWidth));
  out.emplace_back();
  char previousKind = 0;
  int ordinal = 0;
  for (int p = 0; p < pointers_; ++p) {
    const char kind = pointerEntries_[p][0];
    ordinal = kind == previousKind ? ordinal + 1 : 1;
    previousKind = kind;
    int line = PointerLine(pointerEntries_[p]);
    bool first = true;
    for (; line >= 0 && line < kRecordLineCount && !IsBlankStart(lines_[line][0]) && !IsBlankStart(lines_[line][1]); ++line) {
      char head[16];
      std::snprintf(head, sizeof head, "%c%-3d", kind, ordinal);
      // The kind and an ordinal padded to three places make four characters, as wide as the four
      // blanks of the further lines, so the texts line up.
      out.push_back((first ? std::string(head) : std::string("    ")) + LineText(lines_[line]));
      first = false;
    }
    for (int s = 0; s < SummaryLineCount(kind) && line >= 0 && line < kRecordLineCount; ++s, ++line)
      out.push_back("    " + LineText(lines_[line]));
    out.emplace_back();
  }
  return out;
}

NewMonthRecord::CarryResult CarryOrderLinesFromArchives(NewMonthRecord& record, int carriedMonth,
                                                        const char* systemFolder, const char* headerLine0,
                                                        const ChosenGroups& chosen, const std::vector<int>& ordinals,
                                                        const ArchivedChartReader& read) {
  if (chosen.empty() || chosen[0] == 0) return NewMonthRecord::CarryResult::kDone;
  // A carriedMonth of 202403 gives year 24 and month 3, so the folders tried are 2403, 2402 and
  // 2401.
  const int year = (carriedMonth / 100) % 100;
  const int month = carriedMonth % 100;
  if (month < 1 || month > 12) return NewMonthRecord::CarryResult::kDone;
  std::string place(headerLine0, strnlen(headerLine0, kHeaderWidth));
  place = place.substr(0, place.find('('));
  auto archived = std::make_unique<ChartBuffers>();
  for (int m = month; m >= 1; --m) {
    char yymm[8];
    std::snprintf(yymm, sizeof yymm, "%02d%02d", year, m);
    if (!read(std::string(systemFolder) + yymm + "\\" + place, *archived)) continue;
    if (record.CarryOrderLines(*archived, chosen, ordinals) == NewMonthRecord::CarryResult::kFull)
      return NewMonthRecord::CarryResult::kFull;
    // Tested only after a whole chart has been taken, so the count can end above the limit.
    if (record.OrderLines() >= kEnoughOrderLines) break;
  }
  return NewMonthRecord::CarryResult::kDone;
}
