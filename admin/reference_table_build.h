// Building the reference tables: item tables from a manuscript and the
// drug-and-procedure master yak.csv, and the disease-name list diag.ref from
// the disease-name and modifier masters. Everything built here is checked
// with the loader's own rules before it is written, so a table stored from
// this side always loads and codes as the daily record reads it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TWindow;

constexpr int kMasterCapacity = 35000;
constexpr int kItemTableRows = 500;        // the header row included
constexpr int kMasterLineLimit = 127;      // characters of one yak.csv line
constexpr int kMasterPriceLimit = 8;
constexpr int kDiagNameLimit = 2048;       // names and modifiers together

// One line of yak.csv.
struct MasterItem {
  long code = 0;
  long points = 0;      // 0 when the value is a price
  std::string price;    // the value as written when it has a decimal point
  std::string name;     // full-width blanks removed
};

// Reads the text of yak.csv. Returns the number of items, or -1 with
// *badLine (from 1) set when a line is malformed (no second or third comma,
// longer than the line limit, a byte that is no Shift-JIS, a price too long,
// a code that is no number).
int ParseYakCsv(std::string_view text, std::vector<MasterItem>& items, int* badLine);
// Reads yak.csv from the current folder: the count, 0 when the file is
// missing, -1 when a line is malformed (message shown either way).
int ReadYakCsv(TWindow* owner, std::vector<MasterItem>& items);

enum class RowError { kNone, kNotItemLine, kNameTooLong, kUnitTooLong, kValueTooLong, kCodeTooLong, kValueDamaged };

// Turns one manuscript or typed line into an item row of width 41 or 51
// (the row's text, 40 or 50 characters at most). letter is the kind whose
// table takes the row: a row whose value would not read back as the loader
// reads that kind, or that holds a control byte or a byte that is no
// Shift-JIS, is refused.
RowError FormatRow(std::string_view line, const std::vector<MasterItem>& master, int width, char letter,
                   std::string& row);
// The message for a refused row: names the file and the line (from 1).
std::string RowErrorMessage(RowError error, const char* file, int line);

// rows[0] is the header row. 0 when the table holds 500 rows; -i when row i
// equals row; else the sorted position i, where row is inserted unless probe.
int InsertRow(std::vector<std::string>& rows, const std::string& row, bool probe);

// The header row of a fresh table: the name blank-filled, and the ruler in a
// wide table.
std::string HeaderRow(std::string_view tableName, int width);

// The table text as stored: each row and CR LF.
std::string TableText(const std::vector<std::string>& rows);

// Asked when a manuscript line gives a row the table holds already; true
// takes the later one.
using ReplaceQuestion = std::function<bool()>;

// Builds a fresh table from the manuscript text. manuscriptName is for the
// messages. Returns false (message shown, rows unusable) when a line is
// refused; a full table drops further lines and shows the line-count message
// once.
bool BuildItemTable(TWindow* owner, std::string_view manuscript, const char* manuscriptName,
                    std::string_view tableName, char letter, int width, const std::vector<MasterItem>& master,
                    const ReplaceQuestion& replace, std::vector<std::string>& rows);

// NewTable's whole action once the manuscript name is known: reads yak.csv
// and the manuscript from the current folder, builds the table for letter
// and writes "<manuscript up to its first dot>.new" there. width is the
// table width the loader uses now. The ".new" file's name, or "" on failure.
std::string NewTableFromManuscript(TWindow* owner, const char* manuscriptName, std::string_view tableName,
                                   char letter, int width, std::vector<std::string>& rows);

// Stores a table whole in the own work folder and every mirror (its name
// the header row's first word, with the end byte), then reloads the
// reference tables. False (message shown) when the own folder was not
// written; nothing is reloaded then.
bool StoreItemTable(TWindow* owner, const std::vector<std::string>& rows, int width,
                    const char* failureText = "送信書き込みできませんでした。");

// The text of diag.ref from the texts of bb.csv and zz.csv. Modifiers stand
// after a "%sy" line with their codes from column 33, where the loader and
// the disease coder look for them. False, with message set, when a code is
// too long, a line holds a control byte or a byte that is no Shift-JIS, or
// there are too many names.
bool BuildDiagRefText(std::string_view bb, std::string_view zz, std::string& out, std::string& message);
// Reads bb.csv and zz.csv from the current folder and writes diag.ref into
// the own work folder (whole-file write). 0 on success, -1 after a message.
int BuildDiagRef(TWindow* owner);
