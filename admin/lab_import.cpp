/*
 * Carries the results of the converter's "data" text into the patients' charts, as blocks of words
 * stacked at the end of the record lines. The constructor starts Run, which has the text made anew
 * unless it is of today and hands each open block to ImportBlock. That finds the visit and its
 * ordered items, settles which chart is to be written, places the values and stores the chart. All
 * steps share the one buffer chart_, and each ReadChart loads another chart into it, so item names
 * must be taken before the chart to write is read. written_ counts the placed orders and tells
 * ImportBlock whether anything changed.
 */
#include "admin/lab_import.h"

#include "admin/lab_data.h"
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/era_date.h"
#include "core/folder_services.h"
#include "core/input_file.h"
#include "core/one_line_question.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/sjis.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kOrdersMax = 50;
constexpr int kItemsMax = 30;
constexpr char kBoxCaption[] = "検査データ";

// The buffer is just large enough for a format with one "%s" and no other conversion.
std::string Format(const char* format, const std::string& a) {
  std::vector<char> out(std::strlen(format) + a.size() + 1);
  std::snprintf(out.data(), out.size(), format, a.c_str());
  return std::string(out.data());
}

std::string RecordTextOf(const ChartBuffers& chart) {
  const size_t n = strnlen(chart.recordText, static_cast<size_t>(RecordTextEnd(chart.recordText)));
  return std::string(chart.recordText, n);
}

// Moves pos past the whole run of digits, but the value stops growing once it has six: "1234567"
// gives 123456, with no overflow. No digit at pos gives 0, so callers test IsDigit first.
int DigitsAt(const std::string& text, size_t& pos) {
  long value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (value < 100000) value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return static_cast<int>(value);
}

// The lines a row of words takes when each is followed by a blank and a
// word that would pass the wrap column starts the next line.
int LinesForWords(const std::vector<std::string>& words) {
  // PlaceResults uses this count to check the room before it writes, so it must wrap as
  // AppendWordToLines does. A word ending exactly at kWrapColumn still fits, and an empty list
  // counts as one line.
  int lines = 1;
  int column = 0;
  for (const std::string& w : words) {
    int length = static_cast<int>(w.size());
    if (column + length > kWrapColumn) {
      ++lines;
      column = 0;
    }
    column += length + 1;
  }
  return lines;
}

}  // namespace

// The whole import, its questions and messages included, runs before the constructor returns.
Gdata::Gdata(TWindow* opener) : opener_(opener), chart_(new ChartBuffers) {
  ClearChartBuffers(*chart_);
  Run();
}

Gdata::~Gdata() = default;

// Loads the chart into chart_. A damaged chart is reported even with quietMissing, which silences
// only the message for a missing one.
bool Gdata::ReadChart(const std::string& path, bool quietMissing) {
  char name[512];
  if (!sjis::CopyBounded(name, sizeof name, path)) return false;
  InputFile in(opener_, name, *chart_, false, true);
  if (in.ok()) return true;
  if (in.damagedSection != ChartSection::None) {
    char where[64];
    std::snprintf(where, sizeof where, "\n%zu バイト目 (%d 行目)", in.damagedAt.byte, in.damagedAt.line);
    std::string text = Format("%s ファイルの ", in.damagedAt.file) + ChartSectionName(in.damagedSection) +
                       " に文法上の誤りがあります。" + where;
    MessageBox(opener_, text.c_str(), kBoxCaption, MB_OK);
  } else if (!quietMissing) {
    MessageBox(opener_, Format("%s ファイルがありません。 ", path).c_str(), kBoxCaption, MB_OK);
  }
  return false;
}

// Returns 0 with the visit's order numbers in orders_ and its chart in chart_, or -1 after a
// message. The sample may be dated up to two days after the visit: for 230315 the days 15, 14 and
// 13 are tried. The subtraction stays within the month, so the 1st does not lead back into the
// month before.
int Gdata::FindVisit(const std::string& path, long date) {
  orders_.clear();
  if (!ReadChart(path, false)) return -1;
  const std::string text = RecordTextOf(*chart_);
  const int day = static_cast<int>(date % 100);
  size_t visit = std::string::npos;
  // The day offset is the outer loop so that an exact day anywhere in the text wins over an
  // earlier one. Whole numbers are compared, so "!1" does not match day 15.
  for (int back = 0; back <= 2 && visit == std::string::npos; ++back) {
    for (size_t at = text.find('!'); at != std::string::npos; at = text.find('!', at + 1)) {
      size_t pos = at + 1;
      if (pos < text.size() && IsDigit(text[pos]) && DigitsAt(text, pos) == day - back) {
        visit = at;
        break;
      }
    }
  }
  if (visit != std::string::npos) {
    size_t end = text.find('?', visit + 1);
    if (end == std::string::npos) end = text.size();
    for (size_t at = text.find("#i", visit); at != std::string::npos && at < end; at = text.find("#i", at + 2)) {
      size_t pos = at + 2;
      if (pos >= text.size() || !IsDigit(text[pos])) continue;
      int n = DigitsAt(text, pos);
      bool known = false;
      for (int o : orders_) known = known || o == n;
      // An order named twice is kept once, in the place of its first mention; numbers beyond
      // kOrdersMax are dropped.
      if (!known && static_cast<int>(orders_.size()) < kOrdersMax) orders_.push_back(n);
    }
  }
  // Covers both a visit that was not found and one that holds no "#i" number.
  if (orders_.empty()) {
    MessageBox(opener_, Format("%s 報告と診療ファイルの採取日が合っていません。 ", path).c_str(), kBoxCaption, MB_OK);
    return -1;
  }
  return 0;
}

