// The one way text goes into the receipt's remark lines. Every writer of
// remarks (the consultation additions, the prescription and slip blocks,
// the section writers, the judgement fees) goes through it, so no text is
// ever written past a line's NUL slot or past the hundredth line: a text too
// long for its line is wrapped at a blank onto the next line, and when the
// lines run out the rest is dropped and told once in the build's problems.
#pragma once

#include "receipts/engine/receipt_state.h"

#include <string>
#include <string_view>

class RemarkWriter {
public:
  // The last column a character may stand in; column 71 is the NUL.
  static constexpr int kLastColumn = kRemarkLineWidth - 2;
  // Widths of the wrapped texts: examinations use the template's width,
  // every other section this one.
  static constexpr int kSectionWidth = 67;

  RemarkWriter(Remarks& remarks, std::string& problems) : r_(remarks), problems_(problems) {}

  int Current() const { return r_.Count; }
  bool Full() const { return r_.Count < 0 || r_.Count >= kRemarkLineCount; }
  // The text of a line up to its NUL; empty for a line out of range.
  std::string_view Text(int line) const;
  int Length(int line) const { return static_cast<int>(Text(line).size()); }
  std::string_view CurrentText() const { return Text(r_.Count); }

  // Writes text at column of line, as a formatted print would: blanks fill
  // any gap between the line's end and column, and the line ends after the
  // text. The text is cut (never a double-byte character split) so that it
  // ends before limit, itself never past kLastColumn + 1. Returns the bytes
  // written.
  size_t Put(int line, int column, std::string_view text, int limit = kLastColumn + 1);
  size_t Put(int column, std::string_view text) { return Put(r_.Count, column, text); }
  // The two-character section code at characters 0 and 1 of the current
  // line; the rest of the line stays as it is.
  void SetCode(const char* code);
  // Begins the next line. False when the lines are full (told once).
  bool Next();
  // Appends text to the end of the current line (from column 3 on a line
  // not yet written). Whatever passes width goes, cut at its last blank that
  // fits, to column 3 of the following lines. width is bounded by the line.
  void Append(std::string_view text, int width);
  // True when a line has been dropped for want of room.
  bool Overflowed() const { return overflowed_; }

  // A line is empty when character 3 is a blank or its end; the head of a
  // group has a character other than a blank or NUL at character 0.
  static bool IsEmptyLine(const char* line);
  static bool IsGroupHead(const char* line);

private:
  void TellFull();

  Remarks& r_;
  std::string& problems_;
  bool overflowed_ = false;
};
