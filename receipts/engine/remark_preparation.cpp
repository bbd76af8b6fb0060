// The remark lines the preparation pass writes itself: the additions of the
// first visits and revisits with their counts, the prescription-fee and slip
// blocks and the judgement fees of the examinations. Each goes through the
// one remark writer, so a full table drops lines instead of overrunning it.
#include "receipts/engine/receipt_engine.h"

#include "core/fee_lookup.h"
#include "core/text_convert.h"
#include "receipts/engine/remark_writer.h"
#include "record/month_parts.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The flags with which the month's first visit cut at "#G" closed its
// public part: the closing block right before the 0x04 of the cut. Null
// when the month has no cut, or no closing block stands before it.
const char* FlagsBeforeFirstCut(const char* text) {
  const MonthParts month = ReadMonthParts(text, 0, kRecordTextSize);
  for (const PartSpan& span : month.spans) {
    if (span.side != PartSide::kAfterCut) continue;
    const int block = span.begin - 1 - 8;
    return block > span.visit && text[block] == '?' ? text + block + 1 : nullptr;
  }
  return nullptr;
}

bool LineBegins(const Remarks& r, int line, const char* code) {
  return line >= 0 && line < kRemarkLineCount && std::strncmp(r.Lines[line], code, 2) == 0;
}

// One addition with its count: with the section code when the line before
// (or two before) does not already open the section's group, else with
// three blanks in its place.
void WriteAddition(RemarkWriter& w, Remarks& r, const char* code, const char* name, int count, int lookBack) {
  if (count == 0) return;
  char text[96];
  const bool continues = LineBegins(r, w.Current() - lookBack, code);
  std::snprintf(text, sizeof text, "%s %s %d 回", continues ? "  " : code, name, count);
  w.Put(0, text);
  (void)w.Next();
}

}  // namespace

void ReceiptEngine::WriteFirstVisitRemarks() {
  ReceiptState& s = state_;
  RemarkWriter w(s.RemarkText, s.Problems);
  const MonthCounters& c = s.Counters;
  const int* digits = c.FirstVisitDigitCount;
  const int* letters = c.FirstVisitLetterCount;
  Remarks& r = s.RemarkText;
  WriteAddition(w, r, "11", "(特夜)", digits[7], 1);
  WriteAddition(w, r, "11", "(特休)", digits[8], 1);
  WriteAddition(w, r, "11", "(特深)", digits[9], 1);
  WriteAddition(w, r, "11", "感染症対策実施加算初診", letters[kFirstLetterI], 1);
  // The infant addition's continuation names the first visit; its head does
  // not (the two texts as the payers know them).
  if (letters[kFirstLetterN] != 0) {
    char text[96];
    const bool continues = LineBegins(r, w.Current() - 2, "11");
    std::snprintf(text, sizeof text, continues ? "   乳幼児感染予防加算初診 %d 回" : "11 乳幼児感染予防加算 %d 回",
                  letters[kFirstLetterN]);
    w.Put(0, text);
    (void)w.Next();
  }
  WriteAddition(w, r, "11", "夜間早朝加算", digits[6], 1);
  WriteAddition(w, r, "11", "外来感染対策向上加算初診", letters[kFirstLetterG], 1);
  WriteAddition(w, r, "11", "発熱患者等対応加算初診", letters[kFirstLetterH], 1);
}

void ReceiptEngine::WriteRevisitRemarks() {
  ReceiptState& s = state_;
  RemarkWriter w(s.RemarkText, s.Problems);
  const MonthCounters& c = s.Counters;
  Remarks& r = s.RemarkText;
  if (c.RevisitDigitCount[8] != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "12 電話再診 %d 回", c.RevisitDigitCount[8]);
    w.Put(0, text);
    (void)w.Next();
  }
  WriteAddition(w, r, "12", "(特夜)", c.RevisitDigit6Count[2], 1);
  WriteAddition(w, r, "12", "(特休)", c.RevisitDigit6Count[3], 1);
  WriteAddition(w, r, "12", "(特深)", c.RevisitDigit6Count[4], 1);
  WriteAddition(w, r, "12", "夜間早朝加算", c.RevisitDigitCount[9], 1);
  WriteAddition(w, r, "12", "乳幼児感染予防加算", c.RevisitLetterCount[kRevisitN], 1);
  WriteAddition(w, r, "12", "地域医療貢献加算", c.RevisitLetterCount[kRevisitK], 1);
  WriteAddition(w, r, "12", "明細書発行体制等加算", c.RevisitLetterCount[kRevisitJ], 1);
  WriteAddition(w, r, "12", "感染症対策実施加算", c.RevisitLetterCount[kRevisitI], 2);
  WriteAddition(w, r, "12", "外来感染対策向上加算再診", c.RevisitLetterCount[kRevisitG], 2);
  WriteAddition(w, r, "12", "発熱患者等対応加算再診", c.RevisitLetterCount[kRevisitH], 2);
}

