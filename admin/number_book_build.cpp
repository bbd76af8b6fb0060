/*
 * Keeps the yearly number book, a sorted list of patients in fixed columns. Building and adding
 * work on a Book in memory: the first work folder's copy is loaded, each chart is fetched from an
 * archive pack or a work folder, its heading lines become one book line, and the line is inserted
 * in its place. Only then is the whole text written to the work folders, so a command that stops
 * early in its questions has changed no book. Starting a new year skips the Book and rewrites the
 * old text line by line. Charts not found in the archive are noted in the error list.
 */
#include "admin/number_book_build.h"

#include "core/archive_pack.h"
#include "core/chart_buffers.h"
#include "core/one_line_question.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/number_book.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kYearLength = 5;
constexpr int kChartNameLength = 10;
constexpr int kYearHelp = 61317;
constexpr int kChartHelp = 61318;
constexpr char kErrorList[] = "banerr.txt";
constexpr char kFirstLine[] = "bangobo";

void Show(TWindow* owner, const std::string& text) { MessageBox(owner, text.c_str(), "", MB_OK); }

// Cuts on a character boundary first and pads after, so the result is exactly width bytes even
// where a double-byte character straddles the limit. With width 14, a character on bytes 14 and 15
// is dropped whole, 13 bytes stay and one blank fills the column.
std::string Column(std::string_view text, size_t width) {
  std::string out(text.substr(0, sjis::SafeCutLength(text, width)));
  out.resize(width, ' ');
  return out;
}

// Asks a two-digit year; false at Cancel or (after the message) at anything
// else than two digits.
bool AskYear(TWindow* owner, const char* prompt, std::string& year) {
  char typed[kYearLength + 1] = {};
  OneLineQuestion question{"", prompt, kYearLength, kYearHelp};
  if (AskOneLine(owner, question, typed) != IDOK) return false;
  // The question lets more than two characters in, so the length is tested here too: "2004" is
  // refused and not cut. year is set only after this test, so a caller's value survives a refusal.
  if (std::strlen(typed) != 2 || !IsDigit(typed[0]) || !IsDigit(typed[1])) {
    Show(owner, "年度は西暦下2桁で入力して下さい");
    return false;
  }
  year = typed;
  return true;
}

// The end byte has to go first: a line appended behind 0x1A would lie after the end of the text
// for a reader that stops there. Both results are dropped, so a list that cannot be written does
// not stop the command.
void ListAsNotFound(const std::string& what) {
  (void)files::StripTrailingEofByte(kErrorList);
  (void)files::AppendToFile(kErrorList, what + "\r\n");
}

// The lines of a text, each up to its LF with the CR before it dropped; a
// final 0x1A ends the text.
std::vector<std::string_view> Lines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. Empty lines are kept in the
  // list, because the chart headings are found by line number and would shift if one were left
  // out; callers that want no empty lines skip them themselves.
  text = TableTextBody(text);
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    size_t feed = text.find('\n', at);
    std::string_view line = text.substr(at, feed == std::string_view::npos ? std::string_view::npos : feed - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = feed == std::string_view::npos ? text.size() : feed + 1;
  }
  return lines;
}

// A chart with too few lines gives an empty view here, which ends up as a blank column in the book
// line.
std::string_view HeaderLineOf(const std::vector<std::string_view>& lines, size_t n) {
  return n < lines.size() ? lines[n] : std::string_view();
}

// The book as it is built: 4,000 rows of 53 bytes, "bangobo" first, a row
// beginning with 0x1A after the last line.
struct Book {
  char rows[kLineTableCapacity][kLineTableWidth];