// Reads the chart now in chart_, so it must run before another one is loaded. names and values
// stay parallel; an order without a pointer gives no names, and PlaceResults then places nothing.
Gdata::OrderItems Gdata::ItemsOfOrder(int n) const {
  OrderItems items;
  items.order = n;
  int first = FindPointer('i', n, chart_->pointers);
  if (first < 0) return items;
  char names[kItemsMax][kLineTableWidth];
  int count = ExpandLabItems(names, kItemsMax, chart_->recordLines, KeptEndBlockStart(chart_->recordLines), first);
  for (int i = 0; i < count; ++i) items.names.emplace_back(names[i]);
  items.values.assign(items.names.size(), std::string());
  return items;
}

// Returns the running count written_, one higher only when the block went in. Names must match
// exactly, and the first result with a value wins; results for items not in this order are passed
// over.
int Gdata::PlaceResults(OrderItems items, const std::vector<std::pair<std::string, std::string>>& results,
                        long date) {
  bool any = false;
  for (size_t i = 0; i < items.names.size(); ++i) {
    for (const auto& r : results) {
      if (r.first == items.names[i] && !r.second.empty()) {
        items.values[i] = r.second;
        any = true;
        break;
      }
    }
  }
  if (!any) return written_;

  char header[64];
  // Order 3 of 230315 gives "*i3 23 3 15", without leading zeros. The same text finds an earlier
  // block of the order and day below, so changing its form would leave old blocks unrecognised.
  std::snprintf(header, sizeof header, "*i%d %ld %ld %ld", items.order, date / 10000, date / 100 % 100, date % 100);

  // Worked on a copy: a block that does not fit leaves the chart as it was,
  // the earlier block of the same order included.
  auto copy = std::make_unique<ChartBuffers>(*chart_);
  auto& work = copy->recordLines;

  int start = KeptEndBlockStart(work);
  // A block's value lines lie above its header, the first values nearest to it. Reading upward
  // from the header therefore gives the words in item order, until a line that starts with "*" or
  // a blank.
  for (int h = start; h < kRecordLineCount; ++h) {
    if (sjis::SlotText(work[h], kRecordLineWidth) != header) continue;
    std::vector<std::string> old;
    int top = h;
    for (int l = h - 1; l >= start && work[l][0] != '*' && work[l][0] != ' '; --l) {
      for (std::string& w : sjis::Words(sjis::SlotText(work[l], kRecordLineWidth))) old.push_back(std::move(w));
      top = l;
    }
    // A later partial report keeps the earlier values. Old "5.1 - 7" with only a new second value
    // 30 becomes "5.1 30 7"; "-" holds the place of a missing value, so words and items stay in
    // step.
    for (size_t i = 0; i < items.values.size() && i < old.size(); ++i)
      if (items.values[i].empty() && old[i] != "-") items.values[i] = old[i];
    const int n = h - top + 1;
    std::memmove(work[start + n], work[start], static_cast<size_t>(top - start) * kRecordLineWidth);
    BlankLines(work[start], n, kRecordLineWidth);
    break;
  }

  std::vector<std::string> words;
  for (const std::string& v : items.values) words.push_back(v.empty() ? std::string("-") : v);
  // Taken again because removing an old block moves the start. With start 100 and two lines of
  // words, the header goes to 99, the values to 98 and 97, and lowest is 97; that fits if at most
  // 96 lines are in use.
  start = KeptEndBlockStart(work);
  const int lowest = start - 1 - LinesForWords(words);
  // One free line stays between the lines in use and the block, or the two
  // would read back as one.
  if (lowest < CountUsedLines(work) + 1) {
    MessageBox(opener_,
               Format("%s 処方欄がいっぱいで検査結果を書き込めません。 ", std::string(ChartHeader(*chart_).ChartName()))
                   .c_str(),
               kBoxCaption, MB_OK);
    return written_;
  }
  const int headerLine = start - 1;
  BlankLines(work[headerLine], 1, kRecordLineWidth);
  std::memcpy(work[headerLine], header, std::strlen(header) + 1);
  int line = headerLine - 1;
  int column = 0;
  for (const std::string& w : words)
    if (AppendWordToLines(work, w.c_str(), column, line, '*') != 0) return written_;
  work[line][column] = '\0';

  // Only now does the shared chart change. work is a reference to the array, so sizeof covers the
  // whole table.
  std::memcpy(chart_->recordLines, work, sizeof work);
  return ++written_;
}

