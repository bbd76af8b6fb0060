// The two reports that hold a 51-wide item table against the master
// yak.csv: the code check (each row's code looked up, the master's name
// beside it: ".rev") and the fee revision (each row's new points or price
// from the master, old and new side by side with a mark for large changes:
// ".ref", and the revised table: ".ren").
#pragma once

#include "admin/reference_table_build.h"

#include <string>
#include <string_view>
#include <vector>

// The code check's lines (without line ends) for the table text.
std::vector<std::string> CodeCheckLines(std::string_view table, const std::vector<MasterItem>& master);

// The revision report's lines and the revised table's lines for the table
// text; tableName is the name as typed (the report's and table's first line).
void FeeRevisionLines(std::string_view table, std::string_view tableName, const std::vector<MasterItem>& master,
                      std::vector<std::string>& report, std::vector<std::string>& revised);

// The file name of a report, in the current folder: the last name of the
// first word of the header row (after its last "\", "/" or ":") up to its
// last "." and the extension.
std::string ReportFileName(std::string_view headerRow, const char* extension);

// The actions of the window: ask the table's name, read yak.csv and the
// table from the current folder, write the files there. The report's lines
// for the list, or none after a message.
std::vector<std::string> RunCodeCheck(TWindow* owner);
std::vector<std::string> RunFeeRevision(TWindow* owner);
