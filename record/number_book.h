// The number book of a year, "bangobo%02d.txt" in a work folder: the word
// "bangobo" on its first line, then one line per patient in byte order,
//
//   columns 0-14  kana reading      15-20 chart name of the book's year
//           21-28 an older name with its two-digit year ("23a0012")
//           29-42 name, blanks removed   43-51 birth date
//
// Readers take a line up to its LF (the CR before it dropped); a final 0x1A
// is no line. The book is picked from in the chart-number dialog, which may
// delete a line, and a chart that gets a number of a new year is entered in
// it when its visit is stored.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <string_view>
#include <vector>

class TWindow;

constexpr int kBookListWidth = 55;    // what the chart-number dialog lists of a line
constexpr int kBookLineWidth = 52;    // what a writer keeps of a line
constexpr int kBookNameColumn = 15;   // chart name of the book's year
constexpr int kBookOlderColumn = 21;  // older name with its year

// "<folder>bangobo<year>.txt", the year as given ("24", or what was typed).
std::string NumberBookPath(const char* folder, std::string_view year);

// The patient lines of a book as the chart-number dialog lists them, in
// file order, each cut to 55 bytes on a character boundary. A book that ends
// with a line end lists an empty last line, as the file reads. False when
// the book cannot be read.
[[nodiscard]] bool ReadNumberBookList(const std::string& path, std::vector<std::string>& lines);

// The chart name a listed line stands for: from column 15, or from column 21
// when column 15 is blank, up to the next blank. A name of the year's own
// column in another year's book gets that year in front ("23a0012"), so that
// it opens the chart of that year.
std::string ChartNameOfBookLine(std::string_view line, std::string_view bookYear, std::string_view thisYear);

// Deletes one patient line from the book: the occurrence-th (from 0) line
// that the chart-number dialog lists as listed. The file is read again, so
// lines that another PC or the registration added since the dialog listed
// the book stay, and a line longer than the list shows is deleted whole;
// every other byte stays as it was (line ends, empty lines, a final 0x1A).
// An empty listed line names no patient and deletes nothing.
enum class BookDeletion { kDeleted, kNoSuchLine, kCannotRead, kCannotWrite };
[[nodiscard]] BookDeletion DeleteNumberBookLine(const std::string& path, std::string_view listed, int occurrence);

// The book line of a chart renumbered into a new year, before its new name
// is in: kana (header line 3), blanks in columns 15-20, the old month's
// two-digit year and the old name from its third character, the name without
// blanks (line 2) and the birth date (line 9).
std::string RenumberedBookLine(const char header[][kHeaderWidth], int oldYear, std::string_view oldName);

enum class BookEntry { kEntered, kNoBook, kFull, kCannotWrite };
// Enters a line in the year's book of the own work folder at its place in
// byte order, then puts newName into columns 15-20 of the line so placed
// (a line equal to one there is that line: the patient gets no twin), and
// enters it the same way into the book of every other work folder (one
// without a book, or without room, gets the own folder's). Each book is read
// and written under its folder's lock, so two PCs entering at once keep
// both lines. A book that holds the line with newName already is not
// written: entering a line again (a registration finished once more after a
// crash) leaves every book as it was. Shows the message of each failure; on
// kNoBook and kFull nothing is written.
[[nodiscard]] BookEntry EnterInNumberBook(TWindow* owner, int year, const std::string& line, std::string_view newName);
