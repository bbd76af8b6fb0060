// "計算": the open visit priced as a whole. The drugs are checked against the
// many-drugs rule, the consultation fee, the monthly judgment fees, the
// guidance and prescription fees and the comprehensive fees are appended,
// then the totals, the co-payment and the closing block. The appended items
// stay a tentative tail of the text until the visit is stored: the length
// goes back to where the computation began, so that a further entry writes
// over them and the visit has to be computed again.
#include "core/chart_header.h"
#include "core/const_table.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/consultation_fee.h"
#include "record/copayment.h"
#include "record/dw_window.h"
#include "record/record_display.h"
#include "record/record_lines.h"
#include "record/repeat_pricing.h"
#include "record/right_list.h"
#include "record/statement_files.h"
#include "record/visit_drug_groups.h"
#include "record/visit_fees.h"
#include "record/visit_money.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Six kinds of oral drugs pass without a question and seven bring it up. Answering no sets
// OralDrugKinds back to this value, so the steps that follow see a count within the rule.
constexpr int kMultiDrugKinds = 6;
// Bits of an ExamFlags entry: bit 0 asks for the blood collection fee, bits 1 to 7 for the
// judgment fees in the order of kJudgementFees, and bit 10 marks a repeated examination.
constexpr int kBloodCollectionBit = 1;
constexpr int kRepeatedExaminationBit = 1 << 10;
// ExamFlags holds two such blocks: the visit's own from 0, and from 40 the copy taken when the
// public part was closed.
constexpr int kExamGroupEntries = 40;  // entries 1 to 39 are groups, 0 their OR

const char kMultiDrugQuestion[] =
    "薬価を90%として計算するなら 'はい' ボタンを\n臨時投薬なのでそのままにする時は 'いいえ' ボタンを\n"
    "処方を書き直す時は 'キャンセル' ボタンを押して下さい\n一度はいとした後に前項消去する場合は処方全部を消去して下さい";

// The field is the number written after "#i", and field - 42 is the index of its monthly flag. A
// new entry has to keep both relations.
struct JudgementFee {
  int field;
  const char* code;
  const char* name;
};
// The order is the bit order: bit k takes entry k - 1, so bit 1 gives field 42 and bit 7 gives
// field 48.
constexpr JudgementFee kJudgementFees[] = {
    {42, "JTU", "尿判断料"},   {43, "JTB", "血液判断料"},   {44, "JTC", "生化1判断料"}, {45, "JTH", "生化2判断料"},
    {46, "JTI", "免疫判断料"}, {47, "JTV", "微生物判断料"}, {48, "JTP", "病理判断料"},
};

std::string Formatted(const char* format, int value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string_view LineText(const char* line) { return std::string_view(line, strnlen(line, kRecordLineWidth)); }

// Two bytes are tested because a summary line also begins with a blank: " 225" is in use, while a
// line with blanks or NULs in both places is free.
bool IsFreeLine(const char* line) { return (line[0] == ' ' || line[0] == '\0') && (line[1] == ' ' || line[1] == '\0'); }

// The summary line of the group whose first line is first, or -1.
int SummaryLineOf(const ChartBuffers& chart, int first) {
  // Callers hand over the result of FindPointer untested, so a negative line has to end here
  // before it is used as an index.
  if (first < 0) return -1;
  for (int line = first + 1; line < kRecordLineCount; ++line) {
    if (chart.recordLines[line][0] == ' ') return line;
    // An empty line before any summary means the group has none; searching on could find the
    // summary of something else.
    if (chart.recordLines[line][0] == '\0') return -1;
  }
  return -1;
}

// The digits at column of a table record, after its blanks.
int TableNumberAt(const char* record, int column) {
  const char* p = record + column;
  const char* end = record + kItemRecordWidth;
  while (p < end && *p == ' ') ++p;
  int value = 0;
  // The limit on value keeps the number within an int: a digit is taken only below 10000000, so
  // eight digits at most are read. "  225 " gives 225, and a column without digits gives 0.
  for (; p < end && *p >= '0' && *p <= '9' && value < 10000000; ++p) value = value * 10 + (*p - '0');
  return value;
}

// The name of a fee code as const.cst gives it: the record's text after the
// code and its blanks, up to the next blank.
std::string FeeCodeName(const char* code) {
  // The index found for the code is used directly as a record number of table 'u', so the two must
  // count alike. An empty result makes ApplyComprehensiveFee leave its fee out.
  int index = FindConstCode(code, 0);
  if (index < 0) return std::string();
  const ItemTable& table = TableOfKind('u');
  if (index >= table.count) return std::string();
  // The record's first word ends at a NUL where the loader cut it.
  const char* record = table.Record(index);
  std::string_view text(record, kItemRecordWidth - 1);
  size_t at = std::strlen(code);
  while (at < text.size() && (text[at] == ' ' || text[at] == '\0')) ++at;
  // The word ends at a blank, a NUL or the end of the record, whichever comes first; the view has
  // a fixed length and needs no terminator.
  size_t end = at;
  while (end < text.size() && text[end] != ' ' && text[end] != '\0') ++end;
  return std::string(text.substr(at, end - at));
}

// Items of the visit between from and to (the "#K" of a public-expense visit
// is no entry of its own).
int CountItems(const char* text, int from, int to) {
  // Stops one byte early because each test reads text[i + 1]. "#b:42#K#i41:25" counts as two
  // items.
  int items = 0;
  for (int i = from; i + 1 < to; ++i)
    if (text[i] == '#' && text[i + 1] != 'K') ++items;
  return items;
}

}  // namespace