// True needs at least one order placed and the chart stored; Run then flags the block. After false
// the flag stays "0" and the block is tried again on the next import.
bool Gdata::ImportBlock(const lab_data::Block& block) {
  TodayInfo today;
  GetToday(today);
  const int thisYY = today.year % 100;
  // File and folder names are joined straight onto both settings, so each must end with its
  // separator.
  const std::string work(Settings.wpath[0], strnlen(Settings.wpath[0], kFolderPathSize));
  const std::string system(Settings.spath, strnlen(Settings.spath, kFolderPathSize));
  const char letter = block.fileName[0];
  const std::string place = std::string(1, letter) + "\\" + block.fileName;
  const std::string workChart = work + place;
  char month[8];
  std::snprintf(month, sizeof month, "%02d%02d", block.Year(), block.Month());
  const std::string archived = system + month + "\\" + place;

  // In July 2023, 230715 uses the work folder, 230620 the closed month "2306" if its folder for
  // the letter exists and otherwise the work folder, and 221210 counts as another year.
  enum class Where { kWorkFolder, kArchivedThisYear, kOtherYear } where = Where::kWorkFolder;
  if (block.Year() != thisYY)
    where = Where::kOtherYear;
  else if (block.Month() != today.month && files::FolderExists(system + month + "\\" + std::string(1, letter)))
    where = Where::kArchivedThisYear;

  if (FindVisit(where == Where::kWorkFolder ? workChart : archived, block.date) != 0) return false;
  // The items are those ordered at the visit, in the chart of the visit's
  // month: a later month may have renumbered its groups.
  std::vector<OrderItems> orders;
  for (int n : orders_) orders.push_back(ItemsOfOrder(n));

  if (where == Where::kArchivedThisYear) {
    if (!files::FileExists(workChart)) {
      // The patient has no chart this month yet: this month begins in it.
      char text[32];
      std::snprintf(text, sizeof text, "?00000000%02d %d", thisYY, today.month);
      // Only the record text starts afresh, as "?0000000023 7" in July 2023. The record lines of
      // the closed month stay in chart_, and the results are placed among them.
      FillSpaces(chart_->recordText, kRecordTextSize);
      std::memcpy(chart_->recordText, text, std::strlen(text));
      chart_->recordText[std::strlen(text)] = kEofByte;
    } else if (!ReadChart(workChart, false)) {
      return false;
    }
  } else if (where == Where::kOtherYear) {
    // The patient renumbered this year: line 0 carries "(YYl\lnnn)".
    const std::string former = "(" + std::string(month, 2) + place + ")";
    // For a123 of 221210 the text sought is "(22a\a123)". The search opens the charts under the
    // same letter in turn and stops at the first match, which leaves that chart in chart_ for the
    // writing below.
    auto rows = std::make_unique<FolderRow[]>(kFolderRowsMax);
    int n = ListFolderSorted(rows.get(), kFolderRowsMax, work + std::string(1, letter), false);
    bool found = false;
    for (int i = 0; i < n && !found; ++i) {
      if (!ReadChart(work + std::string(1, letter) + "\\" + rows[i], true)) continue;
      found = std::string(ChartHeader(*chart_).ChartName()).find(former) != std::string::npos;
    }
    if (!found) {
      MessageBox(opener_, Format("%s ファイルがありません。 ", workChart + former).c_str(), kBoxCaption, MB_OK);
      return false;
    }
    char line[96];
    // Shows the user under which present chart name the results are stored.
    std::snprintf(line, sizeof line, "%d年 %s\n", thisYY, std::string(ChartHeader(*chart_).ChartName()).c_str());
    summary_ += line;
  }

  std::vector<std::pair<std::string, std::string>> results;
  for (const auto& r : block.results) results.emplace_back(r.item, r.value);
  const int before = written_;
  for (OrderItems& items : orders) (void)PlaceResults(items, results, block.date);
  // With nothing placed the chart is not sent at all.
  if (written_ == before) return false;
  if (SendFile(opener_, *chart_) != kStoreOk) {
    MessageBox(opener_, "送信書き込みができません。", kBoxCaption, MB_OK);
    return false;
  }
  return true;
}

