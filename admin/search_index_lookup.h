// "検索f": finding a patient's chart in the yearly search indexes by
// telephone number or part of the name, listing one year's charts of a
// letter, or looking up one chart of a year. It reads the index files only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TWindow;

constexpr int kSearchRowWidth = 62;

// The rows of a telephone search (number not 0) or a name search (number 0,
// name the text to find; empty finds every entry), from the index of
// fromYear back through the earlier years: a heading "%d 年度" for each year
// read, then the entries found. A missing index of fromYear is passed over;
// the next missing one ends the years. A number typed with the clinic's own
// area code is found as the index keeps it, without it.
std::vector<std::string> TelephoneOrNameRows(int fromYear, uint64_t number, const std::string& name);

// The rows of one year's charts of a letter, in file-id order. False (after
// "%s が開けません。") when the index cannot be read.
[[nodiscard]] bool LetterRows(TWindow* owner, int year, char letter, std::vector<std::string>& rows);

// The box of one chart of a year, or "" when the index does not hold it.
// False (after "%s が開けません。") when the index cannot be read.
[[nodiscard]] bool LookUpChart(TWindow* owner, int year, uint32_t fileId, std::string& box);

// The whole command, with its questions and its list.
void PatientSearch(TWindow* owner, char* chartName);