  void Start() {
    std::memset(rows, 0, sizeof rows);
    std::snprintf(rows[0], kLineTableWidth, "%s", kFirstLine);
    rows[1][0] = kEofByte;
  }
  // Reads a book file's lines in; false when it does not fit.
  bool Load(std::string_view text) {
    Start();
    std::vector<std::string_view> lines = Lines(text);
    int n = 1;
    for (size_t i = 1; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      // The last row is held back for the 0x1A that ends the table. With 4,000 rows that leaves
      // 3,998 lines after the heading; one more makes the load fail.
      if (n >= kLineTableCapacity - 1) return false;
      std::string_view kept = lines[i].substr(0, sjis::SafeCutLength(lines[i], kBookLineWidth));
      std::memset(rows[n], 0, kLineTableWidth);
      std::memcpy(rows[n++], kept.data(), kept.size());
    }
    rows[n][0] = kEofByte;
    return true;
  }
  enum class Put { kAdded, kSame, kFull };
  // The entry starts as zeros and takes at most kBookLineWidth bytes, so it always ends in a zero
  // byte. InsertSortedLine answers with the row to fill, 0 when there is no room, or a negative
  // number for a line already there; only in the first case is anything copied.
  Put Insert(const std::string& line) {
    char entry[kLineTableWidth] = {};
    std::memcpy(entry, line.data(), std::min(line.size(), static_cast<size_t>(kBookLineWidth)));
    int at = InsertSortedLine(rows, entry);
    if (at == 0) return Put::kFull;
    if (at < 0) return Put::kSame;
    std::memcpy(rows[at], entry, sizeof entry);
    return Put::kAdded;
  }
  std::string Text() const {
    std::string text;
    // The row that begins with 0x1A ends the text and is not written itself. The first row goes
    // out with the others, so the file begins with its heading line.
    for (int i = 0; i < kLineTableCapacity && rows[i][0] != kEofByte; ++i) {
      text.append(rows[i], strnlen(rows[i], kBookLineWidth));
      text += "\r\n";
    }
    return text;
  }
};

// Writes the book into every work folder; with stopAtFailure the folders
// after one that cannot be written are left as they are.
void WriteEveryFolder(TWindow* owner, const std::string& year, const std::string& text, bool stopAtFailure) {
  for (int i = 0, n = WorkFolderCount(); i < n; ++i) {
    const std::string path = NumberBookPath(Settings.wpath[i], year);
    if (files::ReplaceFile(path, text)) continue;
    Show(owner, path + " に書き込めません");
    if (stopAtFailure) return;
  }
}

// For month "0412", letter 'a' and number 123 this gives the system folder followed by
// 0412\a\a123. No backslash is put after spath, so the setting has to end in one.
std::string ArchivePathOf(std::string_view yymm, char letter, long number) {
  char tail[32];
  std::snprintf(tail, sizeof tail, "\\%c\\%c%ld", letter, letter, number);
  return std::string(Settings.spath) + std::string(yymm) + tail;
}

}  // namespace

std::string BuiltBookLine(std::string_view kana, std::string_view chartName, std::string_view name,
                          std::string_view birth) {
  return Column(kana, 15) + Column(chartName, 14) + Column(name, 14) + Column(birth, 9);
}

std::string RolledBookLine(std::string_view oldLine, std::string_view oldYear) {
  auto at = [&](size_t i) { return i < oldLine.size() ? oldLine[i] : ' '; };
  auto word = [&](size_t from) {
    size_t end = from;
    while (end < oldLine.size() && oldLine[end] != ' ') ++end;
    return from < oldLine.size() ? oldLine.substr(from, end - from) : std::string_view();
  };
  // A line with chart name "a123" from the book of year "04" gets the former number "04a123".
  // Where column 15 is blank, the patient had no number that year, and the older one, such as
  // "03b77", is carried on unchanged.
  std::string former = at(kBookNameColumn) != ' ' ? std::string(oldYear) + std::string(word(kBookNameColumn))
                                                   : std::string(word(kBookOlderColumn));
  std::string line = Column(oldLine.substr(0, std::min<size_t>(oldLine.size(), kBookNameColumn)), kBookNameColumn);
  // The chart name column is left blank for the new year's number. That blank is also what the
  // next yearly change tests to decide whether the former number is replaced or kept.
  line += std::string(kBookOlderColumn - kBookNameColumn, ' ');
  line += Column(former, 8);
  if (oldLine.size() > 29) {
    // The rest of the old line as it stands, but never half a character: a
    // character across column 29 leaves a blank in its place, one across
    // the line's end is left out.
    std::string rest(oldLine.substr(29));
    if (sjis::IsSecondByteAt(oldLine, 29)) rest[0] = ' ';
    rest.resize(sjis::SafeCutLength(rest, kBookLineWidth - 29));
    line += rest;
  }
  return line;
}

ArchivedChart FindArchivedChart(std::string_view yymm, char letter, long number, std::string& chart) {
  ArchivePlace place;
  place.folder = std::string(Settings.spath) + std::string(yymm) + "\\" + letter;
  place.number = number;
  std::string packPath;
  if (!ChoosePack(place, false, packPath)) return ArchivedChart::kNoPack;
  std::string pack;
  if (!files::ReadFile(packPath, pack)) return ArchivedChart::kUnreadable;
  size_t start = FindChartInPack(pack, number);
  if (start == std::string::npos) return ArchivedChart::kNotInPack;
  // The search for the end byte starts at the chart, so one belonging to an earlier chart in the
  // pack is not met. If none follows, the chart runs to the end of the pack. Every failure above
  // returns before chart is touched.
  size_t end = pack.find('\x03', start);
  chart = pack.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return ArchivedChart::kFound;
}