// ---- small services of the steps

int DwWindowCl::VisitStart() const { return FindOpenVisit(Chart, StreamLength); }

// The first failure sets textFull_, and from then on every append is refused. The message thus
// appears once, and no shorter item can slip in behind one that is missing. Most steps ignore the
// result, since ComputeVisitFees tests textFull_ at the end and takes the whole computation back.
bool DwWindowCl::AppendText(std::string_view bytes) {
  if (textFull_) return false;
  if (AppendToRecordText(Chart, StreamLength, bytes)) return true;
  ShowLineCapacityMessage();
  textFull_ = true;
  return false;
}

// A code without a positive value counts as 0, so callers can add several fees or test for 0
// without handling an error value.
int DwWindowCl::FeePoints(const char* code) const {
  int points = ConstPoints(code, LateElderly);
  return points > 0 ? points : 0;
}

bool DwWindowCl::AskYesNo(const char* question) { return MessageBox(this, question, "", MB_YESNO) == IDYES; }

void DwWindowCl::ListAutomatic(const std::string& text) {
  if (AutoList) AutoList->AddString(text.c_str());
}

// The working copy is kept beside the box so that the computation also runs when the controls were
// not built.
void DwWindowCl::SetFlagBox(int index, char flag) {
  workingFlags_[index] = flag;
  if (FlagEdits[index]) FlagEdits[index]->SetText(std::string(1, flag).c_str());
}

// Where a box exists, its first character counts and not the working copy. An empty box gives
// '\0', which is not '0', so AddJudgementFee takes no fee for it.
char DwWindowCl::FlagBox(int index) const {
  if (!FlagEdits[index]) return workingFlags_[index];
  char text[8] = {};
  FlagEdits[index]->GetText(text, sizeof text);
  return text[0];
}

// Pricing works on state lent to it and taken back afterwards; both calls have to enclose its
// work, as they do around the many-drugs reduction. LongTermCount is added to, so it must be
// zeroed before each computation.
void DwWindowCl::SurveyVisitDrugs() {
  LendPricingState();
  Pricing.CountVisitDrugs(this, Chart, VisitStart(), StreamLength);
  TakePricingState();
  OralDrugKinds = Pricing.OralDrugKinds();
  if (Pricing.HasLongTermOralGroup()) ++LongTermCount;
}

int DwWindowCl::NewGuidanceGroup(const std::string& firstLine, int points) {
  int first = CountUsedLines(Chart.recordLines);
  int pointer = FreePointerEntry(Chart);
  if (first + 1 >= kRecordLineCount || !IsFreeLine(Chart.recordLines[first + 1]) || pointer < 0) {
    ShowLineCapacityMessage();
    return -1;
  }
  (void)sjis::CopyBounded(Chart.recordLines[first], kRecordLineWidth, firstLine);
  (void)sjis::CopyBounded(Chart.recordLines[first + 1], kRecordLineWidth, " " + std::to_string(points));
  (void)sjis::CopyBounded(Chart.pointers[pointer], kPointerWidth, "a" + std::to_string(first));
  return first;
}

// Returns the group's ordinal among the 'a' pointers, counted from 1, for use in an "#a" item, or
// -1 when there is no room. A group whose first line contains the name is used again with its
// points refreshed, so computing twice does not add a second one.
int DwWindowCl::GuidanceGroup(const char* name, const std::string& newFirstLine, int pointsIfNew, int pointsIfFound) {
  int count = CountPointers('a', Chart.pointers);
  for (int n = 1; n <= count; ++n) {
    int first = FindPointer('a', n, Chart.pointers);
    if (first < 0 || !sjis::Contains(LineText(Chart.recordLines[first]), name)) continue;
    int summary = SummaryLineOf(Chart, first);
    if (summary >= 0) WriteSummaryPoints(Chart.recordLines[summary], pointsIfFound);
    return n;
  }
  // The new pointer is the last of its kind, so the count is its ordinal: after three existing
  // groups the new one is 4.
  if (NewGuidanceGroup(newFirstLine, pointsIfNew) < 0) return -1;
  return CountPointers('a', Chart.pointers);
}

