// The table-maintenance window's work on the yearly number book
// "bangoboYY.txt": building a year's book from the search index and the
// archived charts, adding charts typed by name, and starting a new year's
// book from an old one. Charts that cannot be found are listed in
// "banerr.txt" of the current folder for the clerk to add by hand.
#pragma once

#include <string>
#include <string_view>

class TWindow;

// The line these commands write: kana, chart name, name and birth date in
// columns 0-14, 15-28, 29-42 and 43-51, each cut on a character boundary to
// its column, so every line is 52 bytes.
std::string BuiltBookLine(std::string_view kana, std::string_view chartName, std::string_view name,
                          std::string_view birth);

// The line of a new year's book made from an old year's line: the chart name
// of the old year (column 15) moves, with the old year in front, into the
// former-number columns 21-28; a line without one keeps its former number.
std::string RolledBookLine(std::string_view oldLine, std::string_view oldYear);

// Where an archived chart was looked for, and what came of it.
enum class ArchivedChart { kFound, kNoPack, kUnreadable, kNotInPack };
// Finds chart <letter><number> in the packs of the archive month yymm of
// the system folder; on kFound, chart holds its bytes up to its 0x03.
ArchivedChart FindArchivedChart(std::string_view yymm, char letter, long number, std::string& chart);

// The commands of the window's third bar.
void BuildNumberBook(TWindow* owner);
void AddToNumberBook(TWindow* owner);
void RollNumberBookYear(TWindow* owner);
