// The receipt engine: builds the receipt of one chart month into its state
// and its page, without a window. The claim window owns one and shows its
// page; the tests and the monthly runs drive it directly. Questions and
// messages go through its host.
//
// The engine's operations live in files by concern: the state and the chart
// here (receipt_engine.cpp), the build of one receipt and its template
// (receipt_build.cpp), the public-expense part (public_expense_receipt.cpp),
// the preparation of a receipt (receipt_preparation.cpp, with the diseases
// in disease_lines.cpp and the consultation points in consultation_points.cpp),
// the header check (header_check.cpp), the month tally (month_tally.cpp), the
// pricing of one item (item_pricing.cpp), the section sums
// (section_sums.cpp), the remark lines (remark_lines.cpp), which fields of
// the template apply (layout_items.cpp), their drawing (receipt_drawing.cpp,
// section_drawing.cpp), the header items (header_items.cpp) and the
// patient's burden (patient_burden.cpp).
#pragma once

#include "core/page_sheet.h"
#include "receipts/engine/check_rules.h"
#include "receipts/engine/fee_lookup_memo.h"
#include "receipts/engine/receipt_host.h"
#include "receipts/engine/receipt_state.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PublicClaim;
struct RepeatPricing;

enum class TemplateLoad : int {
  kLoaded = 0,
  kMissing = -1,  // no path, or no such file: nothing told, nothing changed
  kBroken = -2,   // told the user; the page keeps no template
};

class ReceiptEngine {
public:
  explicit ReceiptEngine(ReceiptHost& host);
  virtual ~ReceiptEngine();
  ReceiptEngine(const ReceiptEngine&) = delete;
  ReceiptEngine& operator=(const ReceiptEngine&) = delete;

  ReceiptState& State() { return state_; }
  const ReceiptState& State() const { return state_; }
  PageSheet& Page() { return *page_; }
  const PageSheet& Page() const { return *page_; }
  ReceiptHost& Host() const { return host_; }
  // How many boxes and questions have gone to the host so far: a caller
  // tells by it whether a step asked the user anything.
  int HostCalls() const { return counting_.calls; }
  // While a claim file is written: where the notes of receipts that could
  // not be built go, in place of the host's (empty: the host's again).
  void TakeMissingNotes(std::function<void(const std::string&)> notes) { counting_.notes = std::move(notes); }

  // The clinic's check rules: the claim window loads them; while any are
  // loaded every receipt built is checked against them.
  ReceiptCheckRules CheckRules;

  // ---- the claim month and the chart

  void SetClaimMonth(int year, int month);
  // Reads a chart into the state as it is stored: the record text of its
  // month stays whatever month it is (the keep-month rule of every reading
  // for claims). name is a chart name as typed ("k1", "2411k1", a path).
  // False when it could not be read (the reader told why, with showMessages).
  [[nodiscard]] bool ReadChart(const char* name, bool showMessages);
  // The same for the full path of a chart file whose bytes the caller has
  // just read: they are parsed in place of a second read.
  [[nodiscard]] bool ReadChart(const char* name, bool showMessages, std::string_view fileBytes);
  // The path the last ReadChart read.
  const char* ChartPath() const { return chartPath_; }

  // ---- the page template

  // "recept.tmp" of the own work folder unless a receipt chose another.
  char TemplatePath[160] = {};
  [[nodiscard]] TemplateLoad LoadTemplate();
  // The form at path on the page: read unless it is there already.
  [[nodiscard]] TemplateLoad UseTemplate(const char* path);
  // Takes what another engine's builds go by: its state (the claim month
  // and the run's options with it), its check rules, its form's path and
  // its page's modes. Its own builds then lay out a chart as the other
  // engine's would (its form read from the same file, kept while that is
  // the file of the form it holds).
  void TakeSettingsOf(const ReceiptEngine& other);
  // Reads only the field section of path again (the page keeps its drawing
  // and its placed texts). False after "%s が開けません。" or the message of
  // a broken template.
  [[nodiscard]] bool LoadFields(const char* path);