void DwWindowCl::AddJudgementFee(int field, int points, const char* name) {
  int flag = field - 42;
  // A fee is taken only while its flag reads '0'. The last monthly flag is shut out here because
  // ComputeSpecificGuidance counts with it.
  if (flag < 0 || flag >= kMonthlyFlagCount - 1 || FlagBox(flag) != '0') return;
  if (!AppendText("#i" + std::to_string(field) + ":" + std::to_string(points))) return;
  // Set only after the item has gone into the text, so that a flag is not marked for a fee that is
  // missing. Field 43 with 125 points writes "#i43:125" and sets flag 1.
  SetFlagBox(flag, '1');
  Money.CategoryPoints[kCategoryExamination] += points;
  char line[160];
  std::snprintf(line, sizeof line, "%s %d", name, points);
  ListAutomatic(line);
}

// ---- the computation

int DwWindowCl::ComputeVisitFees(int mode) {
  const int visitStart = VisitStart();
  if (visitStart < 0) return -1;  // no visit is open

  // 1. A clean start: the computed tail of an earlier computation is gone.
  Money.BeginComputation(PublicExpenseMode);
  OralDrugKinds = 0;
  LongTermCount = 0;
  ExternalOverLimit = 0;
  textFull_ = false;
  if (AutoList) AutoList->ClearList();
  // Every later step back goes to this point. Step 4 moves it forward when it changes the text for
  // good.
  ComputeBegin = StreamLength;
  ExamFlags[0] = 0;
  if (mode == 0) {
    // The non-public part goes on from the flags its public part closed with.
    const char* base = MonthlyFlags;
    if (PublicExpenseMode == kNonPublicPart) {
      const char* closing = nullptr;
      // Searched from the end so that the newest closing block is found; its flags stand directly
      // behind the '?'. Without one the month's flags are used.
      for (int i = StreamLength - 1; i > visitStart && !closing; --i)
        if (Chart.recordText[i] == '?') closing = Chart.recordText + i + 1;
      if (closing) base = closing;
    }
    std::memcpy(flagsAtStart_, base, kMonthlyFlagCount);
    // Writing the starting flags back undoes the marks of an earlier computation. Otherwise a
    // second "計算" would find its own fees already taken and leave them out.
    for (int i = 0; i < kMonthlyFlagCount; ++i) SetFlagBox(i, flagsAtStart_[i]);
    for (TEdit* box : CategoryBoxes)
      if (box) box->Clear();
  } else {
    // Closing the public part goes on from the boxes as they stand; a box
    // left empty or holding no digit counts as the month's flag.
    std::string boxes[kMonthlyFlagCount];
    for (int i = 0; i < kMonthlyFlagCount; ++i)
      if (char c = FlagBox(i)) boxes[i].push_back(c);
    ClosingFlags(boxes, MonthlyFlags, flagsAtStart_);
    for (int i = 0; i < kMonthlyFlagCount; ++i) SetFlagBox(i, flagsAtStart_[i]);
  }

  // 2. The diagnosis check also decides first visit and age class.
  const bool pc = (ComprehensiveFlag & 1) != 0;
  // The result is only remembered here and acted on in step 5, after the many-drugs question.
  const bool diagnosisPassed = CheckDiagnosisDates() == 0;

  // 3, 4. The many-drugs rule of the oral groups.
  if (!SlipIssued && PublicExpenseMode != kClosingPublicPart) SurveyVisitDrugs();
  if (OralDrugKinds > kMultiDrugKinds) {
    char caption[128];
    std::snprintf(caption, sizeof caption, "内服薬の総計が %d 種類で %d 種類を越えています。", OralDrugKinds,
                  kMultiDrugKinds + 1);
    int answer = MessageBox(this, kMultiDrugQuestion, caption, MB_YESNOCANCEL);
    // Nothing has been appended by this function yet, so there is nothing to take back.
    if (answer == IDCANCEL) return -1;
    if (answer == IDYES) {
      LendPricingState();
      int end = Pricing.ApplyMultiDrugReduction(this, Chart, visitStart, StreamLength);
      TakePricingState();
      if (end < 0) {
        ShowLineCapacityMessage();
        Chart.recordText[StreamLength] = kEofByte;
        return -1;
      }
      // ComputeBegin moves along with the length, which makes the reduction a lasting part of the
      // visit: no later step back undoes it. This is why the question tells the user to delete the
      // whole prescription when an item is removed after a yes.
      StreamLength = ComputeBegin = end;
      Chart.recordText[end] = kEofByte;
      ListAutomatic("多剤投薬90%減算");
    } else {
      OralDrugKinds = kMultiDrugKinds;
      if (SlipIssued) RewriteSlipFee(visitStart);
      char remark[256] = {};
      int ordinal = AddRemarkLine(this, Chart, StreamLength, remark, sizeof remark);
      if (ordinal > 0) (void)AppendText("#g" + std::to_string(ordinal));
    }
  }

  // 5.
  if (!diagnosisPassed) {
    // Drops the "#g" written after a no, but keeps a reduction made after a yes, because
    // ComputeBegin already lies behind it.
    StreamLength = ComputeBegin;
    Chart.recordText[StreamLength] = kEofByte;
    return -1;
  }

  // 6 to 10.
  const bool revisit = (FirstVisit == 0 && VisitLetter != 'a') || VisitLetter == 'b';
  // With FeeInNonPublicPart at 0 the consultation step is skipped in the non-public part; at 1 it
  // runs in that part only. Another value runs it in both, and ComputeConsultation then merely
  // lists, on closing the public part, that no fee is taken there.
  bool consultationPart = !NoFeeLines;
  if (PublicExpenseMode == kNonPublicPart) consultationPart = consultationPart && FeeInNonPublicPart != 0;
  else consultationPart = consultationPart && FeeInNonPublicPart != 1;
  // Becomes false only when the clerk declines the consultation fee; the other fees are then left
  // out too. A consultation step that was skipped leaves it true, so the other fees are still
  // taken. Totals and closing block follow in either case.
  bool feesTaken = true;
  if (consultationPart) feesTaken = ComputeConsultation(mode, revisit, pc);
  std::string backup;
  if (feesTaken) {
    ComputeJudgementFees();
    ComputeSpecificGuidance();
    if (OralDispensing || InjectionDispensing || ExternalDispensing) ComputePrescriptionPart();
    if (((ComprehensiveFlag & 2) || (ComprehensiveFlag & 4) || (pc && TelephoneRevisits == 0)) && NursingHome == 0)
      ApplyComprehensiveFee(backup, revisit, pc);
  }

  // 11, 12.
  ComputeTotals();
  // Written after the fees, because it stores the flags they have set, and after the "#l" of the
  // totals.
  WriteClosingBlock();
  if (textFull_) {
    // The record text is full: nothing of this computation stays.
    StreamLength = ComputeBegin;
    Chart.recordText[StreamLength] = kEofByte;
    return -1;
  }

  // 13, 14. The record keeps the points a comprehensive fee covers; the
  // totals and the co-payment were taken without them.
  ShowComputedVisit();
  // The zeroing works in place, so the saved text fits back at the same offsets. The copy ends
  // where the backup ended, which leaves the "#l" and the closing block behind it untouched. The
  // window has already shown the zeroed amounts. In the other cases the record keeps the zeros.
  if (!backup.empty() && (ComprehensiveFlag == '4' || (pc && TelephoneRevisits == 0)))
    std::memcpy(Chart.recordText + visitStart, backup.data() + visitStart, backup.size() - visitStart);

  // 15.
  if (PublicExpenseMode == kClosingPublicPart) {
    VisitStored = 0;
    SameVisitCount = 0;
    // Marks the end of the public part. The length is not put back on success, so the entries of
    // the non-public part and its own computation go on behind this mark.
    if (!AppendText("#G")) {
      StreamLength = ComputeBegin;
      Chart.recordText[StreamLength] = kEofByte;
      return -1;
    }
    PublicExpenseMode = kNonPublicPart;
    // ComputeJudgementFees later subtracts this copy, so that the non-public part does not take
    // again what the public part took.
    for (int i = 0; i < kExamGroupEntries; ++i) ExamFlags[i + kExamGroupEntries] = ExamFlags[i];
    return 0;
  }
  WriteStatementFiles(visitStart);
  // Remembers where the computed tail ends before the length goes back. Unlike the failing paths,
  // no end byte is written at ComputeBegin, since it would overwrite the start of the tail that is
  // still to be stored.
  ComputeEnd = StreamLength;
  StreamLength = ComputeBegin;
  return 0;
}

