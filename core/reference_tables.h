// The reference tables in memory: the item table of every kind letter, the
// fee table const.cst with the values derived from it (core/const_table.h),
// the unit letters and the disease-name lists. They are read from the own
// work folder at start-up and on request, and are read-only between loads.
// Only the user-interface thread loads them; the claim run's threads read
// them between loads.
#pragma once

#include "core/const_table.h"
#include "core/item_table.h"

#include <algorithm>
#include <string>
#include <vector>

class TWindow;

constexpr int kTableSlotCount = 27;      // "a" to "z" and a spare slot
constexpr int kSpareSlot = 26;
constexpr int kSpareRecords = 30;
constexpr int kTableFileCapacity = 501;  // 500 lines and the end record
constexpr int kYakEntryWidth = 13;
constexpr int kUnitCapacity = 24;

// Slot i belongs to the kind letter "a" + i; slot 26 is the spare table.
extern ItemTable ItemTables[kTableSlotCount];
// The slot of a kind letter "a" to "z" (any other letter gives the spare slot).
ItemTable& TableOfKind(char letter);

// The table list "yak": entry k (1 to 26) names the file of the letter
// "a" + k - 1, or is empty; entry 0 is not used.
extern char YakList[kTableSlotCount][kYakEntryWidth];

// 51 when the item tables carry claim codes (the first line of peros.yak has
// 43 characters or more), else 41.
extern int RecordWidth;
struct UnitTable {
  int count = 0;
  char letters[kUnitCapacity + 1] = {};
  std::string texts[kUnitCapacity];
};
extern UnitTable Units;

// A disease list's line holds its text in front of the code column and its
// code from there: a name's number, or a modifier's four digits.
inline constexpr int kDiseaseCodeColumn = 33;
// Whether a record can be an entry at all: an empty line, a jump header
// ("%ア", "%sy") and a line whose text runs into the code column cannot.
bool HasDiseaseEntryText(const char* record);
// The number in the code column of a record with entry text (blanks before
// it skipped), 0 when there is none.
long DiseaseRecordCode(const char* record);

struct DiseaseList {
  char (*records)[kItemRecordWidth] = nullptr;
  int count = 0;          // records read, the end record included
  int modifierStart = 0;  // index of the first modifier record; count when there are none
  // The name entries (NameBegin to NameEnd, with a code) ordered by their
  // text, the lower index first among equal texts: the loader builds it so
  // that a name is found by halving instead of by walking the whole list,
  // once for every disease of every receipt. Empty on a list made by hand,
  // which is then walked with the same result.
  std::vector<int> nameIndex;

  int Lines() const { return records && count > 0 ? count - 1 : 0; }  // before the end record
  int NameBegin() const { return 1; }  // after the file's own first line
  // The modifier start, kept within the lines.
  int NameEnd() const { return std::clamp(modifierStart, std::min(1, Lines()), Lines()); }
};
enum : int { kDiagRef = 0, kDiagSub = 1 };
extern DiseaseList DiseaseNameList[2];

enum LoadTablesResult : int {
  kTablesLoaded = 0,
  // The program cannot run without these (the message has been shown); the
  // caller ends the program with the exit code LoadTablesExitCode gives.
  kTablesMissingDrugTable = -1,  // peros.yak missing, or no memory for a table
  kTablesNoSpareMemory = -2,
};
inline int LoadTablesExitCode(int result) { return result == kTablesNoSpareMemory ? 1 : 0; }

enum class TableList : int { Keep = 0, Read = 1 };

// Loads every table of the own work folder. It first releases what the slots
// held, so a caller may load again without freeing. With TableList::Read it
// then reads the list "yak" (start-up and full reloads); Keep uses the list
// in memory (switching a kind's variant). Missing table files are reported
// and leave an empty table (just the end record).
[[nodiscard]] int LoadReferenceTables(TWindow* owner, TableList list);
// Releases everything the loader allocated and leaves the slots empty.
void FreeReferenceTables();
// Switches a kind between its ".yak" and its ".sub" file ("s" acts on "p")
// and reloads: 1 when the kind now reads its ".sub" file, 0 when it reads its
// ".yak" file again or the ".sub" file is missing (message shown). When the
// reload itself fails (peros.yak gone, no memory; message shown) it returns
// the loader's negative LoadTablesResult: the tables are then as unusable as
// after a failed start-up, and the caller ends the program the same way
// (LoadTablesExitCode).
[[nodiscard]] int SwitchTableVariant(TWindow* owner, char letter);

// Replaces the unit letter after the quantity of "name quantity<letter>" by
// its unit text ("l" becomes "L"); the text must fit in size bytes, else it
// stays as it was. 1 when the text changed.
int NormalizeUnit(char* text, int size);

// The fee-schedule revision in record 1 of const.cst, 0 when there is none.
long ConstCstRevision();

// The length of month (1-12) by the clinic's month table (slot "k": the
// first number of record month + 1), 0 when the table has no such line.
int MonthTableLength(int month);
