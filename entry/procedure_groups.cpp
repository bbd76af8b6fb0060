#include "entry/procedure_groups.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "entry/drug_groups.h"
#include "entry/set_members.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/drug_points.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/visit_entries.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr size_t kLineBytes = kRecordLineWidth - 1;          // a record line's text
constexpr size_t kResultBytes = kEntryResultLineWidth - 1;   // a result line's text
constexpr size_t kDoBoxLimit = 4;
// More than any item a group or a do-number adds to the record text
// ("#t150:9999999", "#tt150;99999").
constexpr int kItemBytesBound = 16;
constexpr int64_t kPointsCap = 99999999;

const char* const kNoQuantity = "薬剤の数量記入なし 再入力して下さい";
const char* const kBadEntry = "記入が不正です";
const char* const kDoNumberError = "do番号エラー";
const char* const kNoSuchGroup = "%s はありません。";
const char* const kFifteenYen = "１５円以下で薬剤料はとれません。";

int ClampPoints(int64_t points) { return static_cast<int>(std::clamp<int64_t>(points, 0, kPointsCap)); }

void Tell(TWindow* owner, const std::string& text) {
  MessageBox(owner, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

// A kind-table record, copied: a look-up made while the groups are written
// may load the tables again.
class Record {
public:
  explicit Record(const char* bytes) : bytes_(bytes, kItemRecordWidth - 1) {}

  std::string Name() const { return std::string(bytes_.c_str()); }
  ItemRecord View() const { return ItemRecord(bytes_); }
  char Type() const { return View().Type(); }
  char Class() const { return View().Class(); }
  // The number from a column as the number reader takes it (leading blanks
  // skipped).
  long NumberFrom(size_t column) const { return View().Number(column); }
  // The word from a column: its leading blanks skipped, up to the next blank.
  std::string WordFrom(int column) const {
    std::string text = Text(column);
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find(' ', at) - at);
  }
  // A drug's value holds a "." (a price); a procedure's does not.
  bool IsDrug() const { return IsDrugRecord(bytes_.c_str()); }
  // Columns 0 to count - 1, the NUL after the name read as a blank: an item
  // line takes its record's columns up to the end of a group's item line.
  std::string Columns(int count) const {
    std::string out = bytes_.substr(0, static_cast<size_t>(count));
    std::replace(out.begin(), out.end(), '\0', ' ');
    return out;
  }

private:
  std::string Text(int column) const { return std::string(bytes_.c_str() + column); }
  std::string bytes_;
};

// The row as OK works on it: a comment, or an item with its record.
struct Row {
  std::string text;
  std::string quantity;
  bool comment = false;
  std::optional<Record> record;
};

enum class Sort { kSingle, kHomeCare, kTimeAddition, kPriced };

struct Group {
  Sort sort = Sort::kSingle;
  // The record lines of a plain group, its summary line last; the result
  // lines of a priced group, whose summary line is written after storing.
  std::vector<std::string> lines;
  int points = 0;
  bool homeUse = false;
  bool dropped = false;    // a priced group of 1 point from the drug list
  bool atFirstRow = false;
  int RecordLines() const { return static_cast<int>(lines.size()) + (sort == Sort::kPriced ? 1 : 0); }
};

struct Box {
  bool priced = false;
  int n = 0;
  int summaryLine = -1;  // the repeated group's summary line to reprice, or -1
  int points = 0;
};

// The number a do-number box holds from a position on (0 when none).
int NumberAfter(const std::string& code, size_t at) {
  if (at >= code.size()) return 0;
  return static_cast<int>(std::clamp<long>(std::strtol(code.c_str() + at, nullptr, 10), INT_MIN, INT_MAX));
}

std::string Summary(int points, const std::string& letters = std::string()) {
  return " " + std::to_string(points) + letters;
}

// The record of an item row: the one picked into the row while the row
// still names it; else the item the text names (a row typed by hand).
std::optional<Record> RowRecord(const ProcedureRow& row, const ItemTable& table, int lateElderly) {
  std::string typed = row.text.substr(0, row.text.find_first_of(" <"));
  int index = row.tableIndex;
  if (index <= 0 || index >= table.count - 1 || typed != sjis::Cut(Record(table.records[index]).Name(), kPickedNameBytes))
    index = FindTableItem(row.text.c_str(), table, lateElderly, 0);
  // The table's header record names the table, not an item.
  if (index < 1) {
    char text[128];
    std::snprintf(text, sizeof text, kNoSuchGroup, sjis::Cut(typed, 80).c_str());
    MessageBox(nullptr, text, "エラー", MB_OK);
    return std::nullopt;
  }
  return Record(table.records[index]);
}

class Writer {
public:
  Writer(DwWindowCl& window, TWindow* owner)
      : window_(window), owner_(owner), kind_(static_cast<char>(window.CurrentKind)) {}

  ProcedureOk Run(const ProcedureEntry& entry) {
    if (!ReadRows(entry) || !CheckDrugQuantities() || !CheckBoxes(entry)) return ProcedureOk::kRefused;
    PlanGroups();
    if (!CheckRoom()) return ProcedureOk::kRefused;
    WriteBoxes();
    window_.ReusedGroup[0] = '\0';
    WriteGroups();
    return ProcedureOk::kWritten;
  }

private:
  // ---- checks, before anything is written

  bool ReadRows(const ProcedureEntry& entry) {
    const ItemTable& table = TableOfKind(kind_);
    size_t end = 0;
    while (end < entry.rows.size() && !entry.rows[end].text.empty()) ++end;
    // The rows end at the first row without an item text; anything below it
    // would never be written, so the user is told instead of losing it.
    for (size_t i = end; i < entry.rows.size(); ++i)
      if (!entry.rows[i].text.empty() || !entry.rows[i].quantity.empty()) {
        Tell(owner_, kBadEntry);
        return false;
      }
    for (size_t i = 0; i < end; ++i) {
      const ProcedureRow& in = entry.rows[i];
      Row row;
      row.text = in.text;
      row.quantity = in.quantity;
      row.comment = in.tableIndex < 0 || in.text[0] == '*';
      if (!row.comment) {
        row.record = RowRecord(in, table, window_.LateElderly);
        if (!row.record) return false;
      }
      rows_.push_back(std::move(row));
    }
    return true;
  }

  // A quantity prices its row (or counts its minutes): one the number
  // readers would take as 0 ("１５" typed full width) would drop the drug
  // as a group of 15 yen or less.
  bool CheckDrugQuantities() {
    for (const Row& row : rows_) {
      if (row.record && row.record->IsDrug() && row.quantity.empty()) {
        Tell(owner_, kNoQuantity);
        return false;
      }
      if (row.record && !row.quantity.empty() &&
          (!IsPlainNumber(row.quantity) || DecimalTenThousandths(row.quantity) <= 0)) {
        Tell(owner_, kBadEntry);
        return false;
      }
    }
    return true;
  }

  bool NoSuchGroup(const std::string& code) {
    char text[64];
    std::snprintf(text, sizeof text, kNoSuchGroup, code.c_str());
    Tell(owner_, text);
    return false;
  }

  bool CheckBoxes(const ProcedureEntry& entry) {
    const ChartBuffers& chart = window_.Chart;
    for (const std::string& typed : entry.doBoxes) {
      std::string code = sjis::Cut(typed, kDoBoxLimit);
      if (code.empty()) break;
      if (code[0] == ' ') {
        Tell(owner_, kDoNumberError);
        return false;
      }
      Box box;
      box.priced = code[0] == 'y';
      box.n = NumberAfter(code, box.priced ? 2 : 1);
      // A group that is not there (none of that number, or an entry that
      // names no line) is refused for both sorts of box.
      const int first = box.n >= 1 ? FindPointer(kind_, box.n, chart.pointers) : -1;
      if (first < 0) return NoSuchGroup(code);
      if (!box.priced) {
        std::string line(chart.recordLines[first], strnlen(chart.recordLines[first], kRecordLineWidth));
        std::string name = line.substr(0, line.find_first_of("/< "));
        const ItemTable& table = TableOfKind(kind_);
        int found = FindTableItem(name.c_str(), table, window_.LateElderly, 1);
        if (found < 0) return false;
        // A visit is priced by its own fee, whatever the group held before.
        if (!sjis::Contains(line, "往診")) {
          box.summaryLine = SummaryLineOf(first);
          box.points = static_cast<int>(Record(table.records[found]).NumberFrom(ItemRecord::kPointsColumn));
        }
      }
      boxes_.push_back(box);
    }
    return true;
  }

  int SummaryLineOf(int first) const {
    for (int line = first; line < kRecordLineCount; ++line)
      if (window_.Chart.recordLines[line][0] == ' ') return line;
    return -1;
  }

  // ---- the groups the rows make

  void PlanGroups() {
    size_t i = 0;
    while (i < rows_.size()) {
      const Row& row = rows_[i];
      if (row.comment) {
        ++i;  // a comment that no item took
      } else if (row.quantity.empty()) {
        i = kind_ == 'h' && row.record->Type() == '1' ? PlanHomeCareRun(i) : PlanSingleItem(i);
      } else if (sjis::Contains(row.text, "時間加算")) {
        PlanTimeAddition(row);
        ++i;
      } else {
        i = PlanPricedGroup(i);
      }
    }
  }

  int Percent(const char* code, int variant) {
    int value = ConstPoints(code, variant);
    return value > 0 ? value : 0;  // a missing code (message shown) adds nothing
  }

  size_t PlanSingleItem(size_t i) {
    const Record& record = *rows_[i].record;
    const char itemClass = record.Class();
    const int points = static_cast<int>(record.NumberFrom(ItemRecord::kPointsAfterLimitColumn));
    Group group;
    std::string line = record.Columns(ItemRecord::kGroupLineEnd);

    int agePercent = 0, timePercent = 0;
    char ageLetter = 0, timeLetter = 0;
    const int visitAge = InfantAgeClass(ChartHeader(window_.Chart).BirthDate(), VisitDay());
    if (kind_ == 'o' && itemClass != 'h') {
      if (visitAge == 1) {
        agePercent = Percent("JOB", 0);
        ageLetter = 'j';
      } else if (visitAge == 2 || visitAge == 3) {
        agePercent = Percent("JOJ", 0);
        ageLetter = 'b';
      }
    }
    if (kind_ == 't' && itemClass == 'g' && visitAge >= 1 && visitAge <= 3) {
      agePercent = Percent("JTG", 0);
      ageLetter = 'g';
    }
    bool timed = kind_ == 'o' && itemClass != 'h';
    if (kind_ == 't') {
      // Without its threshold no treatment takes the addition.
      int threshold = ConstPoints("JTR", window_.LateElderly);
      timed = threshold >= 0 && threshold < points;
    }
    if (timed) {
      static const struct {
        int dayType;
        const char* code;
        char letter;
      } kTimes[] = {{7, "JHH", 'h'}, {8, "JTE", 'e'}, {9, "JHN", 'n'}};
      for (const auto& t : kTimes)
        if (window_.DayType == t.dayType) {
          timePercent = Percent(t.code, window_.LateElderly);
          timeLetter = t.letter;
        }
    }

    if (record.Type() == 'd') line = DateForm(line, itemClass);
    group.lines.push_back(sjis::Cut(line, kLineBytes));
    size_t next = i + 1;
    for (; next < rows_.size() && rows_[next].comment; ++next) group.lines.push_back(sjis::Cut(rows_[next].text, kLineBytes));

    const int ageAddition = PercentAddition(points, agePercent);
    const int timeAddition = PercentAddition(points, timePercent);
    std::string letters;
    if (timeAddition != 0) letters += timeLetter;
    if (ageAddition != 0) letters += ageLetter;
    group.points = ClampPoints(int64_t(points) + timeAddition + ageAddition);
    group.lines.push_back(Summary(group.points, letters));
    groups_.push_back(std::move(group));
    return next;
  }

  DateYmd VisitDay() const {
    DateYmd date;
    date.year = window_.VisitDate[0];
    date.month = window_.VisitDate[1];
    date.day = window_.VisitDate[2];
    return date;
  }

  // "name/12日施行": done on the day, handed over on the day, or begun on
  // that date (a treatment of any other class).
  std::string DateForm(std::string line, char itemClass) const {
    size_t blank = line.find(' ');
    line = (blank == std::string::npos ? line : line.substr(0, blank)) + "/";
    char text[32];
    const int month = window_.VisitDate[1], day = window_.VisitDate[2];
    if (kind_ == 'o' || (kind_ == 't' && itemClass == 'g')) std::snprintf(text, sizeof text, "%d日施行", day);
    else if (kind_ == 't') std::snprintf(text, sizeof text, "%d月%d日初回", month, day);
    else std::snprintf(text, sizeof text, "%d日交付", day);
    return line + text;
  }

  size_t PlanHomeCareRun(size_t i) {
    Group group;
    group.sort = Sort::kHomeCare;
    const int base = static_cast<int>(rows_[i].record->NumberFrom(ItemRecord::kPointsColumn));
    int last = base;
    size_t next = i;
    for (; next < rows_.size() && !rows_[next].comment; ++next) {
      char type = rows_[next].record->Type();
      if (type != '1' && type != '2' && type != '3') break;
      // A home-care set line drops the limit digit.
      group.lines.push_back(rows_[next].record->Columns(ItemRecord::kLimitColumn));
      last = static_cast<int>(rows_[next].record->NumberFrom(ItemRecord::kPointsColumn));
    }
    group.points = HomeCareSetPoints(base, last, static_cast<int>(next - i));
    group.lines.push_back(Summary(group.points));
    groups_.push_back(std::move(group));
    return next;
  }

  void PlanTimeAddition(const Row& row) {
    const Record& record = *row.record;
    Group group;
    group.sort = Sort::kTimeAddition;
    std::string line = record.Name() + " " + row.quantity + "分";
    std::string columns = record.Columns(ItemRecord::kGroupLineEnd);
    if (line.size() < columns.size()) line += columns.substr(line.size());
    group.lines.push_back(sjis::Cut(line, kLineBytes));
    group.points = TimeAdditionPoints(static_cast<int>(record.NumberFrom(ItemRecord::kPointsColumn)), row.quantity);
    group.lines.push_back(Summary(group.points));
    groups_.push_back(std::move(group));
  }

  size_t PlanPricedGroup(size_t i) {
    Group group;
    group.sort = Sort::kPriced;
    group.atFirstRow = i == 0;
    int64_t yen = 0, flagged = 0;
    size_t next = i;
    for (; next < rows_.size(); ++next) {
      const Row& row = rows_[next];
      if (row.comment) {
        group.lines.push_back(sjis::Cut(row.text, kResultBytes));
        continue;
      }
      // A plain item, and a time addition (priced by its minutes, never as
      // a material), begin a group of their own.
      if (row.quantity.empty() || (next > i && sjis::Contains(row.text, "時間加算"))) break;
      const Record& record = *row.record;
      const bool oxygen = sjis::Contains(row.text, "酸素");
      std::string price = oxygen ? record.WordFrom(ItemRecord::kPriceColumn) : std::string();
      std::string letters = row.quantity + record.Type();
      if (record.Class() != ' ') letters += record.Class();
      std::string name = row.text;
      if (oxygen) {
        name = sjis::Cut(name, ItemRecord::kOxygenPriceColumn);
        name.resize(ItemRecord::kOxygenPriceColumn, ' ');
        name += price;
      }
      // The quantity and the letters always fit; a long name gives way.
      size_t room = kResultBytes > letters.size() + 2 ? kResultBytes - letters.size() - 2 : 0;
      group.lines.push_back(sjis::Cut(name, room) + "  " + letters);
      if (oxygen) {
        yen += OxygenYen(price, row.quantity);
      } else if (record.Class() == ' ') {
        yen += WholeYen(record.WordFrom(ItemRecord::kPriceColumn), row.quantity);
      } else {
        flagged += WholeYen(record.WordFrom(ItemRecord::kPointsColumn), row.quantity);
        if (record.Class() == 'z') group.homeUse = true;
      }
    }
    group.points = PricedGroupPoints(yen, flagged);
    group.dropped = window_.DrugPickMode && group.points == 1;
    groups_.push_back(std::move(group));
    return next;
  }

  // ---- room for everything, before anything is written

  bool CheckRoom() {
    const ChartBuffers& chart = window_.Chart;
    int lines = 0, pointers = 0;
    for (const Group& group : groups_) {
      if (group.dropped) continue;
      lines += group.RecordLines();
      ++pointers;
    }
    const int firstPointer = FreePointerEntry(chart);
    const int items = static_cast<int>(boxes_.size() + groups_.size());
    if (CountUsedLines(chart.recordLines) + lines > RecordLineLimit(chart) ||
        (pointers > 0 && (firstPointer < 0 || firstPointer + pointers > kPointerCount)) ||
        window_.StreamLength + items * kItemBytesBound + kRecordTextReserve > kRecordTextSize) {
      ShowLineCapacityMessage();
      return false;
    }
    return true;
  }

  // ---- writing

  void SetReusedGroup(int n) {
    DoCodeParts code{kind_, n, false};
    (void)FormatDoCode(code, window_.ReusedGroup, sizeof window_.ReusedGroup);
  }

  // Room was made sure of before anything was written.
  void BeginItem() { (void)AppendToRecordText(window_.Chart, window_.StreamLength, std::string("#") + kind_); }

  void WriteBoxes() {
    for (const Box& box : boxes_) {
      SetReusedGroup(box.n);
      if (box.priced) {
        // A priced group joins the item of a plain box just before it.
        if (!plainBox_) BeginItem();
        plainBox_ = false;
        (void)window_.AppendTableItem();
      } else {
        plainBox_ = true;
        window_.ChosenGroup = box.n;
        if (box.summaryLine >= 0) PutLine(window_.Chart.recordLines[box.summaryLine], Summary(box.points));
        (void)window_.ShowItemLines(box.n, 0);
        window_.AppendProcedureItem();
      }
      itemBegun_ = true;
    }
  }

  static void PutLine(char* line, const std::string& text) {
    std::string fitted = sjis::Cut(text, kLineBytes);
    std::memcpy(line, fitted.data(), fitted.size());
    line[fitted.size()] = '\0';
  }

  void AddPointer(int firstLine) {
    int entry = FreePointerEntry(window_.Chart);
    if (entry < 0) return;  // room was made sure of
    std::snprintf(window_.Chart.pointers[entry], kPointerWidth, "%c%d", kind_, firstLine);
  }

  void WriteGroups() {
    bool markerDue = false;
    for (const Group& group : groups_) {
      if (group.sort != Sort::kPriced) {
        const int first = CountUsedLines(window_.Chart.recordLines);
        for (size_t k = 0; k < group.lines.size(); ++k) PutLine(window_.Chart.recordLines[first + k], group.lines[k]);
        AddPointer(first);
        ++window_.DialogGroupCount;
        (void)window_.ShowItemLines(window_.DialogGroupCount, 0);
        SetReusedGroup(window_.DialogGroupCount);
        window_.AppendProcedureItem();
        itemBegun_ = true;
        continue;
      }
      if (group.atFirstRow && !plainBox_) markerDue = true;
      if (group.dropped) {
        Tell(owner_, kFifteenYen);
        continue;
      }
      EntryResultLines& result = window_.ResultLines;
      result.Blank();
      for (size_t k = 0; k < group.lines.size() && k < size_t(kEntryResultLineCount); ++k)
        (void)sjis::CopyBounded(result.lines[k], kEntryResultLineWidth, group.lines[k]);
      if (window_.StoreEntryLines() != StoreLinesResult::kStored) return;
      PutLine(window_.Chart.recordLines[CountUsedLines(window_.Chart.recordLines)],
              Summary(group.points, group.homeUse ? "z" : ""));
      ++window_.DialogGroupCount;
      window_.ReusedGroup[0] = '\0';
      // Nothing to join: a priced group that follows no item of this OK
      // begins one of its own.
      if (markerDue || !itemBegun_) BeginItem();
      (void)window_.AppendTableItem();
      itemBegun_ = true;
    }
  }

  DwWindowCl& window_;
  TWindow* owner_;
  const char kind_;
  std::vector<Row> rows_;
  std::vector<Box> boxes_;
  std::vector<Group> groups_;
  bool plainBox_ = false;  // the do-number boxes ended with a plain box
  bool itemBegun_ = false;
};

// Ten-thousandths of the decimal text (blanks in front skipped), 0 when
// it is no number.
int64_t TenThousandths(const std::string& text) {
  size_t at = text.find_first_not_of(' ');
  return at == std::string::npos ? 0 : std::max<int64_t>(0, DecimalTenThousandths(std::string_view(text).substr(at)));
}

// price × quantity × factor in units of 10^-8, capped far above any real sum.
int64_t Product(const std::string& price, const std::string& quantity, int factor) {
  __int128 product = static_cast<__int128>(TenThousandths(price)) * TenThousandths(quantity) * factor;
  const __int128 cap = static_cast<__int128>(INT64_C(1000000000000)) * 100000000;
  return static_cast<int64_t>(std::min(product, cap) / 100000000);
}

}  // namespace

