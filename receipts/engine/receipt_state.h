// What the receipt engine knows of the receipt it builds: the chart, the
// claim month, the day tables and month counters that the month tally fills,
// the totals, the receipt's class values, the remark lines and the fourteen
// section lists. Each part is reset as a whole by the step that starts it
// afresh; nothing here belongs to the claim window (its browse position,
// printer and paint state stay with the window).
//
// Every table is a fixed array, so a tally allocates nothing; every index
// into one is checked by the writer (an item that does not fit is skipped
// and told in Problems, never written past the end).
#pragma once

#include "core/chart_buffers.h"
#include "receipts/engine/labour_state.h"
#include "receipts/engine/section_kind.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// ---- section lists

// One item group of a section: its first record line, its points per time,
// its points (or counted days) and how many times it was done. A negative
// UnitPoints marks a group priced from the item tables.
struct SectionEntry {
  int FirstLine;
  int UnitPoints;
  int Points;
  int Times;
};

constexpr int kSectionEntries = 50;
constexpr int kSectionTotals = 0;        // entry 0: the section's totals
constexpr int kLastGroupEntry = 48;      // groups 1 to 48 have an entry of their own
constexpr int kTablePricedTotals = 49;   // the totals of the groups priced from the tables
constexpr int kBloodCollectionEntry = 41;  // the examinations' collection fee
// The warning bit of a receipt whose visit days claim no points.
constexpr unsigned char kWarningNoPoints = 16;
// The warning bit of a receipt whose form lacks a field the page needs (the
// points are counted all the same; the build names the form and the field).
constexpr unsigned char kWarningAbsentField = 32;
// The warning bit of a receipt whose stored examination was priced lower
// for a repeat the table no longer marks: the claim refuses it, and the
// paper's check list says the same.
constexpr unsigned char kWarningRepeatMark = 64;

struct SectionList {
  SectionEntry entries[kSectionEntries];
  // Points an entry lost to a lower price for its later times (its remark
  // shows them): its own line on the form counts without them.
  int Reduction[kSectionEntries];
  // The entries handed out for writing since the last reset, one bit an
  // entry: every other entry, and its Reduction, is all zeros. Any access
  // through the non-const operator[] counts as a write; a writer of
  // Reduction marks its entry (MarkWritten). A month fills a few of the 48
  // groups of a few sections, and the reset of every receipt clears only
  // those.
  std::uint64_t Written;
  SectionEntry& operator[](int i) {
    MarkWritten(i);
    return entries[i];
  }
  const SectionEntry& operator[](int i) const { return entries[i]; }
  // An entry read without marking it, for the walks over a list in hand.
  const SectionEntry& At(int i) const { return entries[i]; }
  void MarkWritten(int i) { Written |= std::uint64_t{1} << (static_cast<unsigned>(i) & 63u); }
};
static_assert(kSectionEntries <= 64, "one bit an entry");

struct SectionLists {
  SectionList lists[kSectionKindCount];
  SectionList& operator[](SectionKind kind) { return lists[static_cast<int>(kind)]; }
  const SectionList& operator[](SectionKind kind) const { return lists[static_cast<int>(kind)]; }
  // All zeros, as ResetAll leaves it: the entries written since are cleared.
  void Reset() {
    for (SectionList& list : lists) {
      for (std::uint64_t bits = list.Written; bits != 0; bits &= bits - 1) {
        const int i = __builtin_ctzll(bits);
        list.entries[i] = SectionEntry{};
        list.Reduction[i] = 0;
      }
      list.Written = 0;
    }
  }
  // Every byte (a state made afresh).
  void ResetAll() { std::memset(this, 0, sizeof *this); }
};

// ---- day tables

constexpr int kDaySlots = 32;             // index = day of the month 1 to 31; 0 stays 0
constexpr int kGroupOrdinalSlots = 30;    // group ordinals 0 to 29
constexpr int kGroupDayKinds = 12;        // p s c v m q t o h a i x
constexpr int kJudgmentRows = 9;          // row 0 #i41, rows 2 to 8 #i42 to #i48
constexpr int kDigitRows = 10;            // rows by fee digit

// The row of a kind letter in GroupDayCount, or -1.
int GroupDayKindIndex(char kind);

