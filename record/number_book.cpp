#include "record/number_book.h"

#include "core/chart_header.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr char kFirstLine[] = "bangobo";

std::string Cut(std::string_view text, size_t width) {
  return std::string(text.substr(0, sjis::SafeCutLength(text, width)));
}

// The lines of a book's text after its first line: each up to its LF, the
// CR before it dropped, the text ending at a 0x1A. The text after the last
// line end makes one more line (empty when the text ends with a line end).
std::vector<std::string_view> PatientLines(std::string_view text) {
  text = TableTextBody(text);
  std::vector<std::string_view> lines;
  size_t feed = text.find('\n');
  if (feed == std::string_view::npos) return lines;
  for (size_t at = feed + 1;;) {
    size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return lines;
}

void Show(TWindow* owner, const std::string& text) { MessageBox(owner, text.c_str(), "", MB_OK); }

// The book as its writers hold it: 4,000 slots of 53 bytes, "bangobo" in
// slot 0, the end mark in the slot after the last line.
struct BookTable {
  char slots[kLineTableCapacity][kLineTableWidth];
};

bool LoadBookTable(const std::string& path, BookTable& book) {
  std::string text;
  if (!files::ReadFile(path, text)) return false;
  std::memset(&book, 0, sizeof book);
  std::snprintf(book.slots[0], kLineTableWidth, "%s", kFirstLine);
  int n = 1;
  for (std::string_view line : PatientLines(text)) {
    if (n >= kLineTableCapacity - 1) break;
    std::string kept = Cut(line, kBookLineWidth);
    std::memcpy(book.slots[n++], kept.data(), kept.size());
  }
  // The text after the last line end is no line of the book when empty.
  if (n > 1 && book.slots[n - 1][0] == '\0' && !text.empty() && TableTextBody(text).back() == '\n') --n;
  book.slots[n][0] = kEofByte;
  return true;
}

// The lock under which a folder's book is read and written again.
constexpr char kBookLock[] = "bangobo";

// Columns 15-20 of a line: the chart name of this year, blank-filled.
void PutName(char* slot, std::string_view newName) {
  size_t length = strnlen(slot, kBookLineWidth);
  while (length < static_cast<size_t>(kBookOlderColumn)) slot[length++] = ' ';
  std::string name = Cut(newName, kBookOlderColumn - kBookNameColumn);
  std::memset(slot + kBookNameColumn, ' ', kBookOlderColumn - kBookNameColumn);
  std::memcpy(slot + kBookNameColumn, name.data(), name.size());
}

bool SameLine(const char* a, const char* b) {
  const size_t n = strnlen(a, kBookLineWidth);
  return n == strnlen(b, kBookLineWidth) && std::memcmp(a, b, n) == 0;
}

enum class Entered { kChanged, kAlreadyThere, kFull };

// Places entry in its byte order, or takes over the line equal to it (the
// same patient's line of the yearly renewal), and puts newName into columns
// 15-20 of the line so placed. A book that holds the line with that name
// already is left as it is: a registration finished again after a crash
// (by the next start, or by a start cut short itself) enters its line once.
Entered EnterLine(BookTable& book, const char (&entry)[kLineTableWidth], std::string_view newName) {
  char placed[kLineTableWidth] = {};
  std::memcpy(placed, entry, sizeof entry);
  PutName(placed, newName);
  for (int i = 1; i < kLineTableCapacity && book.slots[i][0] != kEofByte; ++i)
    if (SameLine(book.slots[i], placed)) return Entered::kAlreadyThere;
  int at = InsertSortedLine(book.slots, entry);
  if (at == 0) return Entered::kFull;
  char* slot = book.slots[at < 0 ? -at : at];
  if (at > 0) std::memcpy(slot, entry, sizeof entry);
  PutName(slot, newName);
  return Entered::kChanged;
}

std::string BookText(const BookTable& book) {
  std::string out;
  for (int i = 0; i < kLineTableCapacity && book.slots[i][0] != kEofByte; ++i) {
    out.append(book.slots[i], strnlen(book.slots[i], kBookLineWidth));
    out += "\r\n";
  }
  return out;
}

}  // namespace

std::string NumberBookPath(const char* folder, std::string_view year) {
  return std::string(folder) + "bangobo" + std::string(year) + ".txt";
}

bool ReadNumberBookList(const std::string& path, std::vector<std::string>& lines) {
  std::string text;
  lines.clear();
  if (!files::ReadFile(path, text)) return false;
  for (std::string_view line : PatientLines(text)) lines.push_back(Cut(line, kBookListWidth));
  return true;
}

