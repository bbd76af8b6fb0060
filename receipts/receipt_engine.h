// The receipt engine: builds the receipt of one chart month into its state
// and its page, without a window. The claim window owns one and shows its
// page; the tests and the monthly runs drive it directly. Questions and
// messages go through its host.
//
// The engine's operations live in files by concern: the state and the chart
// here (receipt_engine.cpp), the preparation of a receipt
// (receipt_preparation.cpp), the month tally (month_tally.cpp), the pricing
// of one item (item_pricing.cpp), the section sums (section_sums.cpp) and
// the remark lines (remark_lines.cpp).
#pragma once

#include "core/page_sheet.h"
#include "receipts/receipt_host.h"
#include "receipts/receipt_state.h"

#include <cstddef>
#include <string>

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

  // ---- the claim month and the chart

  void SetClaimMonth(int year, int month);
  // Reads a chart into the state as it is stored: the record text of its
  // month stays whatever month it is (the keep-month rule of every reading
  // for claims). name is a chart name as typed ("k1", "2411k1", a path).
  // False when it could not be read (the reader told why, with showMessages).
  [[nodiscard]] bool ReadChart(const char* name, bool showMessages);
  // The path the last ReadChart read.
  const char* ChartPath() const { return chartPath_; }

  // ---- the page template

  // "recept.tmp" of the own work folder unless a receipt chose another.
  char TemplatePath[160] = {};
  [[nodiscard]] TemplateLoad LoadTemplate();

  // ---- preparation of a receipt (the steps the month tally needs)

  // Empties the receipt's part of the state: remarks, counters, totals,
  // class values, the section lists, the marks and the page's items.
  void ResetReceipt();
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

  // ---- the month tally and the pricing

  // Fills the day tables, month counters and section lists from the record
  // text at StreamPos. Items that do not fit a table are skipped and told
  // in Problems. Returns 0.
  int TallyMonth();
  // Prices the item at StreamPos (its kind in CurrentKind) into list and
  // leaves StreamPos after it.
  void PriceRecordEntry(SectionList& list);
  // Empties the entries of the section that a package fee includes.
  void ApplyPackageExclusion(SectionList& list, char kind);
  // The package exclusion, then the totals of entries 1 to 48 into entry 0
  // and, for the groups priced from the tables, entry 49.
  void SumSection(SectionKind section);

  // ---- remarks

  // Copies the remark group at StreamPos into the remark lines.
  void CopyEntryToRemarks();

  // Appends one line to Problems.
  void Report(const std::string& line);

protected:
  ReceiptHost& host_;

private:
  class EnginePage;
  void FirstPass(int start);
  void CountHomeVisit(int n, int day);
  void SecondPass(int start);
  void CountFirstVisit(int day, int at, int end, bool& nSeen);
  void CountRevisit(int day, int at, int end, bool& nSeen);
  void CountPrescriptionFee(int day, int at, int end);
  void CountSlipFee(int day, int at, int end);
  int PriceContinuation(SectionList& list, char kind);
  int PriceGroupLines(char kind, int firstLine, int* summaryLine);
  bool FindPricedRecord(char kind, const std::string& name, char (&record)[41]);
  bool StreamEnds(int pos) const;

  ReceiptState state_;
  PageSheet* page_;
  char chartPath_[256] = {};
};
