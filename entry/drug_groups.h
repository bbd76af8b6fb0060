// What OK of the drug and injection dialog does with its do rows and rows:
// the groups named by do-number are priced again and appended to the visit,
// and the rows become new drug groups (drug lines, comment lines and a
// summary line with the points, "z" for a home-use drug and "b" with the
// usage text), each stored, listed and appended through the daily-record
// window.
//
// Every row and do row is checked, and every group priced, before anything
// is written: a refusal leaves the chart as it was, so a second OK after the
// user's correction cannot write a group twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class DwWindowCl;
class TWindow;

// One of the dialog's 16 rows: a drug with its quantity, a comment ("*"), or
// a usage row (an empty name or "@" and the usage text, with the days).
struct DrugEntryRow {
  std::string name;
  std::string quantity;
  // The picked record of the kind's table; -r for line r of the kind's
  // ".sub" file (-1000 for line 0); 0 when the name was typed.
  int reference = 0;
  char typeLetter = 0;  // column 30 of the picked record
};

// A do row: the DoCode of a group to repeat and its days.
struct DrugDoRow {
  std::string code;
  std::string days;
};

enum class DrugOkResult {
  kDone,     // every group written: the dialog closes
  kRefused,  // a message was shown and nothing was written: the dialog stays open
  kStopped,  // the visit's lines or record text ran full part way (message shown): the dialog closes
};

// The kind's table files in the own work folder ("peros", "inject" or
// "ointment" with the extension ".yak" or ".sub"); empty for a kind without.
std::string DrugTableFile(char kind, const char* extension);
// The one of them the kind's slot has not loaded: the ".sub" file while the
// loaded table's header record names "yak", else the ".yak" file.
std::string OtherDrugTableFile(char kind);

// A quantity or a number of days that can be written and priced: digits
// with at most one decimal point, at most eight characters, so that it fits
// the columns before a line's letters.
bool IsPlainNumber(std::string_view text);

// The kind is the window's CurrentKind. owner owns the messages.
DrugOkResult WriteDrugGroups(TWindow* owner, DwWindowCl& window, const std::vector<DrugDoRow>& doRows,
                             const std::vector<DrugEntryRow>& rows);
