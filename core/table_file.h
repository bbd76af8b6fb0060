// The reader of the program's fixed-width text tables (item tables, the
// table list, the fee table, the disease lists): every line of a file becomes
// one record of a given width in the caller's buffer.
#pragma once

#include <cstddef>
#include <string_view>

class TWindow;

enum TableReadResult : int {
  kTableRead = 0,        // every line was read
  kTableMissing = -1,    // the file could not be opened (message shown); count untouched
  kTableTruncated = 1,   // the buffer filled up (message shown); the lines read are usable
};

// Reads the file at path into buffer: capacity records of width bytes.
// Record i holds line i, at most width - 1 bytes of it (cut on a character
// boundary; the rest of a longer line is dropped), NUL-terminated and zero
// behind its text. The record after the last line begins with 0x1A (the end
// record) and *count is the number of lines plus one.
// In every line the first blank from column 1 on becomes NUL, so that the
// word in front reads as a string while later columns keep their positions.
// A file with more lines than capacity - 1 keeps its first capacity - 1 lines
// and the end record, and the message names the file: the buffer is never
// overrun. The table's own messages are always shown, owned by owner.
[[nodiscard]] TableReadResult InputTableFile(TWindow* owner, const char* path, char* buffer, int capacity, int width,
                               int* count);
// The same on the caller's own path buffer, which is emptied when the file
// cannot be read (after the message that names it): such callers test the
// path's first byte.
TableReadResult InputTableFile(TWindow* owner, char* path, char* buffer, int capacity, int width, int* count);

enum class TableMessages : int { Show, Quiet };

// The same on bytes already in memory; name is used in the message only.
// Quiet leaves the over-long message to another reading of the same bytes.
TableReadResult ParseTableText(TWindow* owner, const char* name, std::string_view text, char* buffer,
                               int capacity, int width, int* count,
                               TableMessages messages = TableMessages::Show);

// The steps of the reader, for callers that build records of their own
// from the same lines (one walk over a line for two record widths).

// Table text up to the end-of-file byte that the table writers put after the
// last row.
std::string_view TableTextBody(std::string_view text);

// The number of "\n" in text.
size_t CountLineBreaks(std::string_view text);
// The number of lines of a body (a last line without "\n" counts too).
size_t CountTableLines(std::string_view body);

// The lines of a body in order, with the "\r" before each "\n" dropped.
class TableLines {
public:
  explicit TableLines(std::string_view body) : body_(body) {}
  // False after the last line.
  bool Next(std::string_view& line) {
    if (pos_ >= body_.size()) return false;
    size_t end = body_.find('\n', pos_);
    size_t next = end == std::string_view::npos ? body_.size() : end + 1;
    if (end == std::string_view::npos) end = body_.size();
    line = body_.substr(pos_, end - pos_);
    pos_ = next;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

private:
  std::string_view body_;
  size_t pos_ = 0;
};

// How a record keeps one line: its first length bytes (cut on a character
// boundary and at a NUL), with the byte at blank (the first blank after
// column 0 among them; 0 when there is none) turned into NUL.
struct TableLineCut {
  size_t length = 0;
  size_t blank = 0;
};

// The cut of line in records of width bytes (width >= 2), and in the same
// walk its cut in records of wideWidth bytes (wideWidth >= width).
void CutTableLine(std::string_view line, size_t width, size_t wideWidth, TableLineCut& cut,
                  TableLineCut& wideCut);
inline TableLineCut CutTableLine(std::string_view line, size_t width) {
  TableLineCut cut;
  TableLineCut same;
  CutTableLine(line, width, width, cut, same);
  return cut;
}

// Where text first holds a byte that is no Shift-JIS character: a byte
// 0x80, 0xA0 or 0xFD to 0xFF, or a lead byte without a second byte after
// it; npos when there is none. The table and tally writers write only
// Shift-JIS, so such a byte is damage (a bad sector, a copy in another code),
// and it would shift every column after it.
size_t FirstByteBeyondShiftJis(std::string_view text);

// The line (from 1) at which a table file's bytes end damaged, 0 when they
// end as the table writers end them (every line with its line end, then
// at most the 0x1A): a last line without its line end was cut short, and a
// 0x1A with more of the file after it hides the rest from every reader.
int TableEndDamageLine(std::string_view text);

// "%s の %d 行目に誤りがあります。この表は使えません。" with the file and the
// line (counted from 1) that is cut, or holds a byte that is no text.
void ReportBrokenTableLine(TWindow* owner, const char* path, int lineNumber);

// The message of a file with more lines than capacity - 1.
void ReportTooManyTableLines(TWindow* owner, const char* name, int capacity);
// The message of a file that cannot be read: "%s ファイルはありません。".
void ReportMissingTableFile(TWindow* owner, const char* path);

// Undoes the reader's cut at the first blank of a record of width bytes, for
// records that are read as whole lines. Only a cut that has text behind it
// is undone, so the text never runs on into the zero bytes behind a line
// that had no blank.
void RestoreWholeLine(char* record, int width);