void ReceiptEngine::WritePrescriptionFeeRemarks() {
  ReceiptState& s = state_;
  RemarkWriter w(s.RemarkText, s.Problems);
  const int* b = s.Counters.PrescriptionFeeDigits;
  char text[96];
  // Each line is followed by an empty one; a line that continues the group
  // opened by the first takes that empty line's place.
  bool opened = false;
  auto write = [&](const char* head, const char* rest, const char* code) {
    if (opened) --s.RemarkText.Count;  // back onto the empty line
    std::snprintf(text, sizeof text, "%s%s %d 点", opened ? "   " : head, rest, FeePoints(code, s.ElderlyRates));
    w.Put(0, text);
    (void)w.Next();
    (void)w.Next();
  };
  if (b[6] != 0 || (b[2] != 0 && b[7] != 0)) {
    write("25 ", "特定疾患処方管理加算2(処方料)", "JDTYK");
    opened = true;
  }
  if (b[8] != 0) write("25 ", "外来後発医薬品使用体制加算1 ", "JDG1");
  if (b[9] != 0) write("25 ", "外来後発医薬品使用体制加算2 ", "JDG2");
}

void ReceiptEngine::WriteSlipRemarks() {
  ReceiptState& s = state_;
  RemarkWriter w(s.RemarkText, s.Problems);
  const int* slip = s.Counters.SlipFeeDigits;
  auto points = [&](const char* code) { return FeePoints(code, s.ElderlyRates); };
  char text[96];
  std::string head = "80 処方箋 ";
  if (slip[0] != 0) {
    std::snprintf(text, sizeof text, "%d x %d  ", points("JDR"), slip[0]);
    head += text;
  }
  if (slip[3] != 0) {
    std::snprintf(text, sizeof text, "処方箋料多剤 %d x %d  ", points("JDRP"), slip[3]);
    head += text;
  }
  w.Put(0, head);
  auto further = [&](const char* format, const char* code, int count) {
    std::snprintf(text, sizeof text, format, points(code), count);
    if (!w.Next()) return;
    w.Put(kRemarkTextColumn, text);
  };
  if (slip[1] != 0) further("処方箋料乳幼児加算 %d x %d  ", "JDRI", slip[1]);
  if (slip[6] != 0 || (slip[2] != 0 && slip[7] != 0)) further("特定疾患処方管理加算2(処方箋料) %d x %d  ", "JDTYS", 1);
  if (slip[8] != 0) further("一般名処方加算(2) %d x %d  ", "JDRG1", slip[8]);
  if (slip[9] != 0) further("一般名処方加算(1) %d x %d  ", "JDRG2", slip[9]);
  (void)w.Next();
  (void)w.Next();
}

int ReceiptEngine::FormatJudgementFees(std::string& text) {
  ReceiptState& s = state_;
  static const char* const kNames[7] = {"尿 ", "血 ", "生1 ", "生2 ", "免 ", "微 ", "病理 "};
  // After the public-expense part: a fee its flags do not hold was taken
  // after it.
  const char* publicFlags = s.PublicPart < 0 ? FlagsBeforeFirstCut(s.Chart.recordText) : nullptr;
  text = "(判) ";
  int sum = 0;
  for (int i = 0; i < 7; ++i) {
    if (s.MonthFlags[i] == '0' && s.LastVisitFlags[i] == '0') continue;
    text += kNames[i];
    const int points = JudgementFeePoints(i, s.ElderlyRates);
    sum += points > 0 ? points : 0;
    if (publicFlags && publicFlags[i] == '0') s.PublicMarks[1][kMarkJudgment + i] = 1;
  }
  if (sum == 0) {
    text.clear();
    return 0;
  }
  text += "  " + std::to_string(sum) + " 点";
  return sum;
}

void ReceiptEngine::WriteJudgementRemarks() {
  ReceiptState& s = state_;
  RemarkWriter w(s.RemarkText, s.Problems);
  std::string text;
  s.Sections[SectionKind::Examination][kSectionTotals].Points += FormatJudgementFees(text);
  w.Put(0, "   " + text);
  (void)w.Next();
  (void)w.Next();
}