  // ---- building one receipt

  // Builds the receipt of the chart's month onto the page: the checks, the
  // template of the chart's category, the preparation, the month tally, the
  // header check, which fields apply, their drawing and the public-expense
  // part. Problems are appended to out. -1 when no receipt was built,
  // otherwise the warning bits (0 for none). closing: the closing pass or
  // the continuous check; showErrors: a failed preparation is shown in a
  // message box too.
  [[nodiscard]] int BuildReceipt(std::string& out, int closing, int showErrors);
  // Empties the receipt and reads what the chart says of it: its payers,
  // burden class, month, package marks, month flags and diseases (those
  // that do not fit the form go to the remarks). -1 with the reason in out
  // (or already shown).
  [[nodiscard]] int PrepareReceipt(std::string& out);
  // Header lines the receipt cannot do without; their gaps are appended to
  // out. -1 only during the continuous run, after a message box.
  [[nodiscard]] int CheckReceiptHeader(std::string& out);
  // The part of a month whose visits are partly public expense, built on
  // "pkouhi.tmp" onto the same page. 0 or -1.
  [[nodiscard]] int BuildPublicExpenseReceipt(std::string& out, int closing, int showErrors);

  // ---- preparation of a receipt (the steps the month tally needs)

  // Empties the receipt's part of the state: remarks, counters, totals,
  // class values, the section lists, the marks and the page's items (kept
  // with keepItems, as the public-expense part is placed on the same page).
  void ResetReceipt(bool keepItems = false);
  // ElderlyPackage and ElderlyRates from the header.
  void ReadRates();
  // StreamPos at the start of the record text and TreatmentYearMonth from
  // its month header. -1 with the reason appended to out for a month after
  // the claim month or a month without a visit (unless charts without a
  // record are printed, which takes the claim month).
  [[nodiscard]] int LocateMonth(std::string& out);
  // PackageKind and PackageMark from the fee table and header line 23.
  void ReadPackageMarks();
  // The four steps above in order; -1 as LocateMonth.
  [[nodiscard]] int PrepareTally(std::string& out);
  // PayerKind and PayerCount from the insurer and public-expense numbers.
  void ReadPayers();
  // InsuredClass and ReceiptTypeCode from the burden class of the patient;
  // asks a missing burden ratio first (and stores only that in the chart).
  void ReadInsuredClass();
  // Recomputes the points of the month's first-visit and revisit items from
  // the fee table (the package fee's clinics), in the working copy only.
  void RewriteConsultationPoints();
  // MonthFlags and LastVisitFlags from the "?" blocks of the month.
  void ReadMonthFlags();
  // Drops the diseases cured before the month and puts the main disease
  // first. -1 with the reason in out when a package fee lacks its disease.
  [[nodiscard]] int OrderDiseases(std::string& out);
  // The diseases after the form's disease slots, as remark lines.
  void WriteDiseaseOverflow();

  // ---- the month tally and the pricing

  // Fills the day tables, month counters and section lists from the record
  // text at StreamPos. Items that do not fit a table are skipped and told
  // in Problems. Returns 0.
  int TallyMonth();
  // The prescription slips (the "#B" items) of the month the record text
  // begins with, walked as the tally walks it: what the paper counts under a
  // package and what the claim marks as prescribed outside.
  int MonthSlipItems() const;
  // Prices the item at StreamPos (its kind in CurrentKind) into list and
  // leaves StreamPos after it.
  void PriceRecordEntry(SectionList& list);
  // Empties the entries of the section that a package fee includes.
  void ApplyPackageExclusion(SectionList& list, char kind);
  // The package exclusion, then the totals of entries 1 to 48 into entry 0
  // and, for the groups priced from the tables, entry 49.
  void SumSection(SectionKind section);
  // SumSection once per receipt: a section summed and then reduced by its
  // remark writer keeps the reduction when a later field reads it.
  void SumSectionOnce(SectionKind section);

