#include "entry/imaging_groups.h"

#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "entry/do_list.h"
#include "entry/drug_groups.h"
#include "entry/imaging_choices.h"
#include "entry/quantity_line.h"
#include "entry/visit_snapshot.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/drug_points.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/visit_entries.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kReferenceBytesBound = 16;
constexpr char kTogether[] = "(同時併施)";

void Say(TWindow* owner, const std::string& text) {
  MessageBox(owner, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

bool Holds(std::string_view text, std::string_view part) {
  for (size_t i = 0; i + part.size() <= text.size(); i = sjis::NextChar(text, i))
    if (text.compare(i, part.size(), part) == 0) return true;
  return false;
}

std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

bool HasAddition(const FilmBlock& b) { return !b.addition.empty() && b.addition != kNoFilmAddition; }

// The line of a film block, or "" when the block is passed over.
std::string FilmBlockLine(const FilmBlock& b) {
  const bool full = !b.part.empty() && !b.directions.empty() && !b.size.empty() && !b.count.empty();
  if (!HasAddition(b)) return full ? b.part + " " + b.directions + "方向 " + b.size + "切 " + b.count + "枚" : "";
  if (b.part.empty() || b.directions.empty()) return "";
  static const std::pair<const char*, const char*> kAdditions[] = {
      {"単純", "電子画像管理加算単純"}, {"特殊", "電子画像管理加算特殊"}, {"乳房", "電子画像管理加算乳房"},
      {"造影", "電子画像管理加算造影剤使用"}, {"デジタル", "ﾃﾞｼﾞﾀﾙ映像化処理加算"}, {"ﾃﾞｼﾞﾀﾙ", "ﾃﾞｼﾞﾀﾙ映像化処理加算"}};
  for (const auto& [word, line] : kAdditions)
    if (Holds(b.addition, word)) return b.part + " " + b.directions + "方向 " + line;
  return "";
}

// The line of another doctor's films.
std::string OtherDoctorLine(const OtherDoctorFilms& o) {
  return "他医写真診断" + FirstWord(o.kind) + o.part + " " + (o.count.empty() ? "1" : o.count) + "回";
}

// The line of a photography item with the films of the row after it.
std::string PhotographyLine(const ImagingRow& row, const ImagingRow& films, bool together) {
  const size_t sizeBytes = sjis::CharLength(films.text, 0);
  return FirstWord(row.text) + (together ? kTogether : "") + " " + films.text.substr(0, sizeBytes) + "切 " +
         films.quantity + "枚";
}

// The word of a record from a column on (leading blanks skipped), up to the
// next blank or the record's end.
std::string RecordWord(const char* record, int column) {
  std::string_view text(record, kItemRecordWidth - 1);
  size_t at = text.find_first_not_of(std::string_view(" \0", 2), static_cast<size_t>(column));
  if (at == std::string_view::npos) return std::string();
  size_t end = text.find_first_of(std::string_view(" \0", 2), at);
  return std::string(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

// The drugs and materials of the rows, from the first such row: its result
// lines, and the points it is worth.
struct PricedGroup {
  std::vector<std::string> lines;
  int points = 0;  // of the drugs' yen
  int materialPoints = 0;
  bool Present() const { return !lines.empty(); }
  // One point and no material: nothing that can be charged.
  bool TooCheap() const { return points == 1 && materialPoints == 0; }
};

class ImagingWriter {
public:
  ImagingWriter(DwWindowCl& window, TWindow* owner)
      : w_(window), owner_(owner), table_(TableOfKind('x')) {}

  bool Check(const ImagingEntry& entry);
  bool Write(const ImagingEntry& entry);

private:
  bool IsFilmEntry(const ImagingRow& row) const { return row.tableIndex >= table_.count - 1; }
  bool IsRecord(const ImagingRow& row) const { return row.tableIndex > 0 && row.tableIndex < table_.count - 1; }
  char TypeOf(const ImagingRow& row) const { return IsRecord(row) ? ItemRecord::OfTable(table_.records[row.tableIndex]).At(ItemRecord::kTypeColumn) : 0; }
  static bool IsPriced(const ImagingRow& row) {
    return row.mark == kImagingDrugRow || row.mark == kImagingMaterialRow;
  }
  // together: a film block's line heads the item rows' group.
  bool CheckRows(const std::vector<ImagingRow>& rows, bool together);
  bool CheckBlocks(const std::vector<FilmBlock>& blocks);
  bool CheckDoBoxes(const std::vector<std::string>& boxes);
  bool CheckOthers(const std::vector<OtherDoctorFilms>& others);
  void PlanPricedGroup(const std::vector<ImagingRow>& rows);
  bool GroupLines(int n);
  bool WritePricedGroup();

  void Put(int i, const std::string& text) {
    char* line = w_.ResultLines.lines[i];
    size_t n = sjis::SafeCutLength(text, kEntryResultLineWidth - 1);
    std::memcpy(line, text.data(), n);
    line[n] = '\0';
  }
  bool Store(int ordinal) {
    w_.CurrentKind = 'x';
    if (w_.Entries().StoreImagingItem(w_.ResultLines, ordinal, w_.ControlsBuilt) < 0) return false;
    itemOpen_ = true;
    return true;
  }
  // A reference to a priced group joins the item written before it in this
  // OK; with none, it begins an item of its own.
  bool AppendReference() {
    w_.CurrentKind = 'x';
    // Room for "#x" and the longest reference ("x150;999999999"), so that
    // the reference cannot be lost once the group stands in the lines.
    if (w_.StreamLength + kReferenceBytesBound + kRecordTextReserve > kRecordTextSize) {
      ShowLineCapacityMessage();
      return false;
    }
    if (!itemOpen_) (void)AppendToRecordText(w_.Chart, w_.StreamLength, "#x");
    itemOpen_ = true;
    (void)w_.AppendTableItem();
    return true;
  }

  DwWindowCl& w_;
  TWindow* owner_;
  const ItemTable& table_;
  PricedGroup priced_;
  bool itemOpen_ = false;
};

// The lines of group n, without its two numbers, into the result lines;
// false when one of them holds the after-hours mark.
bool ImagingWriter::GroupLines(int n) {
  w_.ResultLines.Blank();
  bool afterHours = false;
  const int first = FindPointer('x', n, w_.Chart.pointers);
  for (int line = first, i = 0; first >= 0 && line < kRecordLineCount && i < kEntryResultLineCount; ++line, ++i) {
    const char* text = w_.Chart.recordLines[line];
    if (text[0] == ' ' || text[0] == '\0') break;
    std::string s(text, strnlen(text, kRecordLineWidth));
    if (Holds(s, "時間外")) afterHours = true;
    Put(i, s);
  }
  return !afterHours;
}

bool ImagingWriter::CheckRows(const std::vector<ImagingRow>& rows, bool together) {
  bool pricedBegun = false;
  for (size_t r = 0; r < rows.size(); ++r) {
    const ImagingRow& row = rows[r];
    if (IsPriced(row)) pricedBegun = true;
    if (row.mark == kImagingDrugRow && !IsPlainNumber(row.quantity)) {
      Say(owner_, "薬剤 " + row.text + " の数量を入力して下さい");
      return false;
    }
    if (row.mark == kImagingDrugRow && QuantityLine(row.text, row.quantity, 't').empty()) {
      Say(owner_, FirstWord(row.text) + " の記入が長すぎて入りません。");
      return false;
    }
    if (!row.text.empty() && IsFilmEntry(row) && !IsFilmCount(row.quantity)) {
      Say(owner_, " " + row.text + " の数量を入力して下さい");
      return false;
    }
    // A photography item takes its films from the row after it; in a
    // priced group it is a plain line.
    const char type = TypeOf(row);
    if ((type == 'r' || type == 's') && !pricedBegun &&
        (r + 1 >= rows.size() || !IsFilmEntry(rows[r + 1]) || rows[r + 1].text.empty())) {
      Say(owner_, " " + row.text + " の数量を入力して下さい");
      return false;
    }
    // Cut to its result line, the line would lose its films.
    if ((type == 'r' || type == 's') && !pricedBegun &&
        PhotographyLine(row, rows[r + 1], together).size() > kEntryResultLineWidth - 1) {
      Say(owner_, FirstWord(row.text) + " の記入が長すぎて入りません。");
      return false;
    }
    // A drug or material picked into the row names its record.
    if (IsPriced(row) && !IsRecord(row)) {
      Say(owner_, "ERR テーブルに間違いがあります。");
      return false;
    }
  }
  return true;
}

bool ImagingWriter::CheckBlocks(const std::vector<FilmBlock>& blocks) {
  for (const FilmBlock& b : blocks) {
    if (!HasAddition(b)) {
      const int filled = !b.part.empty() + !b.directions.empty() + !b.size.empty() + !b.count.empty();
      if ((filled != 0 && filled != 4) || (filled == 4 && (!IsFilmCount(b.directions) || !IsFilmCount(b.count)))) {
        Say(owner_, "単純撮影の項目選択が不正です");
        return false;
      }
    } else if (b.part.empty() || !IsFilmCount(b.directions)) {
      Say(owner_, "単純撮影(デジタル処理)の部位、方向選択が不正です");
      return false;
    }
  }
  return true;
}

// A box names one of this month's imaging groups: "x" and its ordinal, or
// "yx" and the ordinal of a priced group. Any other letter, or an ordinal
// the month does not have, is refused before anything is written.
bool ImagingWriter::CheckDoBoxes(const std::vector<std::string>& boxes) {
  for (const std::string& box : boxes) {
    if (box.empty()) break;
    const std::string code = sjis::Cut(box, kDoCodeBytes);
    if (code[0] == ' ') {
      Say(owner_, "do番号エラー");
      return false;
    }
    const bool priced = code[0] == 'y';
    size_t at = priced ? 2 : 1;
    const bool kindOk = code[priced ? 1 : 0] == 'x' && code.size() > at && IsDigit(code[at]);
    const long n = kindOk ? ReadDigits(code, at, 9999) : 0;
    if (!kindOk || n < 1 || CountPointers('x', w_.Chart.pointers) < n ||
        FindPointer('x', static_cast<int>(n), w_.Chart.pointers) < 0) {
      Say(owner_, (kindOk ? "x" + std::to_string(n) : code) + " はありません。");
      return false;
    }
    if (!priced && !GroupLines(static_cast<int>(n))) {
      w_.ResultLines.Blank();
      Say(owner_, "時間外がついています。新規入力してください。");
      return false;
    }
  }
  return true;
}

// The rows from the first drug or material up to the first empty row: a
// drug's line carries its quantity ending before column 30 and its type
// letter at 30, its yen are summed exactly; a material adds its points; a
// comment and any other row stay as they were typed.
void ImagingWriter::PlanPricedGroup(const std::vector<ImagingRow>& rows) {
  size_t first = 0;
  while (first < rows.size() && !rows[first].text.empty() && !IsPriced(rows[first])) ++first;
  if (first >= rows.size() || !IsPriced(rows[first])) return;
  int64_t yen = 0;
  for (size_t r = first; r < rows.size(); ++r) {
    const ImagingRow& row = rows[r];
    if (row.text.empty() && row.quantity.empty()) break;
    if (row.mark == kImagingDrugRow) {
      const char* record = table_.records[row.tableIndex];
      char type = ItemRecord::OfTable(record).Type();
      // Checked to fit before: the name is stored whole, apart from its quantity.
      priced_.lines.push_back(QuantityLine(row.text, row.quantity, type));
      yen += PriceTimesQuantity(RecordWord(record, ItemRecord::kPriceColumn), row.quantity);
    } else if (row.mark == kImagingMaterialRow) {
      std::string number = RecordWord(table_.records[row.tableIndex], ItemRecord::kPriceColumn);
      size_t at = 0;
      priced_.materialPoints += static_cast<int>(ReadDigits(number, at, 99999));
      priced_.lines.push_back(row.text + " ");
    } else {
      priced_.lines.push_back(row.text);
    }
  }
  priced_.points = PointsOfYen(yen);
}

bool ImagingWriter::CheckOthers(const std::vector<OtherDoctorFilms>& others) {
  for (const OtherDoctorFilms& o : others) {
    if (o.kind.empty()) break;
    if (!o.count.empty() && !IsFilmCount(o.count)) {
      Say(owner_, " " + FirstWord(o.kind) + " の数量を入力して下さい");
      return false;
    }
    if (OtherDoctorLine(o).size() > kEntryResultLineWidth - 1) {
      Say(owner_, "他医撮影の記入が長すぎて入りません。");
      return false;
    }
  }
  return true;
}

bool ImagingWriter::Check(const ImagingEntry& entry) {
  bool together = false;
  for (const FilmBlock& b : entry.blocks) together = together || (entry.together && !FilmBlockLine(b).empty());
  if (!CheckRows(entry.rows, together) || !CheckBlocks(entry.blocks) || !CheckOthers(entry.others) ||
      !CheckDoBoxes(entry.doBoxes))
    return false;
  PlanPricedGroup(entry.rows);
  return true;
}

bool ImagingWriter::WritePricedGroup() {
  if (priced_.TooCheap()) {
    Say(owner_, "１５円以下で薬剤料はとれません。");
    return true;
  }
  w_.CurrentKind = 'x';
  w_.ResultLines.Blank();
  for (size_t i = 0; i < priced_.lines.size() && i + 1 < static_cast<size_t>(kEntryResultLineCount); ++i)
    Put(static_cast<int>(i), priced_.lines[i]);
  // The summary line after the group's lines must fit as well.
  if (CountUsedLines(w_.Chart.recordLines) + w_.ResultLines.CountUsed() + 1 > RecordLineLimit(w_.Chart)) {
    ShowLineCapacityMessage();
    return false;
  }
  if (w_.Entries().StoreEntryLines(w_.ResultLines) != StoreLinesResult::kStored) return false;
  (void)sjis::CopyBounded(w_.Chart.recordLines[CountUsedLines(w_.Chart.recordLines)], kRecordLineWidth,
                          " " + std::to_string(priced_.points + priced_.materialPoints));
  ++w_.DialogGroupCount;
  w_.ReusedGroup[0] = '\0';
  return AppendReference();
}

bool ImagingWriter::Write(const ImagingEntry& entry) {
  // The do-numbers: a group repeated is priced again with its ordinal.
  for (const std::string& box : entry.doBoxes) {
    if (box.empty()) break;
    const bool priced = box[0] == 'y';
    size_t at = priced ? 2 : 1;
    const int n = static_cast<int>(ReadDigits(sjis::Cut(box, kDoCodeBytes), at, 9999));
    std::snprintf(w_.ReusedGroup, kReusedGroupSize, "x%d", n);
    if (priced) {
      if (!AppendReference()) return false;
      continue;
    }
    w_.ChosenGroup = n;
    GroupLines(n);
    if (!Store(n)) return false;
  }

  // The film blocks: each a group, or with "同時併施" the first line of the item rows' group.
  std::string kept;
  for (const FilmBlock& b : entry.blocks) {
    w_.ResultLines.Blank();
    w_.ChosenGroup = 0;
    w_.ReusedGroup[0] = '\0';
    const std::string line = FilmBlockLine(b);
    if (line.empty()) continue;
    if (entry.together) {
      kept = line;
      break;
    }
    Put(0, line);
    if (!Store(0)) return false;
  }

  // The item rows up to the first empty one or the first drug or material.
  w_.ResultLines.Blank();
  int next = 0;
  if (!kept.empty()) Put(next++, kept);
  for (size_t r = 0; r < entry.rows.size(); ++r) {
    const ImagingRow& row = entry.rows[r];
    if (row.text.empty() || IsPriced(row)) break;
    const char type = TypeOf(row);
    std::string line;
    if (type == 'r' || type == 's') {
      line = PhotographyLine(row, entry.rows[r + 1], !kept.empty());
      ++r;
    } else if (row.tableIndex == -1) {
      line = row.text;
    } else {
      line = FirstWord(row.text);
    }
    if (next < kEntryResultLineCount - 2) Put(next++, line);
  }
  if (next > 0 && !Store(0)) return false;

  if (priced_.Present() && !WritePricedGroup()) return false;

  for (const OtherDoctorFilms& o : entry.others) {
    if (o.kind.empty()) break;
    w_.ResultLines.Blank();
    w_.ChosenGroup = 0;
    w_.ReusedGroup[0] = '\0';
    Put(0, OtherDoctorLine(o));
    if (!Store(0)) return false;
  }
  return true;
}

}  // namespace

bool IsFilmCount(const std::string& text) {
  return !text.empty() && text.size() <= 4 && text.find_first_not_of("0123456789") == std::string::npos &&
         text.find_first_not_of('0') != std::string::npos;
}

ImagingOk WriteImagingGroups(DwWindowCl& window, TWindow* owner, const ImagingEntry& entry) {
  ImagingWriter writer(window, owner);
  if (!writer.Check(entry)) return ImagingOk::kRefused;
  VisitSnapshot snapshot(window);
  TListBox* list = window.ControlsBuilt ? window.EntryList : nullptr;
  const int listed = list ? list->GetCount() : 0;
  if (!writer.Write(entry)) {
    snapshot.Restore();
    // The rows the groups written before the refusal added to the list.
    while (list && list->GetCount() > listed) list->DeleteString(list->GetCount() - 1);
    return ImagingOk::kRefused;
  }
  window.CurrentKind = 'x';
  return ImagingOk::kWritten;
}
