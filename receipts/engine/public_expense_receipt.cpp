// The public-expense part of a month whose visits are only partly paid by a
// public-expense programme: the visits (or the parts of visits) opened by
// "#K" are built once more as a receipt of their own, through the fields of
// "pkouhi.tmp", onto the page of the receipt.
//
// The receipt in hand is the whole month: once the part is drawn, the
// engine holds the whole month's record text, tally and totals again, with
// the part's points and burden beside them (PublicPartPoints,
// PatientBurden). So the tally line and the claim writer that read the
// engine after the build see the receipt that was printed.
#include "receipts/engine/receipt_engine.h"

#include "core/settings.h"
#include "platform/modal.h"
#include "record/month_parts.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr char kEndMarker = 0x04;

// The month's visits opened by "#K", each up to its end or up to the "#G"
// that closes its public part.
std::string PublicExpenseStream(const char* text, int start, const MonthParts& month) {
  std::string out(text + start, static_cast<size_t>(month.firstVisit - start));
  for (const PartSpan& span : month.spans)
    if (span.side == PartSide::kInside) out.append(text + span.begin, static_cast<size_t>(span.end - span.begin));
  out.push_back(kEofByte);
  return out;
}

// The eight flag digits of the first "?" block at or after from (before
// end), or -1.
int FlagBlockAfter(const char* text, int from, int end) {
  for (int i = from; i >= 0 && i < end; ++i)
    if (text[i] == '?') return i + 1 + 8 <= kRecordTextSize ? i + 1 : -1;
  return -1;
}

}  // namespace

// What the receipt's build had found of the whole month, kept while the
// public-expense part is built in its place. Plain bytes throughout (made
// without being cleared, then filled member by member).
struct ReceiptEngine::SavedMonth {
  char recordText[kRecordTextSize];
  // The part's page marks the record lines it writes into its remarks;
  // the whole month's receipt, and the claim written from it, read them
  // unmarked.
  char recordLines[kRecordLineCount][kRecordLineWidth];
  DayTables days;
  MonthCounters counters;
  ReceiptTotals totals;
  ReceiptClass receiptClass;
  SectionLists sections;
  char monthFlags[8];
  char lastVisitFlags[8];
  char receiptMonthText[4];
  char receiptYearText[4];
  signed char publicPart;
  unsigned char publicMarks[2][kPublicMarkCount];
  unsigned char homePackageActive;
  unsigned sectionsSummed;
  int birthEraCode, birthEraYear;
  int streamPos;
  char templatePath[sizeof(ReceiptEngine::TemplatePath)];
  char ocrLines[2][kOcrLineSize];
  int pendingSheets;
  int digitSwitches[kTextTableSlots];
};