std::string ChartNameOfBookLine(std::string_view line, std::string_view bookYear, std::string_view thisYear) {
  auto at = [&](size_t i) { return i < line.size() ? line[i] : ' '; };
  size_t start = at(kBookNameColumn) == ' ' ? kBookOlderColumn : kBookNameColumn;
  size_t end = start;
  while (end < line.size() && line[end] != ' ') ++end;
  std::string name(start < line.size() ? line.substr(start, end - start) : std::string_view());
  if (start == kBookNameColumn && bookYear != thisYear) return std::string(bookYear) + name;
  return name;
}

BookDeletion DeleteNumberBookLine(const std::string& path, std::string_view listed, int occurrence) {
  std::string text;
  if (!files::ReadFile(path, text)) return BookDeletion::kCannotRead;
  if (listed.empty() || occurrence < 0) return BookDeletion::kNoSuchLine;
  const size_t body = TableTextBody(text).size();
  size_t start = text.find('\n');
  if (start == std::string::npos || start >= body) return BookDeletion::kNoSuchLine;
  for (++start; start < body;) {
    size_t feed = text.find('\n', start);
    size_t end = feed == std::string::npos || feed >= body ? body : feed;
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Cut(line, kBookListWidth) == listed && occurrence-- == 0) {
      if (end < body) {
        text.erase(start, end + 1 - start);  // the line with its line end
      } else {
        // The last line had no line end: its own goes with the one before
        // it, so the book still ends as it did.
        size_t from = start - 1;
        if (from > 0 && text[from - 1] == '\r') --from;
        text.erase(from, end - from);
      }
      return files::ReplaceFile(path, text) ? BookDeletion::kDeleted : BookDeletion::kCannotWrite;
    }
    start = end + 1;
  }
  return BookDeletion::kNoSuchLine;
}

std::string RenumberedBookLine(const char lines[][kHeaderWidth], int oldYear, std::string_view oldName) {
  ChartHeader header(lines);
  std::string name;
  for (char c : header.PatientName()) {
    if (c != ' ') name.push_back(c);
  }
  std::string old(oldName.size() > 2 ? oldName.substr(2) : std::string_view());
  char text[256];
  std::string kana(header.Trimmed(HeaderLine::Kana));
  std::string birth(header.Trimmed(HeaderLine::BirthDate));
  std::snprintf(text, sizeof text, "%-21s%02d%-6s%-14s%-9s", kana.c_str(), oldYear % 100, old.c_str(), name.c_str(),
                birth.c_str());
  // The new number goes in only after the line found its place: a line of
  // the same patient that the yearly renewal made, without a number of this
  // year, compares equal and is replaced.
  std::string line = text;
  for (size_t i = kBookNameColumn; i < kBookOlderColumn && i < line.size(); ++i) line[i] = ' ';
  return line;
}

BookEntry EnterInNumberBook(TWindow* owner, int year, const std::string& line, std::string_view newName) {
  char yy[8];
  std::snprintf(yy, sizeof yy, "%02d", ((year % 100) + 100) % 100);
  std::string kept = Cut(line, kBookLineWidth);
  char entry[kLineTableWidth] = {};
  std::memcpy(entry, kept.data(), kept.size());
  auto book = std::make_unique<BookTable>();

  // Each folder's book is read, given the line and written back under that
  // folder's lock: another PC entering its own patient at the same moment
  // (into its book and ours) keeps its line, and we keep ours.
  std::string ownText;
  {
    const std::string path = NumberBookPath(Settings.wpath[0], yy);
    files::FolderLock lock(Settings.wpath[0], kBookLock);
    if (!LoadBookTable(path, *book)) {
      Show(owner, "番号簿ファイルがありません");
      return BookEntry::kNoBook;
    }
    const Entered entered = EnterLine(*book, entry, newName);
    if (entered == Entered::kFull) {
      Show(owner, "行数がオーバーしましたので入りません");
      return BookEntry::kFull;
    }
    ownText = BookText(*book);
    if (entered == Entered::kChanged && !files::ReplaceFile(path, ownText)) {
      Show(owner, path + " に書き込めません");
      return BookEntry::kCannotWrite;
    }
  }
  BookEntry result = BookEntry::kEntered;
  for (int i = 1, n = WorkFolderCount(); i < n; ++i) {
    const std::string path = NumberBookPath(Settings.wpath[i], yy);
    files::FolderLock lock(Settings.wpath[i], kBookLock);
    // A folder without a book of its own (or without room) gets ours.
    std::string text = ownText;
    if (LoadBookTable(path, *book)) {
      const Entered entered = EnterLine(*book, entry, newName);
      if (entered == Entered::kAlreadyThere) continue;
      if (entered == Entered::kChanged) text = BookText(*book);
    }
    if (!files::ReplaceFile(path, text)) {
      Show(owner, path + " に書き込めません");
      result = BookEntry::kCannotWrite;
    }
  }
  return result;
}