  // ---- remarks

  // Copies the remark group at StreamPos into the remark lines.
  void CopyEntryToRemarks();
  // The remark lines of the preparation pass (remark_preparation.cpp): the
  // additions of the first visits and of the revisits, the prescription-fee
  // block, the slip block and the examinations' judgement fees, which it
  // adds to their section's points.
  void WriteFirstVisitRemarks();
  void WriteRevisitRemarks();
  void WritePrescriptionFeeRemarks();
  void WriteSlipRemarks();
  void WriteJudgementRemarks();
  // The judgement text ("(判) 尿 血   %d 点") and its points; empty and 0
  // when the month has none.
  int FormatJudgementFees(std::string& text);
  // The section writers (section_remarks*.cpp): the items of a drug,
  // injection or examination section, of a coded section (its reductions
  // lower the section's totals) and of home care.
  void WriteSectionRemarks(SectionList& list, char kind);
  void WriteCodedSectionRemarks(SectionList& list, int fieldNumber);
  void WriteHomeCareRemarks(int fieldNumber);
  // The code of the current field's letter at the head of line Count.
  void SetRemarkSectionCode();
  // Which remark lines the receipt's rows take (remark_layout.cpp): the
  // rows that print raise their FieldUses; PendingSheets is set when the
  // rest needs a continuation sheet.
  int LayoutRemarkRows();
  // The remark lines of the next continuation sheet, from RowsPrinted on,
  // one for each of its rows (the 'R' fields whose option is 0), and
  // whether a further sheet is needed after it. A form without such rows
  // places nothing: no sheet is pending then, and the build is told.
  struct ContinuationLines {
    std::vector<int> lines;  // indexes into the remark lines, in row order
    bool morePending = false;
  };
  ContinuationLines TakeContinuationLines();

  // ---- the consultation lines and the OCR lines

  void DrawFirstVisit();
  void DrawRevisit(int n);
  // Both OCR lines into the page; -1 (after the message box) when line 1
  // is not its 67 characters.
  [[nodiscard]] int BuildOcrLine();

  // ---- the template's fields

  // Decides which fields of the template apply to the receipt (FieldUses).
  // mode 0 for the receipt, 1 for its public-expense part. Returns 0.
  int PrepareLayoutItems(std::string& out, int mode);
  // Places a text for every field that applies, adding up the totals as it
  // goes. mode as PrepareLayoutItems.
  void DrawReceiptItems(int mode);
  // Header item n through the current field (also for continuation sheets).
  void DrawHeaderItem(int n);
  // The patient's burden (field 1), as WorkOutPatientBurden left it, or the
  // public-expense points (field 2) through the current field.
  void DrawPatientBurden(int n);
  // What the month's visits were charged (ChargedPart, ChargedMonth), read
  // once a receipt after the month is tallied and before it is drawn; a
  // chart marked to be charged again is read as the daily record will
  // charge it.
  void ReadMonthCharges();
  // The patient's burden of the receipt (PatientBurden, CopaymentSum) and
  // where its field shows it, worked out once the sections are summed and
  // whatever fields the form holds: the money never waits for a field.
  void WorkOutPatientBurden();
  // Whether the pass of mode (as DrawReceiptItems) claims the burden: the
  // month has one to show, and a month with a separate public-expense part
  // claims it with the part.
  bool BurdenDueInPass(int mode) const;
  // A figure of the public-expense part that the current field has placed
  // in its payer's row (the 1st) goes into the 2nd payer's row (the field's
  // third place) as well when that payer, too, is a payer of the part: its
  // row carries the points and days its claim carries.
  void PlaceInSecondPartPayersRow(const std::vector<PublicClaim>& claims, size_t partPlace, const char* text,
                                  int size);
  // A disease of the chart in the current field.
  void DrawDiseaseName(int n);
  // Four small numbers around the current field: c and d at X above and
  // below its line, a and b at X2.
  void DrawFourSmallNumbers(int a, int b, int c, int d);
  // The start date of a disease or the like ("26 12 7", "r8 12 7") as
  // "<era>%2d年%2d月%2d日"; empty when it is no date.
  std::string FormatEraDate(std::string_view text) const;