// Rows by digit that share a place.
constexpr int kFirstVisitRow04 = 0;   // first-visit digits 0 and 4
constexpr int kRevisitRow67 = 6;      // revisit digits 6 and 7
constexpr int kPrescriptionPlainRow = 0;  // prescription days without a digit 3
constexpr int kPrescriptionRow89 = 8;     // prescription digits 8 and 9

// A list of days, appended in visit order; the days past its room are
// refused (the caller reports them).
struct DayList {
  int days[kDaySlots];
  int count;
  [[nodiscard]] bool Add(int day) {
    if (count >= kDaySlots) return false;
    days[count++] = day;
    return true;
  }
};

struct DayTables {
  int GroupDayCount[kGroupDayKinds][kGroupOrdinalSlots][kDaySlots];
  int VisitDayCode[kDaySlots];
  int MultiConsultDays[kDaySlots];
  int DispensingDays[kDaySlots];
  int TopicalDispensingDays[kDaySlots];
  int NarcoticDays[kDaySlots];
  int JudgmentDays[kJudgmentRows][kDaySlots];
  int FirstVisitDays[kDigitRows][kDaySlots];  // rows 0 (digits 0, 4), 1, 2, 3, 6, 7, 8, 9
  int FirstVisitMark25[kDaySlots];
  int FirstVisitDaysD[kDaySlots];
  int FirstVisitDaysN[kDaySlots];
  int ConsultDaysG[kDaySlots];
  int ConsultDaysH[kDaySlots];
  int RevisitDays[kDigitRows][kDaySlots];    // rows 1 to 5, 6 (digits 6, 7), 8, 9
  int RevisitDays6[kDigitRows][kDaySlots];   // rows 2, 3, 4: the digit followed by 6
  int RevisitPlainDays[kDaySlots];  // plain revisits, letters k and j: counted per revisit,
  int RevisitDaysK[kDaySlots];      // same-day revisits included; a telephone revisit's
  int RevisitDaysJ[kDaySlots];      // go to row 8 instead
  int RevisitDaysN[kDaySlots];
  int PrescriptionDays[kDigitRows][kDaySlots];  // rows plain (0), 2, 3, 6, 8 (8 and 9)
  int SlipDays[kDigitRows][kDaySlots];          // rows 0, 1, 2, 3, 6, 8, 9
  int RealDays;
  DayList HomeVisitDays;        // days of home-care groups marked "j"
  DayList HomeCareTypeDays[3];  // by home-care type 1, 2, 3
  // The rows of GroupDayCount handed out for writing since the last reset,
  // one bit an ordinal: every other row is all zeros. A month uses a few
  // of its 360 rows, and the reset of every receipt clears only those.
  unsigned GroupRowsWritten[kGroupDayKinds];
  // The days of the month whose visits the tally walked since the last
  // reset, one bit a day (MarkDay). The tally is the program's only writer
  // of the day rows (VisitDayCode to SlipDays), and it writes them at the
  // day of the visit in hand, so the other days' places are all zeros:
  // the tally's own reset (ResetWalked) clears only the days marked. A
  // writer of the rows outside the tally clears them with Reset.
  unsigned DaysWritten;

  void MarkDay(int day) { DaysWritten |= 1u << (static_cast<unsigned>(day) & 31u); }