void Gdata::Run() {
  const std::string work(Settings.wpath[0], strnlen(Settings.wpath[0], kFolderPathSize));
  const std::string dataPath = work + "data";
  TodayInfo today;
  GetToday(today);

  lab_data::File file;
  bool opened = files::ReadFile(dataPath, text_);
  if (opened) file = lab_data::Read(text_);
  // The day is compared as a number: "0315" reads as 315, which is 3 * 100 + 15. 9999 equals no
  // date, so a missing file or an unreadable first line leads to the conversion.
  const long firstLine = opened ? file.conversionDay : 9999;
  if (firstLine != today.month * 100 + today.day) {
    char typed[51] = "";
    OneLineQuestion question{"データのパス付きファイル名を入れて下さい", "", 51, 61304};
    // Cancelling ends the import with the data file untouched.
    if (AskOneLine(opener_, question, typed) != IDOK) return;
    int exitCode = 0;
    // Waits for the converter, because its output is read right afterwards.
    const int error = process::Start("datainw", {files::LinuxPath(typed), files::LinuxPath(work)}, "",
                                     process::Wait::Yes, &exitCode);
    if (error != 0 || exitCode != 0) {
      char text[96];
      if (error != 0)
        std::snprintf(text, sizeof text, "プログラム DATAINW.EXE がないか、異常があります。 ErrNo=%d", error);
      else
        std::snprintf(text, sizeof text, "プログラム DATAINW.EXE がないか、異常があります。");
      MessageBox(opener_, text, kBoxCaption, MB_OK);
      return;
    }
    text_.clear();
    if (!files::ReadFile(dataPath, text_)) {
      MessageBox(opener_, Format("%s ファイルがありません。 ", dataPath).c_str(), kBoxCaption, MB_OK);
      return;
    }
    // The new text is taken whatever day its first line names.
    file = lab_data::Read(text_);
  }
  // A value that cannot stand in a chart as it is (a control byte, a 0x1A
  // above all, or more than its field holds) is neither cut nor stored: the
  // whole file waits until the report is put right.
  if (file.badValueLine != 0) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "data ファイルの %d 行目の値に制御文字があるか、%zu バイトを超えています。"
                  "何も書き込みませんでした。調べてやり直して下さい。",
                  file.badValueLine, lab_data::kValueMax);
    MessageBox(opener_, text, kBoxCaption, MB_OK);
    return;
  }
  // So is a name that is not Shift-JIS (the converter wrote another
  // encoding): shown and matched as other characters, it would put results
  // under the wrong item or show the clerk another patient.
  if (file.badNameLine != 0) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "data ファイルの %d 行目の名前が Shift-JIS で読めないか、制御文字があります。"
                  "何も書き込みませんでした。調べてやり直して下さい。",
                  file.badNameLine);
    MessageBox(opener_, text, kBoxCaption, MB_OK);
    return;
  }
  MessageBox(opener_, text_.c_str(), kBoxCaption, MB_OK);

  int unwritten = 0;
  for (const lab_data::Block& block : file.blocks) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %s %ld %d %c\n", block.fileName.c_str(), block.patientName.c_str(),
                  block.date, block.count, block.flag);
    summary_ += line;
    // Blocks without results or already flagged do not count as unwritten, so they do not keep the
    // file from being emptied.
    if (block.count == 0 || block.flag != '0') continue;
    // The flag is replaced by one byte in place, so the offsets of the later blocks stay right.
    if (ImportBlock(block))
      text_[block.flagOffset] = '1';
    else
      ++unwritten;
  }
  // The blocks from the damaged line on were not read; counting them as unwritten keeps their text
  // in the file.
  if (file.damagedLine != 0) {
    char text[96];
    std::snprintf(text, sizeof text, "data ファイルの %d 行目に誤りがあります。", file.damagedLine);
    MessageBox(opener_, text, kBoxCaption, MB_OK);
    ++unwritten;
  }

  // Nothing of the file is lost: it is written back whole (flags set) and
  // emptied only once every block is in the charts.
  const bool stored = files::ReplaceFile(dataPath, unwritten == 0 ? std::string() : text_);
  if (!stored) {
    MessageBox(opener_, Format("%s ファイルに書き込めません。", dataPath).c_str(), kBoxCaption, MB_OK);
    ++unwritten;
  }
  summary_ += unwritten != 0 ? "調べてやり直して下さい。" : "全部書き込みました。";
  MessageBox(opener_, summary_.c_str(), "SP", MB_OK);
}
