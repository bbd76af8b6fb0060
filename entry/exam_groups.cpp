#include "entry/exam_groups.h"

#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/text_convert.h"
#include "entry/do_list.h"
#include "entry/drug_groups.h"
#include "entry/visit_snapshot.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/drug_points.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/repeat_pricing.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr int kStepBlocks = 6;       // step classes "m" to "r"
constexpr int kLineBytes = kRecordLineWidth - 1;
constexpr long kMultiplierCap = 9999;  // far above any real repeat; keeps the sums in range
constexpr size_t kResultBytes = kEntryResultLineWidth - 1;
constexpr int64_t kTenMillionthsPerYen = 10000000;
constexpr char kTableError[] = "ERR テーブルに間違いがあります。";
constexpr char kNoQuantity[] = "薬剤の数量記入なし 再入力して下さい";
constexpr char kBadRow[] = "記入が不正です";
constexpr char kBloodCollection[] = "採血料";

enum : int {
  kBitBlood = 1,
  kBitManagement = 256,
  kBitNoConsultation = 512,
  kBitRepeated = 1024,
  kBitSameMonth = 2048,
  kBitSameMonthAgain = 2056,
  kBitPathology = 128,
};

void ExamMessage(TWindow* owner, const std::string& text) {
  MessageBox(owner, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

long NumberFrom(const char* record, int column) {
  std::string_view text(record, kItemRecordWidth - 1);
  size_t at = text.find_first_not_of(' ', static_cast<size_t>(column));
  if (at == std::string_view::npos) return 0;
  return ReadDigits(text, at, 999999);
}

long QuantityNumber(const std::string& quantity) {
  size_t at = quantity.find_first_not_of(' ');
  if (at == std::string::npos) return 1;
  long n = ReadDigits(quantity, at, kMultiplierCap);
  return n;
}

// A multiplier counts whole times; empty, it counts once.
bool IsMultiplier(const std::string& quantity) {
  size_t at = quantity.find_first_not_of(' ');
  if (at == std::string::npos) return true;
  return quantity.find_first_not_of("0123456789", at) == std::string::npos;
}

// The unit text of a record: the first run of non-blank characters after
// its name and before column 30.
std::string UnitOf(const char* record) {
  std::string_view text(record, ItemRecord::kTypeColumn);
  size_t at = strnlen(record, ItemRecord::kTypeColumn);
  while (at < text.size() && (text[at] == ' ' || text[at] == '\0')) ++at;
  size_t end = at;
  while (end < text.size() && text[end] != ' ' && text[end] != '\0') ++end;
  return std::string(text.substr(at, end - at));
}

// What a group gathers from its items before it is closed.
struct GroupSums {
  long points = 0;
  int stepCount[kStepBlocks] = {};
  long stepSum[kStepBlocks] = {};
  int repeatedCount = 0;  // items of class "t": the 90 percent rule
  int sameMonthCount = 0;  // items of class "d"
  int bits = 0;
};

// Steps 1, 3 and 4 of adding an item: its bits, the visit counters and its
// points. sameMonthBits is 2,048 for a new group, 2,056 for a repeated one.
void CountItem(const char* record, long multiplier, bool multiply, int sameMonthBits, VisitEntryState& state,
               GroupSums& sums) {
  const char type = record[ItemRecord::kTypeColumn];
  const char cls = record[ItemRecord::kClassColumn];
  if (type == 'h') {
    if (state.ManagementExcluded == 0) state.ManagementExcluded = 1;
    sums.bits |= kBitManagement;
  }
  if (cls == 'k') {
    if (state.NoConsultationItems < 255) ++state.NoConsultationItems;
    sums.bits |= kBitNoConsultation;
  }
  if (cls == 't') {
    ++sums.repeatedCount;
    sums.bits |= kBitRepeated;
  }
  if (cls == 'd') {
    ++sums.sameMonthCount;
    sums.bits |= sameMonthBits;
  }
  if (type >= 'a' && type <= 'g') sums.bits |= 2 << (type - 'a');
  if (record[ItemRecord::kThirdLetterColumn] == 'b') sums.bits |= kBitBlood;
  const long points = NumberFrom(record, ItemRecord::kPointsColumn);
  if (cls >= 'm' && cls <= 'r') {
    ++sums.stepCount[cls - 'm'];
    sums.stepSum[cls - 'm'] += points;
  } else {
    sums.points += multiply ? points * multiplier : points;
  }
}

// Closing steps 1 and 2: the judgment bit the "k" items give up, and the
// step prices.
void CloseSums(VisitEntryState& state, int ordinal, int itemCount, GroupSums& sums) {
  state.ExamFlags[ordinal] |= sums.bits;
  if (state.NoConsultationItems != 0 && itemCount > 1) {
    state.NoConsultationItems = 0;
    state.ExamFlags[ordinal] &= ~kBitPathology;
  }
  const ItemTable& steps = TableOfKind('n');
  for (int block = 0; block < kStepBlocks; ++block)
    if (sums.stepCount[block] > 0) sums.points += StepPoints(steps, block, sums.stepCount[block], sums.stepSum[block]);
}

std::string SummaryText(long points, const GroupSums& sums) {
  std::string text = " " + std::to_string(points);
  if (sums.repeatedCount) text += 't';
  if (sums.sameMonthCount) text += 'd';
  return text;
}

// The stream items and look-ups that wait until every group is in place.
struct Pending {
  // kReference: a new priced group's reference, appended as the window
  // appends the newest group's (its points stand as written).
  enum Kind { kItem, kTableItem, kMarker, kReference } kind;
  int ordinal;
  std::string text;  // the item, or the DoCode of a priced group
};

class ExamWriter {
public:
  ExamWriter(DwWindowCl& window, TWindow* owner) : w_(window), owner_(owner), table_(TableOfKind('i')) {
    w_.CurrentKind = 'i';
  }

  bool Reprice(int n);
  bool WriteRows(const std::vector<ExamRow>& rows);
  std::vector<Pending> pending;
  bool pricedStored = false;  // a priced group leaves no group to reuse

private:
  // The lowered items used in the month so far, in the stored visits and
  // in the items this entry has yet to write: an item lowered from its
  // second use is lowered whichever group or entry holds its first.
  std::vector<std::string> RepeatItemsUsedBefore() const {
    const int start = visit_stream::LastMonthBlock(w_.Chart.recordText, w_.StreamLength);
    std::vector<std::string> used = RepeatItemsUsed(w_.Chart, w_.Chart.recordText, start, w_.StreamLength, 0);
    for (const Pending& p : pending) {
      if (p.kind != Pending::kItem || p.text.compare(0, 2, "#i") != 0) continue;
      const int group = std::atoi(p.text.c_str() + 2);
      const RepeatPricing repeat = RepeatPricingOf(w_.Chart, FindPointer('i', group, w_.Chart.pointers), 0);
      if (!repeat.Applies()) continue;
      for (const std::string& item : repeat.items)
        if (std::find(used.begin(), used.end(), item) == used.end()) used.push_back(item);
    }
    return used;
  }
  std::string StreamItem(int n, long points) const {
    return "#i" + std::to_string(n) + ":" + std::to_string(points) + "_" + std::to_string(w_.ExamFlags[n]);
  }
  // A new group's lines and sums.
  bool BeginGroup();
  bool RoomForGroup() const;
  bool AddItem(const ExamRow& row);
  bool AddComment(const std::string& text);
  bool CloseGroup();
  bool PutLine(int line, const std::string& text);
  // The priced group of drugs or materials that begins at row r; r is left
  // at the row that ends it. rowsEnd: that row ends OK's rows.
  bool WritePricedGroup(const std::vector<ExamRow>& rows, size_t& r, bool& rowsEnd);
  const char* RecordNamed(const std::string& name);

  DwWindowCl& w_;
  TWindow* owner_;
  const ItemTable& table_;
  // The group being written.
  int first_ = 0, line_ = 0, column_ = 0, rows_ = 0;
  long multiplier_ = 0;
  bool zGroup_ = false;
  GroupSums sums_;
  int itemCount_ = 0;  // items of this OK's new groups
};

bool ExamWriter::PutLine(int line, const std::string& text) {
  if (line >= kRecordLineCount || line >= RecordLineLimit(w_.Chart)) {
    ShowLineCapacityMessage();
    return false;
  }
  std::string fitted = text.substr(0, sjis::SafeCutLength(text, kLineBytes));
  std::memcpy(w_.Chart.recordLines[line], fitted.data(), fitted.size());
  w_.Chart.recordLines[line][fitted.size()] = '\0';
  return true;
}

// A group takes an ordinal with an entry of judgment bits and a pointer
// entry: checked when its first row comes, so that a separator at the end
// asks for no room.
bool ExamWriter::RoomForGroup() const {
  if (w_.DialogGroupCount < 1 || w_.DialogGroupCount > kLastExamOrdinal || FreePointerEntry(w_.Chart) < 0) {
    ShowLineCapacityMessage();
    return false;
  }
  return true;
}

bool ExamWriter::BeginGroup() {
  first_ = line_ = CountUsedLines(w_.Chart.recordLines);
  column_ = 0;
  rows_ = 0;
  multiplier_ = 0;
  zGroup_ = false;
  sums_ = GroupSums();
  return line_ < RecordLineLimit(w_.Chart) || (ShowLineCapacityMessage(), false);
}

const char* ExamWriter::RecordNamed(const std::string& name) {
  const int index = FindInTable41(name.c_str(), table_.records, table_.count, 0);
  if (index >= 0) return table_.records[index];
  ExamMessage(owner_, (name.empty() ? std::string(kBadRow) : sjis::Cut(name, 80) + " はありません。"));
  return nullptr;
}

bool ExamWriter::AddItem(const ExamRow& row) {
  const char* record = RecordNamed(row.text);
  if (!record) return false;
  if (AppendWordToLines(w_.Chart.recordLines, row.text.c_str(), column_, line_, 'i') != 0) return false;
  const bool multiply = zGroup_ && multiplier_ != 0;
  if (multiply) {
    std::string unit = UnitOf(record);
    std::string word = "(" + std::to_string(multiplier_) + (unit.empty() ? "回" : unit) + ")";
    if (AppendWordToLines(w_.Chart.recordLines, word.c_str(), column_, line_, 'i') != 0) return false;
  }
  CountItem(record, multiplier_, multiply, kBitSameMonth, w_, sums_);
  ++itemCount_;
  ++rows_;
  return true;
}

// A comment stands on a line of its own: the names after it go on the next
// line, so that a repeated group, which passes over comment lines, still
// finds every item.
bool ExamWriter::AddComment(const std::string& text) {
  int line = line_;
  if (column_ > 0) {
    w_.Chart.recordLines[line_][column_] = '\0';
    ++line;
  }
  if (!PutLine(line, text)) return false;
  line_ = line + 1;
  column_ = 0;
  ++rows_;
  return true;
}

bool ExamWriter::CloseGroup() {
  const int n = w_.DialogGroupCount;
  int summary = line_;
  if (column_ > 0) {
    w_.Chart.recordLines[line_][column_] = '\0';
    ++summary;
  }
  // A group of comments alone: its summary follows them.
  CloseSums(w_, n, itemCount_, sums_);
  long points = sums_.points;
  if (!PutLine(summary, SummaryText(points, sums_))) return false;
  const int pointer = FreePointerEntry(w_.Chart);
  char entry[16];
  std::snprintf(entry, sizeof entry, "i%d", first_);
  (void)sjis::CopyBounded(w_.Chart.pointers[pointer], kPointerWidth, entry);
  // A group taken several times: its 90-percent items are the month's
  // first use only in the first.
  const RepeatPricing repeat = RepeatPricingOf(w_.Chart, first_, 0);
  const long times = (!zGroup_ && multiplier_ > 1) ? multiplier_ : 1;
  for (long i = 0; i < times; ++i)
    pending.push_back({Pending::kItem, n, StreamItem(n, points - repeat.LoweringAfter(RepeatItemsUsedBefore()))});
  ++w_.DialogGroupCount;
  return true;
}

bool ExamWriter::WriteRows(const std::vector<ExamRow>& rows) {
  w_.DialogGroupCount = CountPointers('i', w_.Chart.pointers) + 1;
  w_.ChosenGroup = 0;
  if (!BeginGroup()) return false;
  for (size_t r = 0; r < rows.size(); ++r) {
    ExamRow row = rows[r];
    if (row.tableIndex > 0 && row.tableIndex < table_.count) {
      const char cls = table_.records[row.tableIndex][ItemRecord::kClassColumn];
      if (cls == 'f' || cls == 'z') {
        if (!IsMultiplier(row.quantity)) {
          ExamMessage(owner_, kBadRow);
          return false;
        }
        multiplier_ = QuantityNumber(row.quantity);
        row.quantity.clear();
        if (cls == 'z') zGroup_ = true;
      }
    }
    const bool noText = row.text.empty(), noQuantity = row.quantity.empty();
    if (r == 0 && noText && noQuantity) return true;
    if (row.text == "/" || noText == noQuantity) {
      if (rows_ > 0) {
        if (!CloseGroup() || !BeginGroup()) return false;
      }
      if (row.text == "/") continue;
      if (noText) return true;
      bool rowsEnd = false;
      if (!WritePricedGroup(rows, r, rowsEnd)) return false;
      if (rowsEnd) return true;
      --r;  // the row that ended the priced group is taken as it stands
      continue;
    }
    if (rows_ == 0 && !RoomForGroup()) return false;
    bool ok = row.text[0] == '*' ? AddComment(row.text) : AddItem(row);
    if (!ok) return false;
  }
  if (rows_ > 0) return CloseGroup();
  return true;
}

// The result lines of the group, priced as they are composed: yen and the
// flagged yen (items of a digit class) summed exactly.
bool ExamWriter::WritePricedGroup(const std::vector<ExamRow>& rows, size_t& r, bool& rowsEnd) {
  const bool atFirstRow = r == 0;
  EntryResultLines& result = w_.ResultLines;
  result.Blank();
  int64_t yen = 0, flagged = 0;
  int line = 0;
  for (; r < rows.size(); ++r) {
    const ExamRow& row = rows[r];
    if (!row.text.empty() && row.quantity.empty()) break;
    if (row.text.empty() && row.quantity.empty()) {
      rowsEnd = true;
      break;
    }
    const char* record = RecordNamed(row.text);
    if (!record) return false;
    const size_t at = row.quantity.find_first_not_of(' ');
    const std::string quantity = at == std::string::npos ? std::string() : row.quantity.substr(at);
    if (!IsPlainNumber(quantity)) {
      ExamMessage(owner_, kNoQuantity);
      return false;
    }
    if (line >= kEntryResultLineCount - 1) {
      ShowLineCapacityMessage();
      return false;
    }
    // The name, then the quantity ending before the type letter at column
    // 30 (or after one blank when the name reaches that far); the whole
    // line fits a result line.
    const char type = ItemRecord::OfTable(record).Type();
    std::string text = sjis::Cut(row.text, kResultBytes - quantity.size() - 2);
    const size_t quantityAt = quantity.size() < ItemRecord::kNameEnd ? ItemRecord::kNameEnd - quantity.size() : 0;
    text.resize(std::max(quantityAt, text.size() + 1), ' ');
    text += quantity;
    text += type;
    std::memcpy(result.lines[line], text.data(), text.size());
    result.lines[line][text.size()] = '\0';
    ++line;

    const char cls = record[ItemRecord::kClassColumn];
    const std::string_view columns(record, kItemRecordWidth - 1);
    auto priceFrom = [&](int column) {
      size_t from = columns.find_first_not_of(std::string_view("\0 ", 2), static_cast<size_t>(column));
      if (from == std::string_view::npos) return std::string_view();
      size_t to = columns.find_first_of(std::string_view("\0 ", 2), from);
      return columns.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
    };
    if (cls == 's' && record[ItemRecord::kLimitColumn] >= '0' && record[ItemRecord::kLimitColumn] <= '9') {
      // A capped material costs its price up to the cap, never more.
      const int64_t cap = NumberFrom(record, ItemRecord::kLimitColumn) * 10 * kTenMillionthsPerYen;
      yen += std::min(cap, PriceTimesQuantity(priceFrom(ItemRecord::kSeparatePriceColumn), quantity));
    } else if (cls >= '0' && cls <= '9') {
      flagged += PriceTimesQuantity(priceFrom(ItemRecord::kPointsColumn), quantity);
    } else {
      yen += PriceTimesQuantity(priceFrom(ItemRecord::kPointsColumn), quantity);
    }
  }
  const int points = DrugGroupPoints(yen, flagged);
  if (w_.DrugPickMode && points == 1) {
    ExamMessage(owner_, "１５円以下で薬剤料はとれません。");
    result.Blank();
    return BeginGroup();
  }
  if (w_.Entries().StoreEntryLines(result) != StoreLinesResult::kStored) return false;
  if (!PutLine(CountUsedLines(w_.Chart.recordLines), " " + std::to_string(points))) return false;
  const int n = w_.DialogGroupCount;
  if (atFirstRow) pending.push_back({Pending::kMarker, n, "#i"});
  pending.push_back({Pending::kReference, n, "i" + std::to_string(n) + ";" + std::to_string(points)});
  pricedStored = true;
  ++w_.DialogGroupCount;
  result.Blank();
  return BeginGroup();
}

// A repeated group: its items priced again from its lines. "採血料" is
// taken out of the stored lines for good: the collection is billed once.
bool ExamWriter::Reprice(int n) {
  const int first = FindPointer('i', n, w_.Chart.pointers);
  if (first < 0) return false;
  int line = first;
  std::vector<std::string> words;
  while (line < kRecordLineCount && w_.Chart.recordLines[line][0] != ' ' && w_.Chart.recordLines[line][0] != '\0') {
    char* text = w_.Chart.recordLines[line];
    ++line;
    if (text[0] == '*') continue;
    std::string s(text, strnlen(text, kRecordLineWidth));
    size_t at = s.find(kBloodCollection);
    if (at != std::string::npos) {
      size_t end = at + std::strlen(kBloodCollection);
      if (end < s.size() && s[end] == ' ') ++end;
      s.erase(at, end - at);
      std::memcpy(text, s.c_str(), s.size() + 1);
    }
    size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '/')) ++i;
      size_t end = i;
      while (end < s.size() && s[end] != ' ' && s[end] != '/') ++end;
      if (end > i) words.push_back(s.substr(i, end - i));
      i = end;
    }
  }
  const int summary = line;
  // A damaged chart: the group has lost its summary line.
  if (summary >= kRecordLineCount || w_.Chart.recordLines[summary][0] != ' ') {
    ExamMessage(owner_, "i" + std::to_string(n) + " はありません。");
    return false;
  }

  GroupSums sums;
  long multiplier = 1;
  bool afterZ = false;
  std::set<std::string> seen;
  int count = 0;
  for (const std::string& word : words) {
    if (afterZ && word.size() > 1 && word[0] == '(' && word[1] >= '0' && word[1] <= '9') {
      size_t at = 1;
      multiplier = ReadDigits(word, at, kMultiplierCap);
      afterZ = false;
      continue;
    }
    const int index = FindInTable41(word.c_str(), table_.records, table_.count, 0);
    if (index < 0) {
      ExamMessage(owner_, kTableError);
      continue;
    }
    afterZ = table_.records[index][ItemRecord::kClassColumn] == 'z';
    if (!seen.insert(word).second) continue;
    CountItem(table_.records[index], multiplier, true, kBitSameMonthAgain, w_, sums);
    ++count;
  }
  CloseSums(w_, n, count, sums);
  const long points = sums.points;
  // The old letters go with the old points.
  if (!PutLine(summary, SummaryText(points, sums))) return false;
  // A use after the month's first lowers the group's 90-percent items.
  const RepeatPricing repeat = RepeatPricingOf(w_.Chart, first, 0);
  pending.push_back({Pending::kItem, n, StreamItem(n, points - repeat.LoweringAfter(RepeatItemsUsedBefore()))});
  return true;
}

}  // namespace