  int* GroupDays(char kind, int ordinal) {
    int k = GroupDayKindIndex(kind);
    if (k < 0 || ordinal < 0 || ordinal >= kGroupOrdinalSlots) return nullptr;
    GroupRowsWritten[k] |= 1u << ordinal;
    return GroupDayCount[k][ordinal];
  }
  const int* GroupDays(char kind, int ordinal) const {
    int k = GroupDayKindIndex(kind);
    if (k < 0 || ordinal < 0 || ordinal >= kGroupOrdinalSlots) return nullptr;
    return GroupDayCount[k][ordinal];
  }
  // All zeros, as ResetAll leaves it: the rows written since are cleared,
  // the rest of the tables whole.
  void Reset() {
    ResetGroupRows();
    static_assert(offsetof(DayTables, GroupDayCount) == 0, "the rows come first");
    std::memset(reinterpret_cast<char*>(this) + sizeof GroupDayCount, 0, sizeof *this - sizeof GroupDayCount);
  }
  // All zeros as Reset leaves them, when the tally's walks were the only
  // writers since the last reset: the group rows and the days marked are
  // cleared, the day lists and counts whole.
  void ResetWalked() {
    ResetGroupRows();
    for (unsigned days = DaysWritten; days != 0; days &= days - 1) ClearDay(__builtin_ctz(days));
    std::memset(reinterpret_cast<char*>(this) + offsetof(DayTables, RealDays), 0,
                sizeof *this - offsetof(DayTables, RealDays));
  }
  void ResetGroupRows() {
    for (int k = 0; k < kGroupDayKinds; ++k)
      for (unsigned rows = GroupRowsWritten[k]; rows != 0; rows &= rows - 1)
        std::memset(GroupDayCount[k][__builtin_ctz(rows)], 0, sizeof GroupDayCount[k][0]);
  }
  // The place of day d in every day row.
  void ClearDay(int d) {
    // A day row added to the tables is cleared here too.
    static_assert(offsetof(DayTables, RealDays) - offsetof(DayTables, VisitDayCode) ==
                      sizeof(int[kDaySlots]) * (14 + kJudgmentRows + 5 * kDigitRows),
                  "every day row is cleared below");
    VisitDayCode[d] = MultiConsultDays[d] = DispensingDays[d] = TopicalDispensingDays[d] = NarcoticDays[d] = 0;
    FirstVisitMark25[d] = FirstVisitDaysD[d] = FirstVisitDaysN[d] = ConsultDaysG[d] = ConsultDaysH[d] = 0;
    RevisitPlainDays[d] = RevisitDaysK[d] = RevisitDaysJ[d] = RevisitDaysN[d] = 0;
    for (auto& row : JudgmentDays) row[d] = 0;
    for (int r = 0; r < kDigitRows; ++r)
      FirstVisitDays[r][d] = RevisitDays[r][d] = RevisitDays6[r][d] = PrescriptionDays[r][d] = SlipDays[r][d] = 0;
  }
  // Every byte, rows and marks alike (a state made afresh).
  void ResetAll() { std::memset(this, 0, sizeof *this); }
};
static_assert(kGroupOrdinalSlots <= 32 && kDaySlots <= 32, "one bit an ordinal, one bit a day");

// ---- month counters

// The letters counted after "#f" and after "#r".
enum FirstVisitLetter : int { kFirstLetterD, kFirstLetterN, kFirstLetterI, kFirstLetterG, kFirstLetterH, kFirstLetterCount };
enum RevisitLetter : int { kRevisitK, kRevisitJ, kRevisitN, kRevisitI, kRevisitG, kRevisitH, kRevisitLetterCount };

struct MonthCounters {
  int FirstVisitDigitCount[kDigitRows];
  int FirstVisitLetterCount[kFirstLetterCount];
  int RevisitDigitCount[kDigitRows];   // digit 0 lowered by every digit 8
  int RevisitDigit6Count[kDigitRows];  // [2] [3] [4]: 2-6, 3-6, 4-6
  int RevisitNCount[kDigitRows];       // [2] [3] [4] after an "n"
  int RevisitLetterCount[kRevisitLetterCount];
  int PrescriptionFeeDigits[kDigitRows];
  int SlipFeeDigits[kDigitRows];
  int PackagedInfantFirstVisits;  // digit 5 first visits the infant package took in
  int SlipInVisit;  // "#B" items still ahead in the visit: its drugs are not counted
  int NarcoticCount;
  int HomeCareJLines;
  void Reset() { std::memset(this, 0, sizeof *this); }
};

// The "#B" items of each visit of the month as the tally's first walk
// counted them, by the position of the visit's "!". The second walk steps
// over the same visits of the same text (neither walk changes it) and takes
// each count from here; a visit past the room, or one not found here, is
// counted again.
struct VisitSlipCounts {
  static constexpr int kCapacity = 64;
  int at[kCapacity] = {};
  int count[kCapacity] = {};
  int size = 0;
  void Add(int pos, int slips) {
    if (size >= kCapacity) return;
    at[size] = pos;
    count[size] = slips;
    ++size;
  }
};

// ---- the totals block

