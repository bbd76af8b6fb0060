// The results file "data" that the laboratory converter leaves in the own
// work folder: line 1 the day of the conversion (MMDD), then blocks of a
// header line "a123,name,YYMMDD,count,flag" followed by count lines
// "item,value". Reading it never changes it; the import sets a block's flag
// in the text at the offset the reader gives and writes the text back, so
// every other byte of the file stays as the converter wrote it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lab_data {

// Bounds of a sound file: anything longer is not the converter's work.
constexpr size_t kFileNameMax = 15;    // letter and number (a123)
constexpr size_t kPatientNameMax = 48;
constexpr size_t kItemNameMax = 52;    // an item name of the examination table
constexpr size_t kValueMax = 20;

struct Result {
  std::string item;
  std::string value;  // empty: no value
};

struct Block {
  std::string fileName;
  std::string patientName;
  long date = 0;        // YYMMDD as written
  int count = 0;
  char flag = '0';
  size_t flagOffset = 0;  // of the flag character in the text
  int line = 0;           // of the header, from 1
  std::vector<Result> results;

  int Year() const { return static_cast<int>(date / 10000); }
  int Month() const { return static_cast<int>(date / 100 % 100); }
  int Day() const { return static_cast<int>(date % 100); }
};

struct File {
  long conversionDay = 9999;  // MMDD of line 1; 9999 when it does not read
  std::vector<Block> blocks;  // the blocks that read, in order
  // The line (from 1) of the first block that does not read, 0 when the
  // whole file read. Blocks from there on are not in blocks.
  int damagedLine = 0;
  // The line (from 1) of the first value that cannot go into a chart: one
  // holding a control byte (a 0x1A among them would end the chart there)
  // or longer than its field. 0 when every value is sound. The import
  // refuses the whole file then.
  int badValueLine = 0;
  // The line (from 1) of the first patient or item name that does not read
  // as Shift-JIS or holds a control byte (the converter wrote another
  // encoding, or the file is damaged): such a name would be shown and
  // matched as other characters. 0 when every name is sound. The import
  // refuses the whole file then.
  int badNameLine = 0;
};

// Copies one field of text starting at position: up to "," or the line end
// (CR or LF) or the end of text, at most capacity - 1 bytes and never half a
// character, NUL-terminated. Moves position past the field and its ",".
// Returns the field's whole length in the text (longer than the copy when it
// was cut).
size_t SplitField(std::string_view text, size_t& position, char* field, size_t capacity);

// Whether a value read from the file can go into a chart as it is: no
// control byte, and its word no longer than kValueMax.
bool IsSoundValue(std::string_view raw);

// Whether a name read from the file is Shift-JIS without control bytes.
bool IsSoundName(std::string_view name);

// Reads the whole text. A header whose fields are missing, a file name that
// is no letter and number, a date that is no YYMMDD of a real month and day,
// a count that is no number, or a block that ends before its count of result
// lines ends the reading there (damagedLine).
File Read(std::string_view text);

}  // namespace lab_data