// A slip's fee item is taken again with the reduced kinds: the items that
// followed it come back after it.
void DwWindowCl::RewriteSlipFee(int visitStart) {
  for (const visit_stream::StreamItem& item : ItemsBetween(Chart.recordText, visitStart, StreamLength)) {
    if (item.kind != 'B') continue;
    const int at = static_cast<int>(item.offset);
    std::string after(Chart.recordText + at + item.length, Chart.recordText + StreamLength);
    StreamLength = at;
    AddPrescriptionFee('B');
    (void)AppendText(after);
    ComputeBegin = StreamLength;
    return;
  }
}

// Returns false only when the clerk declines the fee. A failed append also returns true, because
// textFull_ makes the caller take everything back.
bool DwWindowCl::ComputeConsultation(int mode, bool revisit, bool pc) {
  const int visitStart = VisitStart();
  // What the slip fee of the visit carries is shown with the consultation.
  for (const visit_stream::StreamItem& item : ItemsBetween(Chart.recordText, visitStart, StreamLength)) {
    if (item.kind != 'B') continue;
    // Only the display list is filled here; no points are added. The first of the three codes
    // found ends the search.
    for (char code : item.codes) {
      if (code == '6') ListAutomatic(Formatted("長期投与処方管理加算 %d", FeePoints("JDTYK")));
      else if (code == '8') ListAutomatic(Formatted("一般名処方加算(2) %d", FeePoints("JDRG1")));
      else if (code == '9') ListAutomatic(Formatted("一般名処方加算(1) %d", FeePoints("JDRG2")));
      else continue;
      break;
    }
    break;
  }
  // Asks only if every item of the visit is among those counted in NoConsultationItems: with two
  // of two the question comes, and a third item of another sort suppresses it.
  if (NoConsultationItems != 0 && NoConsultationItems == CountItems(Chart.recordText, visitStart, StreamLength) &&
      !AskYesNo("今日の診察料はとりますか。"))
    return false;
  if (FeeInNonPublicPart && mode == 1) {
    ListAutomatic("公費での診察料なし");
    return true;
  }

  ConsultationVisit visit;
  visit.revisit = revisit;
  visit.visitLetter = VisitLetter;
  visit.pediatricComprehensive = pc;
  visit.nursingHome = NursingHome != 0;
  visit.telephoneRevisits = TelephoneRevisits;
  visit.ageClass = AgeClass;
  visit.dayType = DayType;
  visit.timeClass = TimeClass;
  visit.managementExcluded = ManagementExcluded;
  visit.adultAdditionsForInfant = FeeInNonPublicPart && mode == 0;
  visit.lateElderly = LateElderly;
  ConsultationFee fee = ComputeConsultationFee(this, visit);
  if (!AppendText(fee.item)) return true;
  for (const std::string& line : fee.listed) ListAutomatic(line);
  // Assigned and not added, as this is the one consultation fee. While the public part is open or
  // being closed the same points also go into its own totals, which are shown and printed
  // separately.
  Money.CategoryPoints[kCategoryConsultation] = fee.points;
  if (PublicExpenseMode == kPublicExpenseVisit || PublicExpenseMode == kClosingPublicPart)
    Money.PublicPart.categories[kCategoryConsultation] = fee.points;

  // Infant nutrition guidance at a first visit of a child under three.
  if (FirstVisit && AgeClass == 3 && !pc && FeePoints("JFI") != 0 && AskYesNo("乳幼児育児栄養指導料をとりますか？")) {
    const int points = FeePoints("JFI");
    ListAutomatic(Formatted("乳幼児育児栄養指導料 %d", points));
    char firstLine[ItemRecord::kGroupLineEnd + 1];
    // The width counts bytes, not characters. In Shift-JIS the ten-character name takes 20 bytes
    // and is followed by 13 blanks.
    std::snprintf(firstLine, sizeof firstLine, "%-33s", "乳幼児育児栄養指導料");
    int ordinal = GuidanceGroup("乳幼児育児栄養指導料", firstLine, points, points);
    if (ordinal > 0) (void)AppendText("#a" + std::to_string(ordinal) + ":" + std::to_string(points));
  }
  return true;
}