struct ReceiptTotals {
  int HeaderLine22Value;
  int HouseCallNote;      // the extra setting ousinbikisai exists
  char PackageKind;       // "1", "2", "4", "8", ... or 0: which package fee the receipt carries
  char PackageMark;       // the character after "+" of header line 23, or 0
  int TotalPoints;
  int PublicPartPoints;
  int TreatmentYearMonth;  // year * 100 + month of the month built
  int ReceiptTypeCode;
  // Amounts the drawing adds up for labour-accident and automobile receipts.
  int DrugPoints;
  int LabourAmount;
  int LabourExtraAmount;
  // The points and yen fees as they stood before the labour receipt's total
  // turned them into one amount: the claim file claims them apart.
  int LabourYenTaken;
  int LabourClaimPoints;
  int LabourClaimYen;
  int JibaiDocumentAmount;
  int JibaiConsultPoints;
  int JibaiFeePoints;
  int JibaiDrugPoints;
  int JibaiInjectionPoints;
  int JibaiInjectionDrugPoints;
  void Reset() { std::memset(this, 0, sizeof *this); }
};

// ---- the receipt's class values

struct ReceiptClass {
  int PayerKind;       // 1 insurance alone, 2 public expense alone, 3 late elderly, 4 insurer 67...
  int PayerCount;      // 1 to 4
  int InsuredClass;    // 8, 0, 2, 6 or 4
  int ElderlyPackage;  // the payer-kind mark is printed once (1) or twice (0)
  int CopaymentSum;    // the month's "#l" yen
  int PatientBurden;   // yen printed in the first patient-burden field
  int FirstVisitPoints;
  void Reset() { std::memset(this, 0, sizeof *this); }
};

// ---- remarks

constexpr int kRemarkLineCount = 100;
constexpr int kRemarkLineWidth = 72;  // 71 characters and the NUL
constexpr int kRemarkTextColumn = 3;  // after the two-digit section code and a blank
constexpr int kDefaultRemarkWidth = 72;

struct Remarks {
  char Lines[kRemarkLineCount][kRemarkLineWidth];
  int Count;        // the next free line; line 0 stays empty
  int RowsPrinted;  // lines already placed on the page or a continuation sheet
  int Sheet;        // the sheet in hand
  int Width;        // characters per line as the template's remark rows hold them
  int PendingSheets;
  // The lines from here on are as Reset leaves them: every writer of a line
  // raises it past that line (Touch), so a reset refills only the lines
  // before it. A receipt writes a few of its hundred lines; a Remarks made
  // afresh holds anything, and its first reset fills them all.
  int Touched = kRemarkLineCount;

  // Every line blank-filled with its NUL at character 0; Count 1.
  void Reset() {
    const int touched = Touched >= 0 && Touched < kRemarkLineCount ? Touched : kRemarkLineCount;
    for (int i = 0; i < touched; ++i) BlankLine(Lines[i]);
    Count = 1;
    RowsPrinted = 0;
    Sheet = 0;
    Width = kDefaultRemarkWidth;
    PendingSheets = 0;
    Touched = 0;
  }
  // Marks line as written: the next Reset refills it.
  void Touch(int line) {
    if (line >= Touched) Touched = line < kRemarkLineCount ? line + 1 : kRemarkLineCount;
  }
  // Writes text at column of line Count (the line blank-filled first) and
  // moves Count on: the text is cut at the line's end on a character
  // boundary. False, and nothing written, when the lines are full.
  [[nodiscard]] bool Add(const char* text, int column = 0);
  // Moves Count on over an empty line; false when the lines are full.
  [[nodiscard]] bool AddEmpty();

 private:
  static void BlankLine(char* line) {
    std::memset(line, ' ', kRemarkLineWidth - 1);
    line[0] = '\0';
    line[kRemarkLineWidth - 1] = '\0';
  }
};

// ---- marks of the public-expense part

enum PublicMark : int { kMarkBloodCollection, kMarkNarcotic, kMarkInjectionW, kMarkInjectionB, kMarkJudgment,
                        kPublicMarkCount = 14 };

// ---- the whole state

struct ClaimPeriod {
  int Year = 0;  // four digits
  int Month = 0;
  int YearMonth = 0;  // Year * 100 + Month
};

// The form a receipt is drawn on, chosen before the receipt is prepared.
struct ReceiptForm {
  int RosaiReceipt = 0;  // a labour-accident receipt (rosai.tmp)
  int JibaiReceipt = 0;  // an automobile-liability receipt (jibai.tmp)
};