ProcedureOk WriteProcedureGroups(DwWindowCl& window, TWindow* owner, const ProcedureEntry& entry) {
  return Writer(window, owner).Run(entry);
}

int PercentAddition(int points, int percent) {
  int64_t product = int64_t(points) * percent;
  int64_t addition = product / 100 + (product % 100 > 50 ? 1 : 0);
  return ClampPoints(addition);
}

int PricedGroupPoints(int64_t yen, int64_t flaggedYen) {
  int64_t points = 1;
  int64_t above = yen * 100 - 1500;  // hundredths of a yen above 15 yen
  if (above > 0) points += (above + 999) / 1000;
  if (flaggedYen != 0) {
    int64_t m = flaggedYen * 100 - (points == 1 ? 1000 : 0);
    if (m >= 500) points += (m - 500) / 1000 + 1;
  }
  return ClampPoints(points);
}

int64_t WholeYen(const std::string& price, const std::string& quantity) { return Product(price, quantity, 1); }

int64_t OxygenYen(const std::string& price, const std::string& quantity) {
  int64_t hundredths = Product(price, quantity, 130);
  return hundredths / 100 + (hundredths % 100 >= 50 ? 1 : 0);
}

int HomeCareSetPoints(int base, int lastNumber, int runLength) {
  if (runLength <= 1) return base;
  if (lastNumber >= 300) return ClampPoints(int64_t(base) + lastNumber);
  return ClampPoints(int64_t(base) + int64_t(base) * lastNumber / 100);
}

int TimeAdditionPoints(int points, const std::string& minutes) {
  const int64_t typed = std::min<int64_t>(std::strtoll(minutes.c_str(), nullptr, 10), kPointsCap);
  if (typed <= 60) return points;
  return ClampPoints(int64_t(points) + (typed - 60) * points / 30);
}