void DwWindowCl::ComputeJudgementFees() {
  int whole = 0, publicPart = 0;
  for (int i = 1; i < kExamGroupEntries; ++i) {
    whole |= ExamFlags[i];
    publicPart |= ExamFlags[i + kExamGroupEntries];
  }
  ExamFlags[0] = whole;
  ExamFlags[kExamGroupEntries] = publicPart;
  // In the non-public part only the bits its public part has not taken
  // count; the visit's own flags stay as they are, so that computing again
  // takes the same fees.
  int groups[kExamGroupEntries];
  for (int i = 0; i < kExamGroupEntries; ++i) groups[i] = ExamFlags[i];
  if (PublicExpenseMode == kNonPublicPart) {
    if (whole == publicPart || whole == 0) return;
    // Flags of 6 in the visit and 2 in the public part leave 4, so only bit 2, the blood judgment
    // fee, is still open for this group.
    for (int i = 0; i < kExamGroupEntries; ++i) groups[i] &= ~ExamFlags[i + kExamGroupEntries];
  }
  int bits = 0;
  for (int i = 1; i < kExamGroupEntries; ++i) bits |= groups[i];

  // The subtraction above works group by group, so a collection for a different group in the
  // non-public part would still show its bit. BloodTakenInPublicPart keeps the fee from being
  // taken twice in one visit.
  if ((bits & kBloodCollectionBit) && !(PublicExpenseMode == kNonPublicPart && Money.BloodTakenInPublicPart)) {
    ++BloodCollectionCount;
    const bool infant = AgeClass == 2 || AgeClass == 3;
    // Age classes 2 and 3 pay the infant addition within the same item: 30 for JB and 20 for JBB
    // would give "#i41:50".
    int points = FeePoints("JB") + (infant ? FeePoints("JBB") : 0);
    if (AppendText("#i41:" + std::to_string(points))) {
      ListAutomatic(std::string(infant ? "採血料乳幼児" : "採血料") + " " + std::to_string(points));
      if (PublicExpenseMode == kClosingPublicPart) Money.BloodTakenInPublicPart = true;
    }
  }
  for (int k = 1; k <= 7; ++k)
    if (bits & (1 << k)) {
      const JudgementFee& fee = kJudgementFees[k - 1];
      AddJudgementFee(fee.field, FeePoints(fee.code), fee.name);
    }

  if (!(bits & kRepeatedExaminationBit)) return;
  for (int h = 1; h < kExamGroupEntries; ++h) {
    if (!(groups[h] & kRepeatedExaminationBit)) continue;
    int summary = SummaryLineOf(Chart, FindPointer('i', h, Chart.pointers));
    if (summary < 0) return;
    char* line = Chart.recordLines[summary];
    std::string text(LineText(line));
    text.erase(text.find_last_not_of(' ') + 1);
    // The marker is added once: a line that already ends with it stays as it is when the visit is
    // computed again. The length test keeps a byte for the NUL.
    if ((text.empty() || text.back() != kMarkerRepeated) && text.size() + 1 < static_cast<size_t>(kRecordLineWidth)) {
      text.push_back(kMarkerRepeated);
      (void)sjis::CopyBounded(line, kRecordLineWidth, text);
    }
    if (Entries().CountGroupReferences('i', h, Chart.recordText) > 1) {
      // Only the group's 90-percent items are lowered.
      const RepeatPricing repeat = RepeatPricingOf(Chart, FindPointer('i', h, Chart.pointers), 0);
      // The item itself carries 0 points; the amount of the lowering appears only in the list, as
      // a negative number.
      if (AppendText("#i49:0")) ListAutomatic(Formatted("同一月内減額 %d", -static_cast<int>(repeat.lowering)));
    }
    return;
  }
}