struct ReceiptState {
  ChartBuffers Chart;
  ClaimPeriod Claim;
  ReceiptForm Form;
  int DispensingPoints = 0;  // "JDP" as the electronic claim run found it at its start
  char ReceiptMonthText[4];  // "%2d" month and era year of the treatment month
  char ReceiptYearText[4];
  char MonthFlags[8];
  char LastVisitFlags[8];
  unsigned char MonthSegment = 0;
  int StreamPos = 0;        // cursor into Chart.recordText while tallying and pricing
  int CurrentKind = 0;      // kind letter of the item being priced
  unsigned char WarningBits = 0;  // 1 first visit, 2 prefecture, 8 dispensing, kWarningNoPoints
  signed char PublicPart = 0;  // 0 insurance part, 1 after #K, -1 after #G
  unsigned char PublicMarks[2][kPublicMarkCount];  // row 0 the public part, row 1 after it
  unsigned char ExtraReceiptPass = 0;
  unsigned char KokuhoOcrWanted = 0;
  char SubstitutePayer[9];
  char SubstituteRecipient[8];
  unsigned char HomePackageActive = 0;
  int ElderlyRates = 0;  // passed to every fee look-up
  int TableLast = 0;
  int OptionH = 0;
  // The era (1 明治 .. 5 令和) and era year of the birth date, as the
  // header's birth date item drew it last; read by the OCR line.
  int BirthEraCode = 0;
  int BirthEraYear = 0;
  // The sections summed for the receipt in hand, one bit each (by
  // SectionKind): each is summed once, before its remarks may reduce it.
  unsigned SectionsSummed = 0;

  DayTables Days;
  // Set when the month has a separate public-expense part (visits or parts
  // of visits outside "#K"), built as a receipt of its own on the page.
  unsigned char PublicPartSeparate = 0;
  // The real days of the separate public-expense part: the days its
  // payer is claimed for (RealDays stays the month's).
  int PublicPartDays = 0;
  // Set by the layout when the public-expense points field is in use only
  // to show the points the public payers are claimed for: its drawing then
  // leaves the month's copayment (CopaymentSum) as it is.
  unsigned char PublicPointsOnly = 0;
  // The day tables of the separate public-expense part, as its tally left
  // them: what of a day row of the month falls inside the part. The claim
  // puts those days under the part payer's burden class and the rest of
  // the row outside it. Read only while PublicPartSeparate is set.
  DayTables PublicDays;
  // The flag digits the separate part's own build read (its judgement fees
  // by category), as MonthFlags and LastVisitFlags are the month's.
  char PublicMonthFlags[8];
  char PublicLastVisitFlags[8];
  // The chart's name line held "%" when the receipt was prepared (the mark
  // is taken off the receipt's copy): its insurance changed after visits of
  // the month were stored, and the month's co-payments are to be charged
  // again when the chart is next opened. Its receipt claims them so.
  unsigned char ChargesRedone = 0;
  // What the month's visits were charged, read from their "#l" items once a
  // receipt, after the month is tallied and before anything is drawn (each
  // item rounded as the counter took it): a payer whose law opens the
  // public-expense part is claimed the part's, a payer of the whole month
  // the month's. Set by the receipt's own build; its public-expense part
  // reads the same.
  long ChargedPart = 0;
  long ChargedMonth = 0;
  // Where the patient's burden of the receipt stands on its page, worked
  // out with the money (BurdenYen): whether a burden field shows it, and in
  // which of the field's places (0 its own row, 2 its second place, 3 its
  // third).
  unsigned char BurdenShown = 0;
  unsigned char BurdenPlace = 0;
  long BurdenYen = 0;
  MonthCounters Counters;
  VisitSlipCounts VisitSlips;  // the tally's, while it walks the month
  ReceiptTotals Totals;
  ReceiptClass Class;
  Remarks RemarkText;
  SectionLists Sections;
  LabourInputs Labour;

  // What the last tally or build skipped or could not do, one line each
  // (CR LF ended): the caller shows it or writes it to its problem list.
  std::string Problems;

  ReceiptState();
};

static_assert(std::is_trivially_copyable_v<DayTables> && std::is_trivially_copyable_v<SectionLists> &&
                  std::is_trivially_copyable_v<MonthCounters> && std::is_trivially_copyable_v<Remarks>,
              "the parts are reset with memset");