long StepPoints(const ItemTable& steps, int block, int count, long ownSum) {
  // Record 0 is the title; each block is a head record and its steps.
  int at = 1;
  for (int b = 0; b <= block && at < steps.count; ++b) {
    const int head = at++;
    (void)head;
    const int firstStep = at;
    while (at < steps.count && steps.records[at][0] >= '0' && steps.records[at][0] <= '9') ++at;
    if (b < block) continue;
    const int stepCount = at - firstStep;
    if (stepCount == 0) return ownSum;
    const char* step = steps.records[firstStep + std::min(count, stepCount) - 1];
    size_t position = 0;
    const long points = ReadDigits(std::string_view(step, strnlen(step, kItemRecordWidth)), position, 999999);
    return points == 0 ? ownSum : points;
  }
  return ownSum;
}

ExamOk WriteExamGroups(DwWindowCl& window, TWindow* owner, const ExamEntry& entry) {
  window.ResultLines.Blank();
  for (const ExamRow& row : entry.rows)
    if (row.mark == 1 && row.quantity.empty()) {
      ExamMessage(owner, "薬剤の数量記入なし 再入力して下さい");
      return ExamOk::kRefused;
    }
  // The do-numbers, checked before any of them is acted on.
  const int groups = CountPointers('i', window.Chart.pointers);
  std::vector<std::string> boxes;
  for (const std::string& box : entry.doBoxes) {
    if (box.empty()) break;
    std::string code = box.substr(0, kDoCodeBytes);
    if (code[0] == ' ') {
      ExamMessage(owner, "do番号エラー");
      return ExamOk::kRefused;
    }
    // A priced group's code ("yi3") names an examination group as a plain
    // one does; either must name a group that is there.
    const bool priced = code[0] == 'y';
    size_t at = priced ? 2 : 1;
    const long n = ReadDigits(code, at, 9999);
    // A code of any other form names no examination group.
    if ((code[0] != 'i' && !priced) || n < 1 || n > groups || (priced && code[1] != 'i') ||
        FindPointer('i', static_cast<int>(n), window.Chart.pointers) < 0) {
      ExamMessage(owner, code + " はありません。");
      return ExamOk::kRefused;
    }
    // A group past the entries of judgment bits cannot be priced again.
    if (!priced && n > kLastExamOrdinal) {
      ShowLineCapacityMessage();
      return ExamOk::kRefused;
    }
    boxes.push_back(code);
  }

  VisitSnapshot snapshot(window);
  ExamWriter writer(window, owner);
  bool ok = true;
  for (const std::string& code : boxes) {
    size_t at = code[0] == 'y' ? 2 : 1;
    const int n = static_cast<int>(ReadDigits(code, at, 9999));
    if (code[0] == 'y') {
      // With no item of this OK before it, the group begins an item of its
      // own rather than trailing whatever the record text holds.
      if (writer.pending.empty()) writer.pending.push_back({Pending::kMarker, n, "#i"});
      writer.pending.push_back({Pending::kTableItem, n, "i" + std::to_string(n)});
    } else if (code[0] == 'i') {
      window.ChosenGroup = n;
      if (!(ok = writer.Reprice(n))) break;
    }
  }
  if (ok) ok = writer.WriteRows(entry.rows);
  // Every item must fit the record text; a look-up item takes a few bytes.
  size_t bytes = 0;
  for (const Pending& p : writer.pending) bytes += p.kind == Pending::kTableItem ? 24 : p.text.size();
  if (ok && static_cast<size_t>(window.StreamLength) + bytes + 2 > static_cast<size_t>(kRecordTextSize)) {
    ShowLineCapacityMessage();
    ok = false;
  }
  if (!ok) {
    snapshot.Restore();
    return ExamOk::kRefused;
  }
  const int nextGroup = window.DialogGroupCount;
  for (const Pending& p : writer.pending) {
    if (p.kind == Pending::kMarker || p.kind == Pending::kReference) {
      (void)window.Entries().Append(p.text);
      if (p.kind == Pending::kReference) (void)window.ShowItemLines(p.ordinal, 0);
      continue;
    }
    if (p.kind == Pending::kTableItem) {
      (void)sjis::CopyBounded(window.ReusedGroup, kReusedGroupSize, p.text);
      (void)window.AppendTableItem();
      continue;
    }
    window.ShowItemLines(p.ordinal, 0);
    (void)window.Entries().Append(p.text);
  }
  window.DialogGroupCount = nextGroup;
  char code[kReusedGroupSize];
  std::snprintf(code, sizeof code, "i%d", nextGroup);
  if (writer.pricedStored) window.ReusedGroup[0] = '\0';
  else (void)sjis::CopyBounded(window.ReusedGroup, kReusedGroupSize, code);
  return ExamOk::kWritten;
}
