// The daily-record window: the frame DwWindow around the client DwWindowCl.
//
// The client holds one patient's chart of the month and the open visit, and
// carries the window's push buttons, lists and edits. Its members are split
// over several files by concern:
//   dw_window.cpp          construction, set-up, the response table, colours
//   daily_record_controls  the controls and where they stand
//   daily_record_commands  the command handlers (each hands its work on)
//   force_write            writing the record text shown back as the record
//   entry_launchers        the entry dialogs and the entry interface
//   daily_record_opening   the patient's choice, the chart read, its month
//   copayment_tidy         the month's co-payments worked out again
//   daily_record_display   the patient and the month shown
//   visit_start            the visit's month, day, time and day type
//   diagnosis_dates        first visit and chronic diseases by the dates
//   chart_commands         the whole chart, spare field, remarks, viewer
//   item_deletion          taking groups back out of the visit
//   past_visits            a stored visit opened again, edited in place
//   visit_repeat           "同前", the previous visit's items repeated
//   daily_record_fees      "計算": the visit's fees, totals and closing block
//   prescription_fees      the prescription and drug-information fees
//   visit_store            "終了新" and "終了同", the statement programs
// The logic they call lives in plain classes and functions (VisitEntries,
// VisitMoney, the record-line services, the texts of chart_opening,
// record_display and visit_fees), which the tests drive without a window;
// none of them knows this window.
#pragma once

#include "core/chart_buffers.h"
#include "core/era_date.h"
#include "core/visit_totals.h"
#include "platform/dc.h"
#include "platform/frame_window.h"
#include "record/drug_points.h"
#include "record/entry_dialogs.h"
#include "record/visit_entries.h"
#include "record/visit_entry_state.h"
#include "record/visit_fees.h"
#include "record/visit_money.h"

#include <string>
#include <string_view>

class TButton;
class TCheckBox;
class TEdit;
class TListBox;
class TRightList;
struct PatientSelection;

// The frame: no tool bar and no status line (the commands are the client's
// push buttons), the program's frame place and size, accelerator table 3.
// The points memo's frame derives from it and sets its own keys.
class DwWindow : public TDecoratedFrame {
public:
  DwWindow(TWindow* parent, const char* title, TWindow* client);
  ~DwWindow() override;

  TWindow* Client() const { return GetClientWindow(); }
};

constexpr int kHeaderBoxCount = 12;
constexpr int kCategoryBoxCount = 10;
constexpr int kFlagEditCount = 8;
constexpr int kShortTextLines = 15;
constexpr int kShortTextWidth = 48;
constexpr int kLongTextLines = 40;
constexpr int kLongTextWidth = 80;

// Only the title "DW" builds the controls: the clients of the other windows
// that derive from this class (the points memo, the table window, the claim
// check and the registration) use its chart and entry state and inherit its
// command table, but have none of its controls.
inline constexpr char kDailyRecordTitle[] = "DW";

class DwWindowCl : public TWindow, public VisitEntryState, private EntryWindow {
  DECLARE_RESPONSE_TABLE(DwWindowCl);

public:
  explicit DwWindowCl(const char* title);
  ~DwWindowCl() override;

  void SetupWindow() override;

  // ---- the chart in memory and the open visit
  ChartBuffers Chart;
  int StreamLength = 0;  // bytes of the record text, the open visit's included
  int ComputeBegin = 0;  // the length when the last fee computation began
  int ComputeEnd = 0;    // and after it
  EntryResultLines ResultLines;
  // The drug pricing's own state (the kinds counted, the visit's oral groups).
  DrugPricing Pricing;

  // ---- the window's own state
  unsigned char ControlsBuilt = 0;
  unsigned char FeesComputed = 0;
  unsigned char SelectionReady = 1;
  TodayInfo Today;
  char ShortTexts[kShortTextLines][kShortTextWidth];  // line 0 is DayText
  char LongTexts[kLongTextLines][kLongTextWidth];
  char* DayText() { return ShortTexts[0]; }
  TFont WindowFont;
  // Editing a stored visit (set and cleared by the past-edit operations):
  // the mode box and the visit date box then stand out.
  bool PastEditMode = false;
  // The visit in progress is a stored visit that "前項消" opened again: the
  // stored chart still holds it, so no edit may set it aside.
  bool StoredVisitReopened = false;
  // The print dialog is offered with the first prescription slip only.
  bool PrinterPrompted = false;

