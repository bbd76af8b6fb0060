// Returned receipts (and those of the home-care package) are typed from
// the paper one a dialog and appended to their own tally file, which the
// tally books then read like the month's. Here the line the dialog's fields
// make and its appending; the dialog is the tally window's.
#pragma once

#include <string>

// What the dialog's fields make of one returned receipt: the tally line
// (99 bytes), or the message that refuses them ("" with an empty line when
// nothing at all was typed into the chart number).
struct ReturnEntry {
  std::string line;
  std::string refusal;
};

// The typed texts of the dialog, as read from its edits (at most 28 bytes
// each), and the category digit of the first checked button (0 for none).
struct ReturnFields {
  std::string chartNumber, name, insurerName, insurerNumber, benefit, firstPayer, firstRecipient, secondPayer,
      secondRecipient, numbers;
  int category = 0;
};

// Checks the fields and builds the line. Every value that would not read
// back (a benefit digit the tallies refuse, a number too wide for its
// column, a month that is none) is refused with a message that names it, so
// that a later reading of the file never stops at this line.
ReturnEntry MakeReturnEntry(ReturnFields fields);

// Appends the line of a returned receipt with its CR LF to the tally file,
// taking off an end-of-file byte that ends it first. False when the file
// could not be written.
[[nodiscard]] bool AppendReturnLine(const std::string& file, const std::string& line);
