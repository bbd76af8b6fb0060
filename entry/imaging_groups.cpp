#include "entry/imaging_groups.h"

#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "entry/visit_snapshot.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kTypeColumn = 30;
constexpr char kNoAddition[] = "加算なし";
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

bool HasAddition(const FilmBlock& b) { return !b.addition.empty() && b.addition != kNoAddition; }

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

class ImagingWriter {
public:
  ImagingWriter(DwWindowCl& window, TWindow* owner)
      : w_(window), owner_(owner), table_(TableOfKind('x')) {}

  bool Check(const ImagingEntry& entry);
  bool GroupLines(int n);
  bool Write(const ImagingEntry& entry);
  std::vector<int> stored;  // ordinals to list once the whole OK went in

private:
  bool IsFilmEntry(const ImagingRow& row) const { return row.tableIndex >= table_.count - 1; }
  char TypeOf(const ImagingRow& row) const {
    if (row.tableIndex <= 0 || IsFilmEntry(row)) return 0;
    return table_.records[row.tableIndex][kTypeColumn];
  }
  void Put(int i, const std::string& text) {
    char* line = w_.ResultLines.lines[i];
    size_t n = sjis::SafeCutLength(text, kEntryResultLineWidth - 1);
    std::memcpy(line, text.data(), n);
    line[n] = '\0';
  }
  bool Store(int ordinal) {
    w_.CurrentKind = 'x';
    if (w_.Entries().StoreImagingItem(w_.ResultLines, ordinal, false) < 0) return false;
    stored.push_back(ordinal > 0 ? ordinal : CountPointers('x', w_.Chart.pointers));
    return true;
  }

  DwWindowCl& w_;
  TWindow* owner_;
  const ItemTable& table_;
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

bool ImagingWriter::Check(const ImagingEntry& entry) {
  for (const std::string& box : entry.doBoxes) {
    if (box.empty()) break;
    const std::string code = box.substr(0, 4);
    if (code[0] == ' ') {
      Say(owner_, "do番号エラー");
      return false;
    }
    if (code[0] == 'y') continue;
    size_t at = 1;
    const int n = static_cast<int>(ReadDigits(code, at, 9999));
    if (CountPointers('x', w_.Chart.pointers) < n || FindPointer('x', n, w_.Chart.pointers) < 0) {
      Say(owner_, "x" + std::to_string(n) + " はありません。");
      return false;
    }
    if (!GroupLines(n)) {
      w_.ResultLines.Blank();
      Say(owner_, "時間外がついています。新規入力してください。");
      return false;
    }
  }
  for (size_t r = 0; r < entry.rows.size(); ++r) {
    const ImagingRow& row = entry.rows[r];
    if (row.mark == 1 && row.quantity.empty()) {
      Say(owner_, "薬剤 " + row.text + " の数量を入力して下さい");
      return false;
    }
    if (!row.text.empty() && IsFilmEntry(row) && row.quantity.empty()) {
      Say(owner_, " " + row.text + " の数量を入力して下さい");
      return false;
    }
    // A photography item takes its films from the row after it.
    const char type = TypeOf(row);
    if ((type == 'r' || type == 's') && row.mark == 0 &&
        (r + 1 >= entry.rows.size() || !IsFilmEntry(entry.rows[r + 1]))) {
      Say(owner_, " " + row.text + " の数量を入力して下さい");
      return false;
    }
  }
  for (const FilmBlock& b : entry.blocks) {
    if (!HasAddition(b)) {
      const int filled = !b.part.empty() + !b.directions.empty() + !b.size.empty() + !b.count.empty();
      if (filled != 0 && filled != 4) {
        Say(owner_, "単純撮影の項目選択が不正です");
        return false;
      }
    } else if (b.part.empty() || b.directions.empty()) {
      Say(owner_, "単純撮影(デジタル処理)の部位、方向選択が不正です");
      return false;
    }
  }
  return true;
}

bool ImagingWriter::Write(const ImagingEntry& entry) {
  // The do-numbers: a group repeated is priced again with its ordinal.
  for (const std::string& box : entry.doBoxes) {
    if (box.empty()) break;
    size_t at = box[0] == 'y' ? 2 : 1;
    const int n = static_cast<int>(ReadDigits(box.substr(0, 4), at, 9999));
    std::snprintf(w_.ReusedGroup, kReusedGroupSize, "x%d", n);
    if (box[0] == 'y') {
      (void)w_.AppendTableItem();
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
    if (row.text.empty() || row.mark == 1 || row.mark == 2) break;
    const char type = TypeOf(row);
    std::string line;
    if (type == 'r' || type == 's') {
      const ImagingRow& films = entry.rows[++r];
      const size_t sizeBytes = sjis::CharLength(films.text, 0);
      line = FirstWord(row.text) + (kept.empty() ? "" : kTogether) + " " + films.text.substr(0, sizeBytes) + "切 " +
             films.quantity + "枚";
    } else if (row.tableIndex == -1) {
      line = row.text;
    } else {
      line = FirstWord(row.text);
    }
    if (next < kEntryResultLineCount - 2) Put(next++, line);
  }
  if (next > 0 && !Store(0)) return false;
  // Drugs and materials from the first such row form a priced group: left
  // to the priced-group writing the entry dialogs share.

  for (const OtherDoctorFilms& o : entry.others) {
    if (o.kind.empty()) break;
    w_.ResultLines.Blank();
    Put(0, "他医写真診断" + FirstWord(o.kind) + o.part + " " + (o.count.empty() ? "1" : o.count) + "回");
    if (!Store(0)) return false;
  }
  return true;
}

}  // namespace

ImagingOk WriteImagingGroups(DwWindowCl& window, TWindow* owner, const ImagingEntry& entry) {
  ImagingWriter writer(window, owner);
  if (!writer.Check(entry)) return ImagingOk::kRefused;
  VisitSnapshot snapshot(window);
  if (!writer.Write(entry)) {
    snapshot.Restore();
    return ImagingOk::kRefused;
  }
  if (window.ControlsBuilt) {
    window.CurrentKind = 'x';
    for (int n : writer.stored) window.ShowItemLines(n, 0);
  }
  return ImagingOk::kWritten;
}