int ReceiptEngine::BuildPublicExpenseReceipt(std::string& out, int closing, int showErrors) {
  (void)closing;
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  char* text = s.Chart.recordText;
  s.Totals.PublicPartPoints = 0;
  const int monthStart = text[0] == kEndMarker ? 1 : 0;
  const MonthParts month = ReadMonthParts(text, monthStart, kRecordTextSize);
  if (!month.Separate()) {
    // The whole month is public expense: the receipt is its own part.
    s.Totals.PublicPartPoints = s.Totals.TotalPoints;
    return 0;
  }

  // Every member is written here before anything reads it: the 110 KB are
  // not cleared first.
  static_assert(std::is_trivially_default_constructible_v<SavedMonth>, "made without being cleared");
  std::unique_ptr<SavedMonth> saved(new SavedMonth);
  std::memcpy(saved->recordText, text, sizeof saved->recordText);
  std::memcpy(saved->recordLines, s.Chart.recordLines, sizeof saved->recordLines);
  saved->days = s.Days;
  saved->counters = s.Counters;
  saved->totals = s.Totals;
  saved->receiptClass = s.Class;
  saved->sections = s.Sections;
  std::memcpy(saved->monthFlags, s.MonthFlags, sizeof saved->monthFlags);
  std::memcpy(saved->lastVisitFlags, s.LastVisitFlags, sizeof saved->lastVisitFlags);
  std::memcpy(saved->receiptMonthText, s.ReceiptMonthText, sizeof saved->receiptMonthText);
  std::memcpy(saved->receiptYearText, s.ReceiptYearText, sizeof saved->receiptYearText);
  saved->publicPart = s.PublicPart;
  std::memcpy(saved->publicMarks, s.PublicMarks, sizeof saved->publicMarks);
  saved->homePackageActive = s.HomePackageActive;
  saved->sectionsSummed = s.SectionsSummed;
  saved->birthEraCode = s.BirthEraCode;
  saved->birthEraYear = s.BirthEraYear;
  saved->streamPos = s.StreamPos;
  std::memcpy(saved->templatePath, TemplatePath, sizeof saved->templatePath);
  std::memcpy(saved->ocrLines, page.OcrLines, sizeof saved->ocrLines);
  saved->pendingSheets = s.RemarkText.PendingSheets;
  std::memcpy(saved->digitSwitches, page.TemplateDigitSwitches, sizeof saved->digitSwitches);
  monthText_ = saved->recordText;
  monthDays_ = &saved->days;
  struct MonthTextGuard {
    const char*& text;
    const DayTables*& days;
    ~MonthTextGuard() {
      text = nullptr;
      days = nullptr;
    }
  } monthTextGuard{monthText_, monthDays_};

  // Judgement fees flagged alike before and after the public part belong
  // to the part after it.
  std::string stream = PublicExpenseStream(text, monthStart, month);
  {
    const int end = RecordTextEnd(text);
    // The last visit that opens the part, and the last part after a "#G".
    int g = -1, k = -1;
    for (const PartSpan& span : month.spans) {
      if (span.side == PartSide::kAfterCut) g = span.begin;
      if (span.side == PartSide::kInside) k = span.visit;
    }
    const int afterG = g < 0 ? -1 : FlagBlockAfter(text, g, end);
    const int afterK = k < 0 ? -1 : FlagBlockAfter(text, k, end);
    const size_t last = stream.rfind('?');
    if (afterG >= 0 && afterK >= 0 && last != std::string::npos && last + 9 <= stream.size())
      for (int i = 0; i < 8; ++i)
        if (text[afterG + i] == text[afterK + i]) stream[last + 1 + static_cast<size_t>(i)] = '0';
  }

  // Puts the whole month back, with what the part adds to the receipt.
  auto restore = [&](bool built) {
    const int publicPoints = s.Totals.TotalPoints;
    const int publicDays = s.Days.RealDays;
    const int publicBurden = s.Class.PatientBurden;
    const unsigned char publicWarnings = s.WarningBits;
    if (built) {
      s.PublicDays = s.Days;
      std::memcpy(s.PublicMonthFlags, s.MonthFlags, sizeof s.PublicMonthFlags);
      std::memcpy(s.PublicLastVisitFlags, s.LastVisitFlags, sizeof s.PublicLastVisitFlags);
    }
    std::memcpy(text, saved->recordText, sizeof saved->recordText);
    std::memcpy(s.Chart.recordLines, saved->recordLines, sizeof saved->recordLines);
    s.Days = saved->days;
    s.Counters = saved->counters;
    s.Totals = saved->totals;
    s.Class = saved->receiptClass;
    s.Sections = saved->sections;
    std::memcpy(s.MonthFlags, saved->monthFlags, sizeof s.MonthFlags);
    std::memcpy(s.LastVisitFlags, saved->lastVisitFlags, sizeof s.LastVisitFlags);
    std::memcpy(s.ReceiptMonthText, saved->receiptMonthText, sizeof s.ReceiptMonthText);
    std::memcpy(s.ReceiptYearText, saved->receiptYearText, sizeof s.ReceiptYearText);
    s.PublicPart = saved->publicPart;
    std::memcpy(s.PublicMarks, saved->publicMarks, sizeof s.PublicMarks);
    s.HomePackageActive = saved->homePackageActive;
    s.SectionsSummed = saved->sectionsSummed;
    s.BirthEraCode = saved->birthEraCode;
    s.BirthEraYear = saved->birthEraYear;
    s.StreamPos = saved->streamPos;
    std::memcpy(page.OcrLines, saved->ocrLines, sizeof page.OcrLines);
    std::memcpy(page.TemplateDigitSwitches, saved->digitSwitches, sizeof page.TemplateDigitSwitches);
    s.RemarkText.PendingSheets = saved->pendingSheets;
    if (built) {
      s.Totals.PublicPartPoints = publicPoints;
      s.Class.PatientBurden = publicBurden;
      s.WarningBits |= publicWarnings;
      s.PublicPartSeparate = 1;
      s.PublicPartDays = publicDays;
    }
    std::memcpy(TemplatePath, saved->templatePath, sizeof TemplatePath);
    return UseFields(TemplatePath);
  };

  std::memset(text, 0, kRecordTextSize);
  std::memcpy(text, stream.data(), stream.size());  // never longer than the month it was taken from
  char path[sizeof TemplatePath];
  std::snprintf(path, sizeof path, "%spkouhi.tmp", Settings.wpath[0]);
  std::memcpy(TemplatePath, path, sizeof TemplatePath);
  if (!UseFields(path)) {
    out += "pkouhi.tmp がないので公費の部分を作れません。";
    (void)restore(false);
    return -1;
  }

  publicPass_ = true;
  const int prepared = PrepareReceipt(out);
  publicPass_ = false;
  if (prepared < 0) {
    if (showErrors) host_.Tell(out.c_str(), nullptr, MB_OK);
    (void)restore(false);
    return -1;
  }
  std::memcpy(page.OcrLines, saved->ocrLines, sizeof page.OcrLines);
  TallyMonth();
  TakeOwnJudgementFees(saved->days);
  if (CheckBuiltReceiptHeader(out) < 0) {
    (void)restore(false);
    return -1;
  }
  (void)PrepareLayoutItems(out, 1);
  DrawReceiptItems(1);
  if (!restore(true)) return -1;
  return 0;
}

void ReceiptEngine::TakeOwnJudgementFees(const DayTables& month) {
  // A visit's flags are the month's so far: the part would claim every fee
  // taken before it. A fee whose item the month holds belongs to the part
  // only when the part's own visits took it.
  ReceiptState& s = state_;
  for (int row = 2; row < kJudgmentRows; ++row) {
    const int j = row - 2;
    bool inMonth = false, inPart = false;
    for (int d = 1; d < kDaySlots; ++d) {
      inMonth = inMonth || month.JudgmentDays[row][d] != 0;
      inPart = inPart || s.Days.JudgmentDays[row][d] != 0;
    }
    if (!inMonth) continue;
    s.MonthFlags[j] = inPart ? '1' : '0';
    s.LastVisitFlags[j] = '0';
  }
}

bool ReceiptEngine::HasSeparatePublicPart() const {
  // A month that is public expense throughout has no part of its own.
  if (state_.PublicPart == 0) return false;
  const char* text = state_.Chart.recordText;
  return ReadMonthParts(text, text[0] == kEndMarker ? 1 : 0, kRecordTextSize).Separate();
}