  // ---- the controls (null without the title "DW")
  TButton* Buttons[33] = {};
  TEdit* HeaderBoxes[kHeaderBoxCount] = {};
  TEdit* ModeBox = nullptr;
  TEdit* BurdenBox = nullptr;
  TEdit* CategoryBoxes[kCategoryBoxCount] = {};
  TEdit* HtEdit = nullptr;
  TEdit* FlagEdits[kFlagEditCount] = {};
  TRightList* DiseaseList = nullptr;
  TListBox* HistoryList = nullptr;
  TListBox* EntryList = nullptr;
  TRightList* AutoList = nullptr;
  TCheckBox* EditedCheck = nullptr;
  TButton* ButtonWithId(int id) const;
  // The visit date box among the header boxes.
  TEdit* VisitDateBox() const { return HeaderBoxes[8]; }

  // ---- the entry interface (what the entry dialogs call)
  void EnterDrugs();
  void EnterProcedures();
  void EnterExaminations();
  void EnterImaging();
  // kFull: the group was not stored and the dialog is to stop; the window
  // closes once the dialog has returned.
  [[nodiscard]] StoreLinesResult StoreEntryLines();
  [[nodiscard]] int AppendDrugItem();
  int ShowItemLines(int n, int value);
  void AppendProcedureItem();
  int RequireDiagnosisKind(char kind);
  int AppendTableItem();
  int CountGroupReferences(char kind, int n, const char* text);
  // Prices and stores the imaging group in ResultLines (ordinal 0: a new
  // group); -1 when it was refused (message shown, nothing written).
  int StoreImagingItem(int ordinal);
  VisitEntries Entries() { return VisitEntries(Chart, StreamLength, *this, *this); }

  // The points of group n of the kind priced from the tables; with the
  // reduction flag 0 the kinds are counted and the summary line rewritten.
  int ComputeItemPoints(char kind, int n, int reductionFlag) override;

  // ---- opening a patient's chart and beginning a visit
  int CarriedMonth = 0;               // the carry-over's month to come from
  unsigned char ComprehensiveCancel = 0;
  unsigned char ChartInOwnFolder = 0;
  int StoredEnd = 0;  // where the stored text of the month ends: the open visit starts there
  // Asks for the next patient and opens the chart; 0 while a choice is
  // already running.
  int OpenPatientFile();
  // Begins a visit and shows the month; -1 when the visit was refused (the
  // window then closes).
  [[nodiscard]] int ShowRecord();
  // The month, day and time of the visit, its day type and time class, and
  // its opener in the record text; -1 when the user cancelled or the month
  // is before the fee schedule. holidayText gets the holiday's name (or
  // "日曜日") when the visit falls on one.
  [[nodiscard]] int BeginVisit(std::string& holidayText);
  void AskTelephoneRevisit();
  // From the diseases' dates and the month's visits: FirstVisit, the other
  // visit of this month, the chronic diseases' age and their count. -1
  // (said so) when a disease starts after the visit.
  [[nodiscard]] int CheckDiagnosisDates();
  // Drops the open visit and asks for the next patient.
  void CancelVisit();

  // ---- correcting the record
  // Removes the group of the entry list's selected line from the visit in
  // progress (the record lines stay; only the record text stops naming it).
  void DeleteSelectedItem();
  // The flag edits from MonthlyFlags, as the chart's display shows them.
  void ShowMonthlyFlags();

  // ---- the fee computation and the store of a visit (daily_record_fees.cpp,
  // prescription_fees.cpp, visit_store.cpp)
  VisitMoney Money;
  PastVisitEdit PastEdit;
  unsigned char VisitStored = 0;
  unsigned char SameVisitCount = 0;

  // Mode 0 for "計算", 1 while the public part is closed. 0 when the visit
  // was computed (it may be stored), -1 when the computation stopped.
  [[nodiscard]] int ComputeVisitFees(int mode);
  void AddPrescriptionFee(char letter);
  void AddDrugInfoFee(int which);
  void AddJudgementFee(int field, int points, const char* name);
  // Mode 0 "終了新", 1 "終了同". 0 when the chart was stored; -1 when it was
  // not (the visit stays open, computed as it was). The money list's line
  // takes the day of the last visit stored, or moneyDay when that is given
  // (a visit ended without items leaves no opener to take it from).
  [[nodiscard]] int SaveRecord(int mode, int moneyDay = -1);
  void SaveRecordSamePatient();

  // Gives the mode box and the visit date box the colours of the mode the
  // window is in (red on yellow while a stored visit is edited).
  void ApplyControlColours();

protected:
  // The end buttons are enabled only by "計算"; any later change of the
  // visit disables them again.
  void VisitChanged();
  // Where a group's lines are listed: the entry list. A client without the
  // list (the points memo) shows them its own way.
  void ListEntryLine(const std::string& sjisText) override;
  // An entry dialog is about to run.
  virtual void EntryDialogStarting() {}
  // Every visit's co-payment of the record text worked out again from the
  // header as it stands (the patient's insurance changed since the visits
  // were stored; the registration changes it). visitToCome: a visit is about
  // to be entered into the record's last month, which it joins as stored.
  void RecomputeCopayments(bool visitToCome = false);

private:
  // ---- opening a chart (daily_record_opening.cpp)
  enum class ChartRead { kRead, kEarlierMonth, kNotFound, kHandedOver };
  ChartRead ReadPatientChart(const PatientSelection& selection);
  void HandToInquiryProgram(const std::string& typedName);
  void PrepareMonth(const PatientSelection& selection);
  void ShowPatient();
  // Gives the focus back to the main window and closes this one.
  void CloseDailyRecord();
  void AskChronicPainFee();
  // Whether the stored text ended with the end marker at StoredEnd.
  bool storedEndMarker_ = false;