  // Appends one line to Problems.
  void Report(const std::string& line);

  // The engine's fee-code look-ups: ConstPoints and JtPoints, each (code,
  // variant) looked up once while a build runs (see fee_lookup_memo.h).
  int FeePoints(const char* code, int variant) { return fees_.Points(code, variant, counting_.calls); }
  int JudgementFeePoints(int index, int variant) { return fees_.JudgementPoints(index, variant, counting_.calls); }

  // ---- labour-accident and automobile receipts (labour_*.cpp)

  // Asks what such a receipt needs beyond the chart and, for the
  // labour-accident rules, rewrites the month in the working copy. -1 when
  // the user cancelled or the record does not fit the rules (told).
  [[nodiscard]] int AskRosaiDetails(std::string& out);
  // One answer "word number" to prompt: the number (word to word), 0 when
  // the answer is not a word and a number, or a WordAndNumber code.
  int AskNumberWithPrefix(const char* prompt, char* word, size_t wordSize);
  // Rewrites the date text (size bytes) in the era code of the paper forms;
  // nothing while the page places no texts.
  void FormatEraCodedDate(char* text, size_t size);
  // Whether a field of these forms applies (0 for any other field).
  int ApplyLabourField(const FieldDescriptor& field);
  // Draws the current field of these forms.
  void DrawLabourField();

private:
  // Passes every call on to the host the engine was made with, counting it.
  struct CountingHost : ReceiptHost {
    explicit CountingHost(ReceiptHost& to) : host(to) {}
    TWindow* Owner() override { return host.Owner(); }
    int Tell(const char* text, const char* caption, unsigned flags) override {
      ++calls;
      return host.Tell(text, caption, flags);
    }
    int Ask(const OneLineQuestion& question, char* buffer) override {
      ++calls;
      return host.Ask(question, buffer);
    }
    bool AskTreatmentStart(int& startCode, const std::string& caption) override {
      ++calls;
      return host.AskTreatmentStart(startCode, caption);
    }
    bool AskTreatmentOutcome(int& outcomeCode, char* progress, const std::string& caption) override {
      ++calls;
      return host.AskTreatmentOutcome(outcomeCode, progress, caption);
    }
    // The run's own question, not one of a build: not counted.
    int AskToContinue(const std::string& text, unsigned char& pass, unsigned char& continuous) override {
      return host.AskToContinue(text, pass, continuous);
    }
    void PageChanged() override { host.PageChanged(); }
    void DropPickedLine() override { host.DropPickedLine(); }
    bool ProgressDue() override { return host.ProgressDue(); }
    void Progress(const std::string& where) override { host.Progress(where); }
    void WriteMissingNote(const std::string& note) override {
      if (notes)
        notes(note);
      else
        host.WriteMissingNote(note);
    }
    ReceiptHost& host;
    std::function<void(const std::string&)> notes;
    int calls = 0;
  };
  CountingHost counting_;

protected:
  ReceiptHost& host_;

private:
  bool ReadChart(const char* name, bool showMessages, std::string_view fileBytes, bool kept);
  // The field section of path onto the page, as LoadFields puts it there,
  // read once while the form stays: the public-expense part of a receipt
  // swaps the fields of "pkouhi.tmp" in and the form's own back for every
  // receipt that has one.
  [[nodiscard]] bool UseFields(const char* path);
  class EnginePage;
  struct SavedMonth;
  // Places text through the current field; what AddItem returns is not
  // needed anywhere here.
  void Place(const char* text, int size);
  void Place(const std::string& text, int size) { Place(text.c_str(), size); }
  void PlaceTimesAndPoints(int times, long points, int width);
  FieldDescriptor& Field();
  // The template, by the chart's insurance category; false (the reason in
  // out) when the category's template cannot be loaded.
  [[nodiscard]] bool ChooseTemplate(std::string& out);
  void ClearDiseaseMarks();
  // Stores one header line of the chart, as text, in a fresh read of the
  // stored chart (nothing else of the working copy is stored). False with
  // the reason in Problems.
  bool StoreHeaderLine(int line, const char* text);
  // Applies change to a fresh read of the stored chart and stores that.
  // False with the reason in Problems (also when change refuses).
  bool StoreChartChange(const std::function<bool(ChartBuffers&)>& change);
  // The once-in-several-months examination of entry k: the previous date
  // asked, written into its item line and stored with the chart.
  void WriteOnceInMonthsRemark(SectionList& list, int k);
  // An examination group with items lowered from their second use in the
  // month (repeat): each item in full for its month's first use, lowered
  // for the others. fullUses holds, item by item, 1 when the item's
  // month's first use is among the entry's uses, else 0.
  void WriteRepeatRemark(SectionList& list, int k, const std::vector<int>& fullUses, const RepeatPricing& repeat);
  // Item by item of repeat, how many of examination group k's uses in the
  // receipt in hand are paid in full: 1 when the item's month's first use,
  // whichever group it was entered in, is a use of group k on the
  // receipt's side (for a public part, inside the part), else 0.
  std::vector<int> FullPriceUses(int k, const RepeatPricing& repeat) const;
  // In the public part's build: the judgement fees the part claims are
  // those its own visits took, where the month (its day tables) holds the
  // fees' items; the part's flags are set so.
  void TakeOwnJudgementFees(const DayTables& month);
  void WriteReductionRemark(SectionList& list);
  bool ApplyHeaderItem(int n) const;
  int ApplyCodedSection(const FieldDescriptor& field, SectionKind section);
  int ApplyHomeCare(const FieldDescriptor& field);
  bool CodedSummaryForm(const FieldDescriptor& field, const SectionList& list) const;
  // Whether the form in use holds the field of code and number.
  bool FormHolds(int code, int number) const;
  // How many reasons the field has to apply to the receipt in hand (the
  // preparation of one field; its remarks are written here too).
  int ApplyField(FieldDescriptor& f, int mode);
  // The fields a receipt can need that the form lacks: each one the page
  // needs is named in Problems, and those that carry points are kept to be
  // counted, unplaced, by the drawing.
  void FindAbsentFields(int mode);
  void DrawAbsentFields(int mode);
  // True when the month is only partly public expense: its public part is
  // built after the receipt, onto the same page.
  bool HasSeparatePublicPart() const;
  void DrawField(int mode, int& remarkCursor);
  void DrawRemarkRow(int& cursor);
  void DrawCalendar();
  void DrawSectionLine(const SectionEntry& entry, int reduction);
  void DrawCodedSection(SectionList& list);
  void DrawNegativeItemLine(const SectionList& list);
  void DrawDrugSection(const SectionList& list);
  void DrawDispensingFee(const SectionList& list, const char* code);
  void DrawInjectionSection(const SectionList& list);
  void DrawExaminationOther(const SectionList& list);
  void DrawHomeCareSection(int n);
  void DrawDispensePrescribe();
  void DrawPrescriptionFees(int which);
  // A section total below 0 is drawn and counted as it is, and told.
  void TellNegativeTotal(char kind, long value);
  // CheckReceiptHeader for a receipt being built: in an electronic claim
  // run the gaps of a header that fails are noted, with the chart and the
  // patient, among what the claim misses.
  [[nodiscard]] int CheckBuiltReceiptHeader(std::string& out);
  // Walks the month's record stream from start as the record's grammar
  // reads it: visit(pos) at each visit's "!", item(kind, at, end) at each
  // item, its "#" and kind letter followed by the body [at, end).
  template <class Visit, class Item>
  void WalkMonth(int start, Visit&& visit, Item&& item) const;
  void FirstPass(int start);
  void CountHomeVisit(int n, int day);
  void SecondPass(int start);
  void CountFirstVisit(int day, int at, int end, bool& nSeen);
  void CountRevisit(int day, int at, int end, bool& nSeen);
  // Adds to a sum of the month; past what a receipt can show (a damaged
  // chart) it stops there and the build is told what.
  void AddToMonthSum(int& sum, long add, const char* what);
  void CountPrescriptionFee(int day, int at, int end);
  void CountSlipFee(int day, int at, int end);
  int PriceContinuation(SectionList& list, char kind);
  int PriceGroupLines(char kind, int firstLine, int* summaryLine);
  bool FindPricedRecord(char kind, const std::string& name, char (&record)[41]);
  // Whether the month's record stream ends at pos: the end of the text, or
  // the next month's block (one receipt is one month). Asked for every
  // byte the passes walk.
  bool StreamEnds(int pos) const {
    const char* text = state_.Chart.recordText;
    if (pos >= kRecordTextSize || text[pos] == kEofByte) return true;
    return text[pos] == kMonthBlockMark && pos + 1 < kRecordTextSize && text[pos + 1] == '?';
  }
  // The first position from pos on where the month's stream ends (as
  // StreamEnds tells it): a pass that steps over every byte and writes none
  // compares with it instead of asking at each byte.
  int StreamEnd(int pos) const {
    if (pos >= kRecordTextSize) return pos;
    const char* text = state_.Chart.recordText;
    const int limit = RecordTextEnd(text, pos);
    for (int at = pos; at < limit;) {
      const void* mark = std::memchr(text + at, kMonthBlockMark, static_cast<size_t>(limit - at));
      if (!mark) break;
      at = static_cast<int>(static_cast<const char*>(mark) - text);
      if (StreamEnds(at)) return at;
      ++at;
    }
    return limit;
  }
  static constexpr char kMonthBlockMark = 0x04;
  // The working copy as read, before the labour-accident rules rewrote it:
  // a second build of the same chart starts from it again.
  void RestoreLabourChart();
  [[nodiscard]] int ApplyLabourRules(std::string& out, const std::string& disease);
  int FindOrAddGroup(char kind, const std::string& name, int points);

