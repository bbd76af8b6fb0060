// The record text of one chart month: the one reader and the one writer of
// its grammar. Whatever takes items, numbers or visits out of the text, or
// puts them in, goes through these functions, so the stored format is decided
// in one place. Two services look at the bytes themselves without reading
// the grammar: the marker check before a chart is stored, which must point at
// the byte where a damaged text goes wrong, and the chart view, which only
// breaks the text into lines at each visit's "!".
//
// Form of the text (bytes):
//   month block   "?" 8 flag digits [YY " " M]   visits...
//   visit         "!" day " " hour " " minute " " items "?" 8 flags
//                 [0x04 "#G" items "?" 8 flags]      (public part closed apart)
//   between month blocks: 0x04; after the last one: 0x04 0x1A.
// A month block without visits may also end directly at the 0x1A (a new
// month that has no visit yet, "?00000000").
//
// The reader keeps the digit count of every number, because the fee
// computation rewrites amounts as runs of "0" of the same width; writing the
// parsed text back therefore gives the same bytes.
#pragma once

#include "core/chart_buffers.h"

#include <cstddef>
#include <string>
#include <vector>

namespace visit_stream {

constexpr char kEndMarker = 0x04;
using ::kEofByte;  // the chart's own end of its record text
constexpr int kFlagCount = 8;
// No month has more than 150 groups, so a longer ordinal is damage.
constexpr int kMaxOrdinalDigits = 3;
// Keeps every amount inside a 32-bit int.
constexpr int kMaxNumberDigits = 9;

// One decimal number as written: its value and the count of its digits
// (0 when the separator stands with no digits after it, as a procedure item
// left without its points does).
struct StreamNumber {
  char separator = 0;   // ':' ';' '*' '_' (0 where no separator leads it)
  bool negative = false;
  int digits = 0;
  long value = 0;
};

// A reference to a group of record lines: the kind letter, "-" for a reduced
// oral group, the ordinal among the month's groups of that kind, and the
// numbers that follow it.
struct GroupReference {
  char kind = 0;
  bool reduced = false;
  bool hasOrdinal = false;
  StreamNumber ordinal;               // separator 0
  std::vector<StreamNumber> numbers;  // in the order written
};

// One item: "#", the kind letter and what follows up to the next "#", "?",
// "!" or 0x04.
struct StreamItem {
  char kind = 0;
  std::string codes;                   // kinds f, r, b, B: letters and digits before the first ':'
  StreamNumber amount;                 // kinds l, L: the yen right after the letter
  std::vector<GroupReference> groups;  // other kinds: the first is the item's own
  size_t offset = 0;                   // of its "#" in the text
  size_t length = 0;

  bool HasGroups() const { return !groups.empty(); }
  // The first group's ordinal, -1 when it has none.
  int Ordinal() const;
  bool Reduced() const;
  // The number after "*" (days or times), -1 when there is none.
  long Days() const;
  // The sum of every number after ":" or ";": the item's points.
  long Points() const;
  // The n-th number (from 0) after the separator sep, or -1.
  long NumberAfter(char sep, int n = 0) const;
  // The number after "_" (the judgment-fee bits of an examination), -1 when none.
  long JudgmentBits() const;
  // The yen of a "#l" or "#L" item, 0 for other kinds.
  long Yen() const;
};

// A run of items closed by a closing block; a visit has one, or two when its
// public part was closed apart (the second begins with the "#G" item).
struct VisitPart {
  std::vector<StreamItem> items;
  char flags[kFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  size_t closingOffset = 0;  // of its "?"
};

struct StreamVisit {
  StreamNumber day, hour, minute;
  std::vector<VisitPart> parts;
  size_t offset = 0;  // of its "!"
  size_t length = 0;  // up to and including the last closing block

  bool IsPublicExpense() const;  // "#K" right after the opener
};

struct MonthBlock {
  char flags[kFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  bool hasYearMonth = false;
  int year = 0;  // two digits as written
  StreamNumber month;
  std::vector<StreamVisit> visits;
  size_t offset = 0;  // of its "?"
};

struct VisitRecord {
  std::vector<MonthBlock> blocks;  // at least one after a successful read
  bool endMarker = false;          // 0x04 before the 0x1A
};

enum class StreamError {
  None,
  NoEofByte,         // no 0x1A within the buffer
  BadMonthHeader,    // "?", 8 flag digits, optional two-digit year, blank, month
  BadOpener,         // "!" day blank hour blank minute blank
  BadItem,           // an item whose bytes break the grammar
  OrdinalTooLong,    // more than kMaxOrdinalDigits digits
  NumberTooLong,     // more than kMaxNumberDigits digits
  NoClosingBlock,    // a visit not ended by "?" and eight flags
  BadFlags,          // a closing block whose flags are not eight digits
  StrayEndMarker,    // 0x04 where neither "#G", a month block nor the end follows
  NoEndMarker,       // visits stored but no 0x04 before the 0x1A
  UnexpectedByte,    // anything else out of place
  TooLong,           // the writer: the text and its 0x1A do not fit
  Unwritable,        // the writer: a model that would not read back the same
};

struct StreamResult {
  StreamError error = StreamError::None;
  size_t offset = 0;  // where the reader stopped
  bool ok() const { return error == StreamError::None; }
};

// A short description of the error (Shift-JIS), for messages and tests.
const char* StreamErrorText(StreamError error);
// "記録の %zu バイト目: <description>" (Shift-JIS).
std::string DescribeStreamResult(const StreamResult& result);

// Reads the text from text[0] up to its first 0x1A, never past size bytes.
// On failure out holds what was read before the error point.
[[nodiscard]] StreamResult ReadVisitRecord(const char* text, size_t size, VisitRecord& out);

// Reads one item whose "#" stands at text[pos]; end is the first byte not to
// be read. The item ends before the next "#", "?", "!", 0x04, 0x1A or end.
[[nodiscard]] StreamResult ReadStreamItem(const char* text, size_t pos, size_t end, StreamItem& item);

// Reads the visit whose text ends before text[end]: the last "!" before end
// opens it. A visit still being written has no closing block yet; its last
// part then holds the items up to end. A closed public part goes on where
// 0x04 "#G" follows its closing block; whatever follows the visit's last
// closing block is not read. On failure visit holds what was read before the
// error point (BadOpener at 0 when no "!" stands before end).
[[nodiscard]] StreamResult ReadVisitEndingAt(const char* text, size_t end, StreamVisit& visit);

// Appends the bytes of one item / a whole record (without the 0x1A) to out.
// False when the model cannot be written so that it reads back the same
// (a letter that is not a letter, an over-long number, a flag that is not a
// digit); out is then unchanged.
[[nodiscard]] bool AppendStreamItem(const StreamItem& item, std::string& out);
[[nodiscard]] bool WriteVisitRecord(const VisitRecord& record, std::string& out);

// Writes the record and its 0x1A into buffer (capacity bytes). On failure
// (TooLong, or Unwritable at offset 0) the buffer is left untouched.
// length receives the count of bytes before the 0x1A.
[[nodiscard]] StreamResult WriteVisitRecord(const VisitRecord& record, char* buffer, size_t capacity, size_t* length);

// Where the last month block before length begins: just after the last 0x04
// (past the first byte) that does not go on with a public part's "#G", or 0.
int LastMonthBlock(const char* text, int length);

}  // namespace visit_stream