  void BuildControls();
  void SetControlsFont();

  // ---- handlers
  void EvItemDblClk();
  void EvHistoryDblClk();
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;
  void CmEntryOral();
  void CmEntryAsNeeded();
  void CmEntryExternal();
  void CmEntryIntramuscular();
  void CmEntryIntravenous();
  void CmEntrySpecialInjection();
  void CmEntryTreatment();
  void CmEntrySurgery();
  void CmEntryGuidance();
  void CmEntryHomeCare();
  void CmEntryOther();
  void CmEntryExamination();
  void CmEntryImaging();
  void CmPrescriptionSlip();
  void CmShowFile();
  void CmDiagnosis();
  void CmEndNew();
  void CmEndSame();
  void CmCompute();
  void CmCancel();
  void CmSameAsBefore();
  void CmDeletePrevItem();
  void CmDeletePrevVisit();
  void CmDeleteVisit();
  void CmSpareField();
  void CmPhoneRevisit();
  void CmRemarks();
  void CmNonPublic();
  void CmDrugInfo1();
  void CmDrugInfo2();
  void CmForceWrite();
  void CmSimpleStatement();
  void CmDetailedStatement();
  void CmViewer();
  void CmHelp();
  void CmIgnore324();
  void CmIgnorePageUp();
  void CmIgnorePageDown();

  void EnterProcedureKind(char kind);
  void EnterDrugKind(char kind);
  // Runs an entry dialog the entry side made, as every launcher does.
  int RunEntryDialog(EntryDialogKind kind, const char* caption);
  void CloseIfLinesFull();
  // The pricing works on its own copy of the visit's counters.
  void LendPricingState();
  void TakePricingState();

  // ---- steps of the fee computation
  int VisitStart() const;
  bool AppendText(std::string_view bytes);
  int FeePoints(const char* code) const;
  bool AskYesNo(const char* question);
  void ListAutomatic(const std::string& text);
  void SurveyVisitDrugs();
  // The first line of a new guidance group ("a") made of firstLine and a
  // summary line of points at the first free record lines, with its pointer
  // entry; -1 (message shown, nothing written) when there is no room.
  int NewGuidanceGroup(const std::string& firstLine, int points);
  // The ordinal of the guidance group whose first line holds name: its
  // summary points set to pointsIfFound, or made from newFirstLine and
  // pointsIfNew. -1 when it could not be made.
  int GuidanceGroup(const char* name, const std::string& newFirstLine, int pointsIfNew, int pointsIfFound);
  bool textFull_ = false;
  bool ComputeConsultation(int mode, bool revisit, bool pc);
  void ComputeJudgementFees();
  void ComputeSpecificGuidance();
  void ComputePrescriptionPart();
  void ApplyComprehensiveFee(std::string& backup, bool revisit, bool pc);
  void RewriteSlipFee(int visitStart);
  void ComputeTotals();
  void WriteClosingBlock();
  void ShowComputedVisit();
  void WriteStatementFiles(int visitStart);
  void ClearVisitDisplays();
  // The eight flag boxes, or the window's own copy of them where it has no
  // controls.
  void SetFlagBox(int index, char flag);
  char FlagBox(int index) const;
  char workingFlags_[kMonthlyFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  char flagsAtStart_[kMonthlyFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};

  TWindow* MessageOwner() override { return this; }

  // Set when a group could not be stored while a dialog ran.
  bool closeAfterDialog_ = false;
  bool hasBackground_ = false;
  COLORREF background_ = 0;
};

// The slip fee item of a charged prescription slip, with the check of the
// diagnosis dates before it.
void AddSlipFee(DwWindowCl& window);

// The statement programs, which read the files the computation leaves.
enum class StatementKind { kSimple, kDetailed };
void RunStatementProgram(DwWindowCl& window, StatementKind kind);

// The carry-over window over the daily record and its chart: on "終了" the
// visit's text begins after the new month's header, with the month's flags
// cleared; on "中止" the window may ask for a patient again.
bool RunCarryOverWindow(DwWindowCl& window, int carriedMonth);

// The "dwcolor" setting: red, green and blue as decimal numbers separated by
// commas; a number that is missing counts as 0.
COLORREF ParseRgbSetting(const char* value);
