// The reference tables in memory: the item table of every kind letter, the
// fee table const.cst with the values derived from it, the unit letters and
// the disease-name lists. They are read from the own work folder at start-up
// and on request, and are read-only between loads. Only the user-interface
// thread touches them.
#pragma once

#include <cstdint>
#include <string>

class TWindow;

constexpr int kTableSlotCount = 27;      // "a" to "z" and a spare slot
constexpr int kSpareSlot = 26;
constexpr int kSpareRecords = 30;
constexpr int kItemRecordWidth = 41;     // 40 characters and a NUL
constexpr int kWideRecordWidth = 51;     // with the claim code in columns 41 to 49
constexpr int kClaimCodeSize = 10;       // nine digits and a NUL
constexpr int kTableFileCapacity = 501;  // 500 lines and the end record
constexpr int kYakEntryWidth = 13;
constexpr int kWelfareRowCapacity = 50;
constexpr int kUnitCapacity = 24;

// Record columns the readers share.
constexpr int kTypeLetterColumn = 30;
constexpr int kClassLetterColumn = 31;
constexpr int kSetIndexColumn = 33;
constexpr int kConstPointsColumn = 35;
constexpr int kClaimCodeColumn = 41;

struct ItemTable {
  char (*records)[kItemRecordWidth] = nullptr;
  char (*codes)[kClaimCodeSize] = nullptr;  // null for a shared slot outside claim mode
  int count = 0;                            // records, the end record included
  bool ownsArrays = false;                  // false for the slots that share another's

  const char* Record(int i) const { return (records && i >= 0 && i < count) ? records[i] : ""; }
  // The nine-character claim code of record i, or "" when the slot has none.
  const char* ClaimCode(int i) const { return (codes && i >= 0 && i < count) ? codes[i] : ""; }
};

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
// The line of chart.hed that holds the last category counter.
extern int ChartHedLastLine;
// The category letter of the labour-accident charts, or -1.
extern int LabourAccidentCategoryLetter;
// The law numbers counted as welfare programmes, ended by 0. Never null
// after a load.
extern int* WelfareLawNumbers;

struct WelfareBurdenRow {
  int32_t programme;         // sort key; matched against the payer numbers
  int32_t burden;            // 0-9 tenths; 10 the chart's ratio; above 10 yen
  int32_t rounding;          // non-zero: the share is rounded again
  int32_t visitLimit;        // visits in a month beyond which the share is 0
  int32_t receiptValue;      // read by the receipt side
  int32_t monthlyLimits[4];  // limit categories 1 to 4; [0] non-zero: the programme has categories
};
struct WelfareBurdenTable {
  WelfareBurdenRow rows[kWelfareRowCapacity];
  int count;
};
// Sorted by programme number, largest first; among equal numbers the later
// line of const.cst first.
extern WelfareBurdenTable WelfareBurdenRows;

struct UnitTable {
  int count = 0;
  char letters[kUnitCapacity + 1] = {};
  std::string texts[kUnitCapacity];
};
extern UnitTable Units;

struct DiseaseList {
  char (*records)[kItemRecordWidth] = nullptr;
  int count = 0;          // records read, the end record included
  int modifierStart = 0;  // index of the first modifier record; count when there are none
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