void BuildNumberBook(TWindow* owner) {
  std::string year;
  if (!AskYear(owner, "kensakファイルの年度(04等)を指定して下さい。", year)) return;
  const std::string indexPath = std::string(Settings.spath) + "kensak" + year;
  std::string index;
  if (!files::ReadFile(indexPath, index)) {
    // Without an index there is nothing to build from, so the clerk may have empty books made
    // instead. Answering anything but yes leaves the folders alone.
    const std::string question = indexPath + " ファイルがありません。新規作成ですか？";
    if (MessageBox(owner, question.c_str(), "", MB_YESNO) != IDYES) return;
    // A book the folder has already keeps its patients.
    for (int i = 0, n = WorkFolderCount(); i < n; ++i) {
      const std::string path = NumberBookPath(Settings.wpath[i], year);
      if (files::FileExists(path)) continue;
      if (!files::ReplaceFile(path, std::string(kFirstLine) + "\r\n")) Show(owner, path + " に書き込めません");
    }
    Show(owner, "空白の" + year + "年番号簿を作成しました");
    return;
  }

  // The table takes about 212,000 bytes, so it lives on the heap and not on the stack; nothrow
  // lets a failed allocation end in a message.
  std::unique_ptr<Book> book(new (std::nothrow) Book);
  if (!book) {
    Show(owner, "配列確保できず");
    return;
  }
  // The patients registered since the book was last built stay in it.
  std::string existing;
  if (!files::ReadFile(NumberBookPath(Settings.wpath[0], year), existing) || !book->Load(existing)) book->Start();

  std::vector<std::string_view> lines = Lines(index);
  bool full = false;
  for (size_t i = 1; i < lines.size() && !full; ++i) {
    std::string_view line = lines[i];
    if (line.empty()) continue;
    std::string_view fields[4];
    size_t at = 0;
    // The first three fields end at one blank each, and the fourth takes the rest of the line, so
    // a name with a blank inside stays whole. Two blanks in a row give an empty field and are not
    // skipped.
    for (int f = 0; f < 4; ++f) {
      size_t blank = f < 3 ? line.find(' ', at) : std::string_view::npos;
      fields[f] = at < line.size() ? line.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at)
                                   : std::string_view();
      at = blank == std::string_view::npos ? line.size() : blank + 1;
    }
    // Without a four-byte month no archive path can be formed, so the whole index line is listed,
    // with the year in front, for the clerk to look up.
    if (fields[2].size() != 4) {
      ListAsNotFound(year + "  " + std::string(line));
      continue;
    }
    long fileId = 0;
    // Characters that are no digits are passed over. Once the number has nine digits further ones
    // are ignored, so it stays below 1,000,000,000 and fits a 32-bit long.
    for (char c : fields[1]) fileId = IsDigit(c) && fileId < 100000000 ? fileId * 10 + (c - '0') : fileId;
    // Each letter covers 4,000 numbers: file id 8123 is 2 * 4000 + 123 and so is chart c123, while
    // id 123 is a123.
    const char letter = static_cast<char>('a' + fileId / 4000);
    const long number = fileId % 4000;
    std::string chart;
    if (letter > 'z' || FindArchivedChart(fields[2], letter, number, chart) != ArchivedChart::kFound) {
      ListAsNotFound(ArchivePathOf(fields[2], letter, number));
      continue;
    }
    std::vector<std::string_view> header = Lines(chart);
    char chartName[32];
    std::snprintf(chartName, sizeof chartName, "%c%ld", letter, number);
    std::string entry = BuiltBookLine(HeaderLineOf(header, 3), chartName, fields[3], HeaderLineOf(header, 9));
    // A line the book already has comes back as kSame and is passed over without a message, so
    // building twice does not double a patient. A full book ends the loop, and what went in before
    // is still written.
    if (book->Insert(entry) == Book::Put::kFull) {
      Show(owner, "行数がオーバーしましたので入りません");
      full = true;
    }
  }
  WriteEveryFolder(owner, year, book->Text(), true);
  Show(owner, year + "年番号簿作成 banerr.txtに番号があれば手動で追加してください");
}