  ReceiptState state_;
  PageSheet* page_;
  FeeLookupMemo fees_;
  // The field sections UseFields has read, by path: dropped whenever the
  // form is read (or taken) again, and by LoadFields.
  struct ReadFields {
    std::string path;
    TemplateFieldSet fields;
  };
  std::vector<ReadFields> readFields_;
  std::unique_ptr<ChartBuffers> labourChart_;
  unsigned chartReads_ = 0;
  unsigned labourChartRead_ = 0;
  char chartPath_[256] = {};
  int chartInOwnFolder_ = 0;  // -1: not looked up yet
  // Set while the public-expense part is prepared: its texts go onto the
  // page beside the receipt's.
  bool publicPass_ = false;
  // The whole month's record text while the public-expense part is built
  // in its place (null otherwise): the patient's burden is what the visits
  // were charged, and a visit's charge reads the month before it.
  const char* monthText_ = nullptr;
  // Set when the public-expense points field (2) left the receipt's points
  // in CopaymentSum, the machine-read line's amount, as the later of the
  // two burden fields of the form does.
  bool pointsInCopayment_ = false;
  // The whole month's day tables while the public-expense part is built
  // (null otherwise): a use's place in the month, and the visit that took
  // a fee once a month, are the month's.
  const DayTables* monthDays_ = nullptr;
  // The fields the page needs that its form lacks (FindAbsentFields), and
  // the one of them in hand while it is prepared or counted: Field() is
  // that field then.
  std::vector<FieldDescriptor> absentFields_;
  FieldDescriptor* absentField_ = nullptr;
};