void DwWindowCl::ComputeSpecificGuidance() {
  const char flag = FlagBox(kMonthlyFlagCount - 1);
  // The last flag counts how often this fee was taken in the month. '0' and '1' let it through and
  // '2' stops it, so it is taken twice at most.
  if ((flag != '0' && flag != '1') || TelephoneRevisits != 0 || !ChronicDiseaseAged || NursingHome != 0)
    return;
  const int points = FeePoints("JCI");
  // The constant's points stand in when the guidance table has no "(特)" record. The table's points
  // refresh an existing group, while a new one gets the constant's.
  int tablePoints = points;
  const ItemTable& guidance = TableOfKind('a');
  for (int i = 1; i < guidance.count; ++i) {
    const char* record = guidance.Record(i);
    if (record[0] == kEofByte) break;
    if (sjis::Contains(std::string_view(record, strnlen(record, kItemRecordWidth)), "(特)")) {
      tablePoints = TableNumberAt(record, ItemRecord::kPointsColumn);
      break;
    }
  }
  char firstLine[ItemRecord::kGroupLineEnd + 1];
  std::snprintf(firstLine, sizeof firstLine, "%-33s", "(特)");
  // The group is made or refreshed before the question, so it stays in the chart even when the
  // clerk answers no.
  int ordinal = GuidanceGroup("(特)", firstLine, points, tablePoints);
  if (ordinal < 0 || SelfInjectionGuidance) return;
  if (!AskYesNo("特定疾患指導料をとりますか？")) return;
  if (!AppendText("#a" + std::to_string(ordinal) + ":" + std::to_string(points))) return;
  SetFlagBox(kMonthlyFlagCount - 1, static_cast<char>(flag + 1));
  ListAutomatic(Formatted("特定疾患指導料 %d", points));
}

void DwWindowCl::ComputePrescriptionPart() {
  const int visitStart = VisitStart();
  bool inHouseFeeTaken = false;
  for (const visit_stream::StreamItem& item : ItemsBetween(Chart.recordText, visitStart, StreamLength))
    if (item.kind == 'b') inHouseFeeTaken = true;
  // The items of a closed public part are still in the text, so an in-house fee found there is not
  // taken again in the non-public part.
  if (!(PublicExpenseMode == kNonPublicPart && inHouseFeeTaken)) AddPrescriptionFee('b');
  // One "#w" item serves both kinds, even when both counts are above 1.
  if (OralDispensing > 1 || ExternalDispensing > 1) {
    if (OralDispensing > 1) OralDispensing = 2;
    if (ExternalDispensing > 1) ExternalDispensing = 2;
    (void)AppendText("#w:" + std::to_string(FeePoints("JMD") + FeePoints("JMY")));
  }
  char value[64];
  // Only the presence of the setting matters: if it exists, the remark is left out. On the 5th the
  // remark reads "注記5日緊急投薬".
  if (SlipIssued && !GetExtraSetting("kintou", value, sizeof value)) {
    char remark[64];
    std::snprintf(remark, sizeof remark, "注記%d日緊急投薬", VisitDate[2]);
    int ordinal = AddRemarkLine(this, Chart, StreamLength, remark, sizeof remark);
    if (ordinal > 0) (void)AppendText("#g" + std::to_string(ordinal));
  }
}

