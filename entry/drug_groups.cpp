#include "entry/drug_groups.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "core/table_values.h"
#include "core/text_convert.h"
#include "entry/quantity_line.h"
#include "entry/set_members.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/drug_points.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/visit_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr size_t kBoxLimit = 4;        // a do box and a days combo
constexpr size_t kQuantityLimit = 32;  // as typed; a usable one is a short plain number
constexpr size_t kNumberLimit = 8;
constexpr size_t kFileLineLimit = 63;
constexpr size_t kResultLineLimit = kEntryResultLineWidth - 1;
constexpr int kInfantAge = 6;

bool OneGroupPerOk(char kind) { return kind == 'v' || kind == 'm' || kind == 'c'; }

void Message(TWindow* owner, const std::string& text) {
  MessageBox(owner, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

using sjis::Cut;

}  // namespace

bool IsPlainNumber(std::string_view text) {
  if (text.empty() || text.size() > kNumberLimit || !IsDigit(text[0])) return false;
  int points = 0;
  for (char c : text) {
    if (c == '.') ++points;
    else if (!IsDigit(c)) return false;
  }
  return points <= 1;
}

namespace {

// Days as a do row's box holds them: a whole number of at most four digits.
constexpr size_t kDaysLimit = 4;
bool IsDays(std::string_view text) {
  return !text.empty() && text.size() <= kDaysLimit && std::all_of(text.begin(), text.end(), IsDigit);
}

// The digits text begins with; a damaged record's run stops at six digits.
int WholeNumber(std::string_view text) {
  size_t at = 0;
  return static_cast<int>(ReadDigits(text, at, 999999));
}

// A record's columns as text: the table keeps a NUL at the name's first
// blank, a file line may be shorter than the record.
std::string Columns(const char* bytes, size_t size) {
  std::string text(bytes, size);
  std::replace(text.begin(), text.end(), '\0', ' ');
  if (text.size() < size_t(kItemRecordWidth)) text.resize(kItemRecordWidth, ' ');
  return text;
}

struct Sums {
  int64_t main = 0;
  int64_t separate = 0;
  int homeUse = 0;

  // A repeated group is priced from the same columns as a new one, so a
  // price of eight characters keeps its first digit.
  void Add(const std::string& columns, std::string_view quantity) {
    const ItemRecord item(columns);
    int64_t yen = PriceTimesQuantity(item.PriceText(), quantity);
    if (item.Class() == 's') separate += yen;
    else main += yen;
    if (item.Class() == 'z') ++homeUse;
  }
  int Points() const { return DrugGroupPoints(main, separate); }
};

const char* FileStem(char kind) {
  switch (kind) {
    case 'p':
    case 's': return "peros";
    case 'm':
    case 'q':
    case 'v': return "inject";
    case 'c': return "ointment";
    default: return nullptr;
  }
}

// A table file of the kind in the own work folder, read once, each line up
// to 63 bytes.
class TableFile {
public:
  explicit TableFile(std::string name) : name_(std::move(name)) {}

  std::string Path() const { return std::string(Settings.wpath[0]) + name_; }

  const std::vector<std::string>* Lines() {
    if (!read_) {
      read_ = true;
      std::string bytes;
      opened_ = !name_.empty() && files::ReadFile(Path(), bytes);
      // Walked as the table loader walks the same file, so that a line's
      // index here is its record's in the switched table.
      TableLines walk(TableTextBody(bytes));
      for (std::string_view line; opened_ && walk.Next(line);) lines_.push_back(Cut(line, kFileLineLimit));
    }
    return opened_ ? &lines_ : nullptr;
  }

private:
  std::string name_;
  bool read_ = false;
  bool opened_ = false;
  std::vector<std::string> lines_;
};

}  // namespace

std::string DrugTableFile(char kind, const char* extension) {
  const char* stem = FileStem(kind);
  return stem ? std::string(stem) + extension : std::string();
}

std::string OtherDrugTableFile(char kind) {
  const ItemTable& table = TableOfKind(kind);
  bool yakLoaded = table.count > 0 && std::strstr(Columns(table.records[0], kItemRecordWidth).c_str(), "yak");
  return DrugTableFile(kind, yakLoaded ? ".sub" : ".yak");
}

namespace {

std::string NameOf(std::string_view line) { return std::string(line.substr(0, line.find(' '))); }

// The slot that reads the kind's table files: their lines have its layout.
char TableLetter(char kind) {
  switch (kind) {
    case 's': return 'p';
    case 'q':
    case 'v': return 'm';
    default: return kind;
  }
}

const char kNoSuchItem[] = " はありません。";
const char kUsageTooLong[] = "用法が長すぎて入りません。";
const char kNameTooLong[] = "薬名が長すぎて入りません。";
const char kBlankInName[] = "薬名に空白があります。";

// ---- the plan: everything OK will write, worked out before it writes

struct Repeat {
  std::string code;
  int ordinal = 0;
  int days = -1;  // -1: the days before stay in force
  int summaryLine = 0;
  int points = 0;
};

struct NewGroup {
  std::vector<std::string> lines;  // result lines, each at most 52 bytes
  std::string summary;
  int days = 0;
  // A special injection: the item's record lines (columns 0 to 32 of its
  // table record, and of the infants' record after it) and their points.
  std::vector<std::string> specialLines;
  int specialPoints = 0;
};

struct Plan {
  std::vector<Repeat> repeats;
  std::vector<NewGroup> groups;
};

class Planner {
public:
  Planner(TWindow* owner, DwWindowCl& window)
      : owner_(owner), window_(window), kind_(static_cast<char>(window.CurrentKind)),
        otherFile_(OtherDrugTableFile(kind_)), subFile_(DrugTableFile(kind_, ".sub")) {}

  bool PlanRepeats(const std::vector<DrugDoRow>& doRows, Plan& plan);
  bool PlanRows(const std::vector<DrugEntryRow>& rows, Plan& plan);

private:
  bool PriceRepeat(Repeat& repeat);
  // Line index of a table file: its price is read from the line, so it is
  // checked as the loader checks a table's lines. False after a message.
  bool FileLineUsable(TableFile& file, size_t index);
  bool TooManyPoints(int points, int days);
  bool PriceRow(const DrugEntryRow& row, std::string_view quantity, Sums& sums);
  // The record a row names: its columns, and its index in the table (-1 for
  // a line of the ".sub" file). False after a message.
  bool RowRecord(const DrugEntryRow& row, std::string& columns, int& index);
  bool PlanSpecialItem(const DrugEntryRow& row, NewGroup& group);
  bool EndGroup(const std::vector<std::string>& lines, const DrugEntryRow* endRow, const std::string& endName,
                std::string_view endQuantity, const Sums& sums, Plan& plan);
  TWindow* owner_;
  DwWindowCl& window_;
  char kind_;
  TableFile otherFile_;
  TableFile subFile_;
};

bool Planner::PlanRepeats(const std::vector<DrugDoRow>& doRows, Plan& plan) {
  const bool bothNeeded = kind_ == 'p' || kind_ == 's';
  for (const DrugDoRow& row : doRows) {
    std::string code = Cut(row.code, kBoxLimit), days = Cut(row.days, kBoxLimit);
    if ((bothNeeded && code.empty() != days.empty()) || (code.empty() && !days.empty())) {
      Message(owner_, "do処方の入力もれです");
      return false;
    }
  }
  for (const DrugDoRow& row : doRows) {
    std::string code = Cut(row.code, kBoxLimit), days = Cut(row.days, kBoxLimit);
    if (code.empty()) continue;
    Repeat repeat;
    repeat.code = code;
    // Only a group of this kind that the chart holds can be repeated.
    bool digits = code.size() > 1 && std::all_of(code.begin() + 1, code.end(), IsDigit);
    repeat.ordinal = digits ? WholeNumber(code.substr(1)) : 0;
    if (code[0] != kind_ || repeat.ordinal < 1 || FindPointer(kind_, repeat.ordinal, window_.Chart.pointers) < 0) {
      Message(owner_, code + " はありません。");
      return false;
    }
    if (!days.empty()) {
      if (!IsDays(days)) {
        Message(owner_, "do処方の入力もれです");
        return false;
      }
      repeat.days = WholeNumber(days);
    }
    if (!PriceRepeat(repeat) || TooManyPoints(repeat.points, repeat.days)) return false;
    plan.repeats.push_back(repeat);
    if (kind_ == 'q') break;  // a special injection repeats one group
  }
  return true;
}

// A group's points over its days beyond any real prescription are a typing
// slip (a quantity or days of eight digits); they would also overflow the
// visit's sums.
bool Planner::TooManyPoints(int points, int days) {
  if (static_cast<long long>(points) * std::max(days, 1) <= kMostGroupPoints) return false;
  Message(owner_, "薬剤料が大きすぎて入りません。数量と日数を確かめて下さい。");
  return true;
}

bool Planner::PriceRepeat(Repeat& repeat) {
  const ChartBuffers& chart = window_.Chart;
  Sums sums;
  for (int line = FindPointer(kind_, repeat.ordinal, chart.pointers); line < kRecordLineCount; ++line) {
    std::string_view text(chart.recordLines[line], strnlen(chart.recordLines[line], kRecordLineWidth));
    if (text.empty() || (text[0] == ' ' && text.size() > 1 && text[1] == ' ')) break;
    if (text[0] == ' ') {
      repeat.summaryLine = line;
      repeat.points = sums.Points();
      return true;
    }
    if (text[0] == '*') continue;
    std::string name = NameOf(text);
    size_t at = text.find_first_not_of(' ', name.size());
    std::string_view quantity = at == std::string_view::npos ? std::string_view() : text.substr(at);
    int found = FindTableItem(name.c_str(), TableOfKind(kind_), window_.LateElderly, 0);
    if (found >= 0) {
      sums.Add(Columns(TableOfKind(kind_).records[found], kItemRecordWidth), quantity);
      continue;
    }
    // An item neither file has would add nothing: the group would be
    // priced below what it holds.
    const std::vector<std::string>* lines = otherFile_.Lines();
    if (!lines) {
      Message(owner_, name + kNoSuchItem);
      return false;
    }
    auto hit = std::find_if(lines->begin(), lines->end(), [&](const std::string& l) { return NameOf(l) == name; });
    if (hit == lines->end()) {
      Message(owner_, "subファイル異常");
      return false;
    }
    if (!FileLineUsable(otherFile_, static_cast<size_t>(hit - lines->begin()))) return false;
    sums.Add(Columns(hit->data(), hit->size()), quantity);
  }
  // A group without its summary line cannot be priced again.
  Message(owner_, repeat.code + " はありません。");
  return false;
}

bool Planner::FileLineUsable(TableFile& file, size_t index) {
  const std::vector<std::string>* lines = file.Lines();
  if (lines && index < lines->size() && TableLineValuesOk(TableLetter(kind_), (*lines)[index])) return true;
  ReportDamagedTableLine(owner_, file.Path().c_str(), static_cast<int>(index) + 1);
  return false;
}

bool Planner::RowRecord(const DrugEntryRow& row, std::string& columns, int& index) {
  const std::string& name = row.name;
  if (row.reference < 0) {
    size_t r = row.reference == -1000 ? 0 : size_t(-row.reference);
    const std::vector<std::string>* lines = subFile_.Lines();
    if (!lines || r >= lines->size() || NameOf((*lines)[r]) != NameOf(name)) {
      Message(owner_, "subファイルに" + name + "がありません");
      return false;
    }
    if (!FileLineUsable(subFile_, r)) return false;
    columns = Columns((*lines)[r].data(), (*lines)[r].size());
    index = -1;
    return true;
  }
  const ItemTable& table = TableOfKind(kind_);
  index = row.reference;
  // A name changed after its pick no longer names the picked record.
  if (index > 0 && index < table.count - 1 && RecordName(table.records[index]) != name.substr(0, name.find('<')))
    index = 0;
  // A typed name has no record of its own (0 is the table's header): it is
  // looked up by its name.
  if (index == 0) index = FindTableItem(name.c_str(), table, window_.LateElderly, 1);
  if (index < 0) return false;  // the look-up's message was shown
  if (index == 0 || index >= table.count - 1) {
    Message(owner_, name + " はありません。");
    return false;
  }
  columns = Columns(table.records[index], kItemRecordWidth);
  return true;
}

bool Planner::PriceRow(const DrugEntryRow& row, std::string_view quantity, Sums& sums) {
  std::string columns;
  int index = 0;
  if (!RowRecord(row, columns, index)) return false;
  sums.Add(columns, quantity);
  return true;
}

bool Planner::PlanSpecialItem(const DrugEntryRow& row, NewGroup& group) {
  std::string columns;
  int index = 0;
  if (!RowRecord(row, columns, index)) return false;
  // The item is priced in points, never in yen.
  if (ItemRecord(columns).PricedInYen()) {
    Message(owner_, "特殊注射の項目が不正です");
    return false;
  }
  auto add = [&](const std::string& record) {
    const ItemRecord item(record);
    group.specialLines.emplace_back(item.Text(0, ItemRecord::kPointsColumn));
    group.specialPoints += WholeNumber(item.NumberText(ItemRecord::kPointsColumn));
  };
  add(columns);
  // An infant's addition stands in the table's next record; the age is
  // taken at the visit.
  const ItemTable& table = TableOfKind(kind_);
  DateYmd visit{window_.VisitDate[0], window_.VisitDate[1], window_.VisitDate[2]};
  int age = YearsSince(ChartHeader(window_.Chart).BirthDate(), visit);
  if (ItemRecord(columns).Type() == 'j' && age >= 0 && age < kInfantAge && index > 0 && index + 1 < table.count - 1)
    add(Columns(table.records[index + 1], kItemRecordWidth));
  return true;
}

bool Planner::EndGroup(const std::vector<std::string>& lines, const DrugEntryRow* endRow, const std::string& endName,
                       std::string_view endQuantity, const Sums& sums, Plan& plan) {
  NewGroup group;
  group.lines = lines;
  group.days = OneGroupPerOk(kind_) ? 1 : WholeNumber(endQuantity);
  int points = sums.Points();
  char head[16];
  std::snprintf(head, sizeof head, " %d%s", points, sums.homeUse > 0 ? "z" : "");
  group.summary = head;
  // The usage is kept whole or refused: a cut one would be printed on the
  // slip as the whole instruction.
  if (!endName.empty() && endName[0] == '@') group.summary += "b" + endName.substr(1);
  if (group.summary.size() > kResultLineLimit) {
    Message(owner_, kUsageTooLong);
    return false;
  }
  if (window_.DrugPickMode && points == 1) {
    Message(owner_, "１５円以下で薬剤料はとれません。");
    return true;  // the group is dropped
  }
  if (TooManyPoints(points, group.days)) return false;
  if (kind_ == 'q' && !PlanSpecialItem(*endRow, group)) return false;
  plan.groups.push_back(group);
  return true;
}

bool Planner::PlanRows(const std::vector<DrugEntryRow>& rows, Plan& plan) {
  struct Row {
    std::string name, quantity;
    bool Empty() const { return name.empty() && quantity.empty(); }
    bool Usage() const { return (name.empty() || name[0] == '@') && !quantity.empty(); }
    bool Comment() const { return !name.empty() && name[0] == '*'; }
    bool Bare() const { return !name.empty() && name[0] != '*' && name[0] != '@' && quantity.empty(); }
    bool Drug() const { return !name.empty() && name[0] != '*' && name[0] != '@' && !quantity.empty(); }
  };
  // Names are read whole: a drug line or a usage that does not fit its
  // line is refused below, never cut.
  std::vector<Row> read;
  for (const DrugEntryRow& r : rows) read.push_back({r.name, Cut(r.quantity, kQuantityLimit)});
  size_t k = 0;
  while (k < read.size() && !read[k].Empty()) ++k;
  if (k == 0) return true;

  int bare = 0, usage = 0, comments = 0;
  for (size_t i = 0; i < k; ++i) {
    bare += read[i].Bare();
    usage += read[i].Usage();
    comments += read[i].Comment();
  }
  bool refused = false;
  if (kind_ == 'p' || kind_ == 's') refused = bare > 0 || (usage == 0 && !window_.PriceOnlyMode);
  else if (kind_ == 'm' || kind_ == 'v') refused = bare > 0 || usage > 0;
  else if (kind_ == 'q') {
    // A usage row would end the group before its special item, which then
    // has no record to write.
    if (bare != 1 || usage > 0) {
      Message(owner_, "特殊注射の記入が不正です");
      return false;
    }
  }
  // A quantity is written into its columns and priced: a plain short number,
  // above 0 for a drug; the days of a usage row count whole.
  const bool usageGivesDays = !OneGroupPerOk(kind_);
  for (size_t i = 0; i < k && !refused; ++i) {
    const std::string& quantity = read[i].quantity;
    if (read[i].Drug()) refused = !IsPlainNumber(quantity) || DecimalTenThousandths(quantity) <= 0;
    else if (read[i].Usage()) refused = usageGivesDays ? !IsDays(quantity) : !IsPlainNumber(quantity);
  }
  if (refused) {
    Message(owner_, "記入が不正です");
    return false;
  }

  const size_t limit = OneGroupPerOk(kind_) ? read.size() : k;
  std::vector<std::string> lines;
  Sums sums;
  bool ended = false;
  // A group needs a drug: one of only a usage or comments (a quantity typed
  // without its drug reads as a usage row) would be billed for nothing. The
  // special injection's group is its item.
  int drugs = 0;
  auto drugless = [&]() {
    if (kind_ == 'q' || drugs > 0) return false;
    Message(owner_, "記入が不正です");
    return true;
  };
  size_t i = 0;
  for (; i < limit && !ended; ++i) {
    const Row& row = read[i];
    if (row.Comment()) {
      lines.push_back(Cut(row.name, kResultLineLimit));
      continue;
    }
    if (row.Drug()) {
      // The stored line is read back as the name up to its first blank and
      // the quantity after the blanks.
      if (row.name.find(' ') != std::string::npos) {
        Message(owner_, kBlankInName);
        return false;
      }
      if (!PriceRow(rows[i], row.quantity, sums)) return false;
      std::string line = QuantityLine(row.name, row.quantity, rows[i].typeLetter);
      if (line.empty()) {
        Message(owner_, kNameTooLong);
        return false;
      }
      lines.push_back(line);
      ++drugs;
      continue;
    }
    bool named = !row.name.empty() && row.name[0] != '@';
    bool ends = row.Usage() || (OneGroupPerOk(kind_) && row.Empty()) ||
                ((kind_ == 'q' || kind_ == 'c') && named && row.quantity.empty());
    if (!ends) continue;
    if (drugless()) return false;
    if (kind_ == 'c' && named) {
      // An external drug's usage stands on a line of its own.
      if (row.name.size() > kResultLineLimit) {
        Message(owner_, kUsageTooLong);
        return false;
      }
      lines.push_back(row.name);
    }
    if (!EndGroup(lines, &rows[i], row.name, row.quantity, sums, plan)) return false;
    lines.clear();
    sums = Sums();
    drugs = 0;
    ended = OneGroupPerOk(kind_) || kind_ == 'q';
  }
  // The rows of one group per OK end with the rows themselves.
  if (OneGroupPerOk(kind_) && !ended && !lines.empty()) {
    if (drugless()) return false;
    if (!EndGroup(lines, nullptr, "", "", sums, plan)) return false;
    ended = true;
  }
  // Rows the groups did not take would be lost without a word.
  bool leftOver = !lines.empty() && !window_.PriceOnlyMode;
  for (; i < read.size() && (OneGroupPerOk(kind_) || kind_ == 'q'); ++i) leftOver = leftOver || !read[i].Empty();
  if (leftOver) {
    Message(owner_, "記入が不正です");
    return false;
  }
  return true;
}

int UsedPointers(const ChartBuffers& chart) {
  const int free = FreePointerEntry(chart);
  return free < 0 ? kPointerCount : free;
}

}  // namespace

DrugOkResult WriteDrugGroups(TWindow* owner, DwWindowCl& window, const std::vector<DrugDoRow>& doRows,
                             const std::vector<DrugEntryRow>& rows) {
  const char kind = static_cast<char>(window.CurrentKind);
  Plan plan;
  Planner planner(owner, window);
  if (!planner.PlanRepeats(doRows, plan)) return DrugOkResult::kRefused;
  if (!(kind == 'q' && !plan.repeats.empty()) && !planner.PlanRows(rows, plan)) return DrugOkResult::kRefused;

  // The new groups must fit the record lines and the pointer entries whole.
  int needed = 0;
  for (const NewGroup& g : plan.groups)
    needed += static_cast<int>(g.lines.size()) + 1 + (g.specialLines.empty() ? 0 : static_cast<int>(g.specialLines.size()) + 1);
  if (CountUsedLines(window.Chart.recordLines) + needed > kRecordLineCount ||
      UsedPointers(window.Chart) + static_cast<int>(plan.groups.size()) > kPointerCount) {
    ShowLineCapacityMessage();
    return DrugOkResult::kRefused;
  }

  for (const Repeat& r : plan.repeats) {
    if (r.days >= 0) window.CurrentDays = r.days;
    window.ChosenGroup = r.ordinal;
    std::memcpy(window.ReusedGroup, r.code.c_str(), r.code.size() + 1);
    WriteSummaryPoints(window.Chart.recordLines[r.summaryLine], r.points);
    (void)window.ShowItemLines(r.ordinal, 0);
    if (window.AppendDrugItem() < 0) return DrugOkResult::kStopped;
  }
  window.ChosenGroup = 0;

  for (const NewGroup& g : plan.groups) {
    window.CurrentDays = g.days;
    window.ResultLines.Blank();
    // The rows of one dialog always leave room for the summary line.
    int line = 0;
    for (size_t k = 0; k < g.lines.size() && line < kEntryResultLineCount - 1; ++k)
      (void)sjis::CopyBounded(window.ResultLines.lines[line++], kEntryResultLineWidth, g.lines[k]);
    (void)sjis::CopyBounded(window.ResultLines.lines[line], kEntryResultLineWidth, g.summary);
    if (window.StoreEntryLines() != StoreLinesResult::kStored) return DrugOkResult::kStopped;
    window.DialogGroupCount = CountPointers(kind, window.Chart.pointers);
    std::snprintf(window.ReusedGroup, sizeof window.ReusedGroup, "%c%d", kind, window.DialogGroupCount);
    window.ChosenGroup = 0;
    if (!g.specialLines.empty()) {
      // The special item and its summary follow the group's own lines.
      int at = CountUsedLines(window.Chart.recordLines);
      for (const std::string& text : g.specialLines) std::memcpy(window.Chart.recordLines[at++], text.c_str(), text.size() + 1);
      std::snprintf(window.Chart.recordLines[at], kRecordLineWidth, " %d", g.specialPoints);
    }
    (void)window.ShowItemLines(window.DialogGroupCount, 0);
    if (window.AppendDrugItem() < 0) return DrugOkResult::kStopped;
  }
  return DrugOkResult::kDone;
}