void AddToNumberBook(TWindow* owner) {
  std::string year;
  if (!AskYear(owner, "番号簿の年度(04等)を指定して下さい", year)) return;
  std::string existing;
  if (!files::ReadFile(NumberBookPath(Settings.wpath[0], year), existing)) {
    Show(owner, "番号簿ファイルがありません");
    return;
  }
  std::unique_ptr<Book> book(new (std::nothrow) Book);
  if (!book) {
    Show(owner, "newできず");
    return;
  }
  if (!book->Load(existing)) {
    Show(owner, "行数がオーバーしましたので入りません。");
    Show(owner, "番号簿追加終了");
    return;
  }

  // The additions typed before a chart that is not found are kept: the
  // book is written with them.
  for (;;) {
    char typed[kChartNameLength + 1] = {};
    OneLineQuestion question{"", "カルテ番号を入力して下さい", kChartNameLength, kChartHelp};
    if (AskOneLine(owner, question, typed) != IDOK || typed[0] == '\0') break;
    const std::string name = typed;
    std::string chart, chartName;
    // Two leading digits mark a chart in the archive: "0412a123" is month 0412, letter a, number
    // 123, and enters the book as "a123". Any other name is read as a file of the first work
    // folder, in the subfolder named by its first character.
    if (name.size() > 1 && IsDigit(name[0]) && IsDigit(name[1])) {
      size_t at = 0;
      while (at < name.size() && IsDigit(name[at])) ++at;
      if (at >= name.size()) {
        ListAsNotFound(name);
        continue;
      }
      const std::string yymm = name.substr(0, at);
      const char letter = name[at];
      size_t digits = at + 1;
      long number = 0;
      while (digits < name.size() && IsDigit(name[digits]) && number < 100000000) number = number * 10 + (name[digits++] - '0');
      ArchivedChart found = FindArchivedChart(yymm, letter, number, chart);
      if (found == ArchivedChart::kNoPack) {
        ListAsNotFound(name);
        continue;
      }
      if (found != ArchivedChart::kFound) {
        ListAsNotFound(name);
        break;
      }
      chartName = name.substr(at);
    } else {
      const std::string path = std::string(Settings.wpath[0]) + name[0] + "\\" + name;
      if (!files::ReadFile(path, chart)) {
        Show(owner, "ファイル" + name + "がみつかりません");
        break;
      }
      chartName = name;
    }
    std::vector<std::string_view> header = Lines(chart);
    // Fifteen bytes are taken although the name column holds 14, because the first blank is
    // removed next: a name of 15 bytes with a blank between its parts then fits exactly.
    std::string patient(HeaderLineOf(header, 2).substr(0, sjis::SafeCutLength(HeaderLineOf(header, 2), 15)));
    size_t blank = patient.find(' ');
    if (blank != std::string::npos) patient.erase(blank, 1);
    std::string entry = BuiltBookLine(HeaderLineOf(header, 3), chartName, patient, HeaderLineOf(header, 9));
    if (book->Insert(entry) == Book::Put::kFull) {
      Show(owner, "行数がオーバーしましたので入りません。");
      break;
    }
  }
  // Reached at Cancel, at an empty answer and after an error alike. Every folder gets the book
  // read from the first one plus the additions, and a folder that fails does not keep the others
  // from being written.
  WriteEveryFolder(owner, year, book->Text(), false);
  Show(owner, "番号簿追加終了");
}

void RollNumberBookYear(TWindow* owner) {
  std::string oldYear, newYear;
  if (!AskYear(owner, "元とする旧番号簿の年度西暦下二桁(04等)を入力", oldYear)) return;
  std::string old;
  if (!files::ReadFile(NumberBookPath(Settings.wpath[0], oldYear), old)) {
    Show(owner, "更新元の番号簿がみつかりません");
    return;
  }
  if (!AskYear(owner, "新規番号簿の年度西暦下二桁(05等)を入力", newYear)) return;
  // Must come before the question about replacing: with equal years the new book would overwrite
  // the very book it is made from.
  if (newYear == oldYear) {
    Show(owner, "元の番号簿と同じ年度です。別の年度を入力して下さい");
    return;
  }
  const std::string path = NumberBookPath(Settings.wpath[0], newYear);
  if (files::FileExists(path)) {
    const std::string question = path + " は既にあります。置き換えますか？";
    if (MessageBox(owner, question.c_str(), "", MB_YESNO) != IDYES) return;
  }
  std::string text = std::string(kFirstLine) + "\r\n";
  std::vector<std::string_view> lines = Lines(old);
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    text += RolledBookLine(lines[i], oldYear) + "\r\n";
  }
  if (!files::ReplaceFile(path, text)) {
    Show(owner, path + " に書き込めません");
    return;
  }
  Show(owner, "番号簿年度更新できました");
}