// The order matters: the fee is appended first, then the text is saved, then the covered amounts
// are set to zero. The saved text therefore contains the fee along with the full amounts.
void DwWindowCl::ApplyComprehensiveFee(std::string& backup, bool revisit, bool pc) {
  const int visitStart = VisitStart();
  const char* code = pc ? (revisit ? "JCKR" : "JCKF") : nullptr;
  if (!(ComprehensiveFlag & 4) && (HomeComprehensive & 1)) {
    // Home medical comprehensive management entered this month covers the
    // visit; without it the clinic's own code stands.
    bool homeManagement = false;
    // Searches from the start of the record text and not from the visit, since the management may
    // have been entered on an earlier day.
    for (const visit_stream::StreamItem& item : ItemsBetween(Chart.recordText, 0, StreamLength)) {
      int first = item.kind == 'h' ? FindPointer('h', item.Ordinal(), Chart.pointers) : -1;
      if (first >= 0 && sjis::Contains(LineText(Chart.recordLines[first]), "在宅時医学総合")) homeManagement = true;
    }
    // A null code appends no fee; the amounts covered by the management are still set to zero
    // below.
    code = homeManagement ? nullptr : "JSCR";
  }
  int feeOrdinal = -1;
  if (code) {
    const int points = FeePoints(code);
    const std::string name = FeeCodeName(code);
    if (!name.empty()) feeOrdinal = GuidanceGroup(name.c_str(), name, points, points);
    if (feeOrdinal > 0) (void)AppendText("#a" + std::to_string(feeOrdinal) + ":" + std::to_string(points));
  }
  backup.assign(Chart.recordText, static_cast<size_t>(StreamLength));

  // The kinds whose amounts the fee covers. The pediatric set goes before that of bit 4, and the
  // home set replaces either. With an empty set only the rules for 'a' items below can set
  // anything to zero.
  std::string kinds = pc ? "atoepscmvqixbBw" : (ComprehensiveFlag & 4) ? "ipscmvqbBw" : "";
  if (HomeComprehensive & 1) kinds = "pscbBw";
  auto firstLineHolds = [&](const ZeroedItem& item, const char* part) {
    int first = FindPointer(item.kind, item.ordinal, Chart.pointers);
    return first >= 0 && sjis::Contains(LineText(Chart.recordLines[first]), part);
  };
  ZeroItemAmounts(Chart.recordText, static_cast<size_t>(visitStart), static_cast<size_t>(StreamLength),
                  [&](const ZeroedItem& item) {
                    // The comprehensive fee is what the patient is charged.
                    if (item.kind == 'a' && item.ordinal == feeOrdinal) return false;
                    // The rules run in order and the first that returns decides. A home-care group
                    // that is not found reads as an empty line and so keeps its amount, like one
                    // with a blank class column.
                    if (pc && item.kind == 'h') {
                      int first = FindPointer('h', item.ordinal, Chart.pointers);
                      const char* line = first >= 0 ? Chart.recordLines[first] : "";
                      size_t length = strnlen(line, kRecordLineWidth);
                      if (length <= ItemRecord::kClassColumn || line[ItemRecord::kClassColumn] == ' ') return false;
                    }
                    if (pc && item.kind == 'a' && firstLineHolds(item, ".")) return false;
                    // Decides for "(特)" items whatever kinds holds, so this test has to stand
                    // before the general one at the end.
                    if (item.kind == 'a' && firstLineHolds(item, "(特)"))
                      return (ComprehensiveFlag & 2) != 0 || (HomeComprehensive & 1) != 0;
                    // 'a' is not in the set of bit 4, so guidance items are covered here, except
                    // those whose first line names "生活習慣".
                    if ((ComprehensiveFlag & 4) && item.kind == 'a' && !firstLineHolds(item, "生活習慣")) return true;
                    return kinds.find(item.kind) != std::string::npos;
                  });
}

// The co-payment, confirmed where the clerk is asked, is stored with the
// visit as its "#l".
void DwWindowCl::ComputeTotals() {
  // Taken after the covered amounts were set to zero, so they do not enter the charge. A
  // co-payment of 1500 yen is stored as "#l1500", and one of 0 writes no item.
  CopaymentVisit visit{Chart, VisitStart(), StreamLength, DateYmd{VisitDate[0], VisitDate[1], VisitDate[2]}};
  const int yen = ComputeVisitCopayment(this, Money, visit, PublicExpenseMode);
  if (yen != 0) (void)AppendText("#l" + std::to_string(yen));
}

