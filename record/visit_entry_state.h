// What the entry dialogs and the fee computation share with the daily-record
// window while a visit is open: the scratch lines in which a dialog hands
// back one group, and the state of the visit the dialogs read and set.
#pragma once

#include "core/reference_tables.h"

#include <cstddef>

constexpr int kEntryResultLineCount = 30;
constexpr int kEntryResultLineWidth = 53;

// One group's lines as an entry dialog leaves them: item lines (the name, no
// blank inside it, then blanks and the quantity), comment lines ("*" and the
// text) and the summary line (a blank, then the group's points from column
// 1, optionally followed by marker letters). Lines hold no NUL of their own
// unless the writer put one; the used lines end at the first line that
// begins with two blanks.
struct EntryResultLines {
  char lines[kEntryResultLineCount][kEntryResultLineWidth];

  // Every byte a blank, as a dialog leaves it before it writes.
  void Blank();
  int CountUsed() const;
};

// The letters a summary line may carry after its points.
enum : char {
  kMarkerNarcotic = 'w',
  kMarkerBiologic = 'b',
  kMarkerRepeated = 't',
  kMarkerHomeUse = 'z',
};

constexpr int kReusedGroupSize = 8;  // "y", the kind letter, the ordinal and the NUL
constexpr int kExamFlagCount = 80;
constexpr int kMonthlyFlagCount = 8;

// Public-expense state of the open visit.
enum : unsigned char {
  kNoPublicExpense = 0,
  kPublicExpenseVisit = 1,
  kNonPublicPart = 254,
  kClosingPublicPart = 255,
};

struct VisitEntryState {
  int VisitDate[3] = {};   // four-digit year, month, day
  int DayType = 0;         // 0-6 weekday, 7 holiday, 8 outside the hours, 9 late night
  int VisitHour = 0;
  int VisitMinute = 0;
  int TimeClass = 0;       // 0, 7 Sunday or holiday, 8 evening or early morning, 9 late night
  int CurrentKind = 0;     // kind letter of the entry in progress
  int TableCount = 0;
  const char (*CurrentTable)[kItemRecordWidth] = nullptr;
  int DialogGroupCount = 0;
  int CurrentDays = 0;
  int ChosenGroup = 0;
  int LateElderly = 0;
  char ReusedGroup[kReusedGroupSize] = {};  // a DoCode; first byte 0: none
  int TableVariantSwitched = 0;
  unsigned char PriceOnlyMode = 0;
  unsigned char NarcoticCount = 0;
  unsigned char BiologicCount = 0;
  unsigned char DrugPickMode = 0;
  unsigned char TypeSItemCount = 0;
  double DrugPriceSum = 0;
  int ExamFlags[kExamFlagCount] = {};
  unsigned char OralDispensing = 0;
  unsigned char ExternalDispensing = 0;
  unsigned char InjectionDispensing = 0;
  unsigned char SlipIssued = 0;
  unsigned char ManagementExcluded = 0;
  unsigned char NoConsultationItems = 0;
  unsigned char NoFeeLines = 0;
  unsigned char DrugInfoLines = 0;
  unsigned char SelfInjectionGuidance = 0;
  char ComprehensiveFlag = '0';
  char HomeComprehensive = '0';
  int NursingHome = 0;
  unsigned char TelephoneRevisits = 0;
  char VisitLetter = 0;
  unsigned char FirstVisit = 0;
  unsigned char AgeClass = 0;  // 0 other, 1 elderly, 2 under 6, 3 under 3
  unsigned char PublicExpenseMode = kNoPublicExpense;
  unsigned char FeeInNonPublicPart = 0;
  unsigned char BloodCollectionCount = 0;
  int OralDrugKinds = 0;
  unsigned char LongTermCount = 0;
  unsigned char ExternalOverLimit = 0;
  int ImagingAfterHoursTaken = 0;
  char MonthlyFlags[kMonthlyFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  // What the diagnosis dates tell the fee computation: the diseases of kind
  // "c", another visit of this month before the open one, and the oldest
  // diagnosis at least a month old while such diseases exist.
  int SpecificDiseaseCount = 0;
  unsigned char OtherVisitThisMonth = 0;
  unsigned char ChronicDiseaseAged = 0;

  // Everything that counts or marks the acts of one visit back to nothing,
  // as a visit begins. The month's flags, the patient's late-elderly flag
  // and the date, time and day type stay for the visit's start to set.
  void ResetForNewVisit();
};

// A group named by a DoCode ("p2", or "yt3" for a priced group of a
// procedure, examination or imaging dialog): its kind letter and ordinal.
struct DoCodeParts {
  char kind = 0;
  int ordinal = 0;
  bool priced = false;  // the "y" in front
};
// False for a text that is no DoCode.
bool ParseDoCode(const char* text, DoCodeParts& parts);
// Writes "%c%d" (with "y" in front when priced) into out (size bytes).
// False when it does not fit.
bool FormatDoCode(const DoCodeParts& parts, char* out, size_t size);