void DwWindowCl::WriteClosingBlock() {
  std::string boxes[kMonthlyFlagCount];
  for (int i = 0; i < kMonthlyFlagCount; ++i) {
    char c = FlagBox(i);
    if (c != '\0') boxes[i].push_back(c);
  }
  char flags[kMonthlyFlagCount];
  // A box without a usable flag falls back to the one this computation started with.
  ClosingFlags(boxes, flagsAtStart_, flags);
  if (PastEditMode)
    for (int i = 0; i < kMonthlyFlagCount; ++i) PastEdit.flagDifferences[i] = flags[i] - PastEdit.oldFlags[i];
  // The flag array has no terminator, so its length is given. The computation of a non-public part
  // finds these flags again by the '?'.
  std::string block = "?" + std::string(flags, kMonthlyFlagCount);
  block.push_back(visit_stream::kEndMarker);
  (void)AppendText(block);
}

void DwWindowCl::ShowComputedVisit() {
  if (!ControlsBuilt) return;
  const bool nonPublic = PublicExpenseMode == kNonPublicPart;
  const PublicPartTotals& pub = Money.PublicPart;
  char text[128];
  if (nonPublic) std::snprintf(text, sizeof text, "%d点(公費%d点)", Money.Totals[kTotalPoints], pub.total);
  else std::snprintf(text, sizeof text, " %d 点", Money.Totals[kTotalPoints]);
  HeaderBoxes[10]->SetText(text);
  // The yen of both parts are added here: a public share of 500 and 1000 for this part show as
  // "1500円(公費500円)". The points above are shown as Money.Totals holds them.
  if (nonPublic)
    std::snprintf(text, sizeof text, "%d円(公費%d円)", pub.share + Money.Totals[kCopaymentRounded], pub.share);
  else
    std::snprintf(text, sizeof text, " %d 円", Money.Totals[kCopaymentRounded]);
  HeaderBoxes[11]->SetText(text);
  ShowRecordText(*HtEdit, RecordTextView(Chart.recordText, StreamLength));

  // In the order of the labels over the boxes. The tenth box is not in the table because it shows
  // two categories added together.
  static constexpr VisitCategory kBoxes[kCategoryBoxCount - 1] = {
      kCategoryConsultation, kCategoryManagement, kCategoryHomeCare, kCategoryMedication, kCategoryInjection,
      kCategoryTreatment,    kCategorySurgery,    kCategoryExamination, kCategoryImaging};
  auto show = [&](TEdit* box, int value, int publicValue) {
    if (nonPublic) std::snprintf(text, sizeof text, "%d(%d)", value, publicValue);
    else std::snprintf(text, sizeof text, "%d", value);
    box->SetText(text);
  };
  for (int i = 0; i < kCategoryBoxCount - 1; ++i)
    show(CategoryBoxes[i], Money.CategoryPoints[kBoxes[i]], pub.categories[kBoxes[i]]);
  show(CategoryBoxes[kCategoryBoxCount - 1],
       Money.CategoryPoints[kCategoryOther] + Money.CategoryPoints[kCategoryPathology],
       pub.categories[kCategoryOther] + pub.categories[kCategoryPathology]);
}

void DwWindowCl::WriteStatementFiles(int visitStart) {
  // One mapping serves the visit and its public part, so both files' columns get their categories
  // in the same way.
  auto values = [](const int* c, int total, int copayment) {
    StatementValues v;
    v.points[kConsultation] = c[kCategoryConsultation];
    v.points[kManagement] = c[kCategoryManagement];
    v.points[kHomeCare] = c[kCategoryHomeCare];
    v.points[kMedication] = c[kCategoryMedication];
    v.points[kInjection] = c[kCategoryInjection];
    v.points[kTreatment] = c[kCategoryTreatment];
    v.points[kSurgery] = c[kCategorySurgery];
    v.points[kExamination] = c[kCategoryExamination];
    v.points[kPathology] = c[kCategoryPathology];
    v.points[kImaging] = c[kCategoryImaging];
    v.points[kOther] = c[kCategoryOther];
    v.total = total;
    v.copayment = copayment;
    return v;
  };
  // A visit closed in two parts costs what both parts cost, as the window
  // shows it.
  int copayment = Money.Totals[kCopaymentRounded];
  // The share is added to the local value only; Money stays unchanged, so the amount shown in the
  // window is not counted twice.
  if (PublicExpenseMode == kNonPublicPart) copayment += Money.PublicPart.share;
  StatementValues visit = values(Money.CategoryPoints, Money.Totals[kTotalPoints], copayment);
  const PublicPartTotals& pub = Money.PublicPart;
  StatementValues publicPart = values(pub.categories, pub.total, pub.share);
  (void)WriteStatementSummary(this, Chart, VisitDate[0], VisitDate[1], VisitDate[2], visit,
                              PublicExpenseMode != kNoPublicExpense ? &publicPart : nullptr);
  (void)WriteStatementChart(this, Chart, visitStart);
}
