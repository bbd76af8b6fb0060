// The drug sections (oral "p", as-needed "s", external "c"), the
// prescription fee and the prescription-slip fee.
//
// The drug lines are read back from the remark lines the receipt engine
// wrote for the section while it built the receipt in claim mode: each
// group's points a day and its days there are the receipt's own, so the
// claim cannot price a drug otherwise than the printed receipt did. The
// fee lines come from the month counters and day rows of the month tally.
#include "core/chart_buffers.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "eclaim/claim_sections.h"
#include "eclaim/claim_writer.h"
#include "eclaim/section_drugs_comments.h"
#include "eclaim/section_fee.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_state.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr long kReductionCode = 630010002;
constexpr long kDispensingCode = 120000710;

// Whether the fee table holds a code (or its late-elderly line) at all: a
// fee the clinic does not keep is no fee, not a missing one.
// A record's name is its text up to its first blank or its end.
bool NameIs(const char* record, std::string_view name) {
  if (name.size() > static_cast<size_t>(kItemRecordWidth) || std::memcmp(record, name.data(), name.size()) != 0)
    return false;
  return name.size() == static_cast<size_t>(kItemRecordWidth) || record[name.size()] == ' ' ||
         record[name.size()] == '\0';
}

bool HasFeeCode(const char* code) {
  const ItemTable& u = TableOfKind('u');
  const std::string x = std::string(code) + "X";
  // A name holds no blank and no NUL; the records whose first byte differs
  // are passed over without a measure (it runs once a patient over the
  // whole fee table).
  if (x.find_first_of(std::string_view(" \0", 2)) != std::string::npos) return false;
  const std::string_view plain(x.data(), x.size() - 1);
  for (int i = 1; i < u.count; ++i) {
    const char* record = u.Record(i);
    if (record[0] != x[0] && !(plain.empty() && (record[0] == ' ' || record[0] == '\0'))) continue;
    // Most fee codes share "J": the second byte sorts those out too (a
    // record of either name has it, the code being two bytes or more).
    if (plain.size() >= 2 && record[1] != plain[1]) continue;
    if (NameIs(record, plain) || NameIs(record, x)) return true;
  }
  return false;
}

// sjis::Contains, with the search for the raw bytes first: a line that does
// not hold them anywhere holds them at no character boundary either, and
// that is nearly every line, so the walk by characters is left for the few
// that do.
bool HoldsText(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos && sjis::Contains(text, part);
}

int SumDays(const int* days) {
  int sum = 0;
  for (int d = 0; d < kDaySlots; ++d) sum += days[d];
  return sum;
}

// The record text as the drug writers read it: in a visit whose
// prescription went to an outside pharmacy ("#B"), the drug letters before
// the slip become "0", so neither the drugs nor their dispensing marks are
// claimed, just as the month tally leaves them out of the receipt. Text
// characters of two bytes are stepped over whole, so a second byte that
// happens to equal a letter is left alone.
void WithoutOutsideDrugs(const char* record, std::vector<char>& text) {
  text.assign(record, record + kRecordTextSize);
  const int end = RecordTextEnd(record);
  // The visits' marks and the slip's "#" are found as memchr finds a byte;
  // the letters changed are neither, so the search reads the copy alike.
  const char* const at = text.data();
  auto find = [&](char c, int from, int to) {
    const void* hit = from < to ? std::memchr(at + from, c, static_cast<size_t>(to - from)) : nullptr;
    return hit ? static_cast<int>(static_cast<const char*>(hit) - at) : -1;
  };
  for (int visit = find('!', 0, end); visit >= 0;) {
    int next = find('!', visit + 1, end);
    if (next < 0) next = end;
    int slip = -1;
    for (int i = find('#', visit + 1, next - 1); i >= 0; i = find('#', i + 1, next - 1))
      if (text[i + 1] == 'B') {
        slip = i;
        break;
      }
    for (int i = visit + 1; i < slip; ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (sjis::IsLeadByte(c)) {
        ++i;
        continue;
      }
      if (c == 'p' || c == 's' || c == 'c') text[i] = '0';
    }
    visit = next < end ? next : -1;
  }
}

int SectionOfDrugKind(char kind) {
  switch (kind) {
    case 'p': return 21;
    case 's': return 22;
    case 'c': return 23;
    default: return 0;
  }
}

// The section number at characters 0 and 1 of a remark line; 0 for blanks.
int LeadingNumber(const char* line) {
  int n = 0;
  for (int i = 0; i < 2 && line[i] != '\0'; ++i)
    if (line[i] >= '0' && line[i] <= '9') n = n * 10 + (line[i] - '0');
  return n;
}

// One remark line of a drug section as the claim reads it back.
struct DrugRemark {
  enum Kind { kEnd, kDrug, kComment, kTimesOnly, kReduction } kind = kEnd;
  int entry = 0;        // the section entry at character 2 (plus 100 after a public-expense part); 0 none
  std::string text;     // from character 3, without the group's totals
  bool hasTotals = false;
  long points = 0;      // the group's points a time
  long times = 0;
  bool open = false;    // a comment wrapped onto the lines after it
};

// Splits " P x T" off the end of a line's text.
bool TakeTotals(std::string& text, long& points, long& times) {
  const size_t x = text.rfind(" x ");
  if (x == std::string::npos) return false;
  size_t e = x;
  while (e > 0 && text[e - 1] == ' ') --e;
  size_t b = e;
  while (b > 0 && text[b - 1] >= '0' && text[b - 1] <= '9') --b;
  if (b == e) return false;
  points = std::atol(text.c_str() + b);
  times = std::atol(text.c_str() + x + 3);
  text.resize(b);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return true;
}

DrugRemark ReadRemark(const char* line) {
  DrugRemark r;
  const size_t length = strnlen(line, kRemarkLineWidth - 1);
  if (length > 2 && line[2] != ' ') r.entry = static_cast<unsigned char>(line[2]);
  if (length <= static_cast<size_t>(kRemarkTextColumn) || line[kRemarkTextColumn] == ' ') return r;
  r.text.assign(line + kRemarkTextColumn, length - kRemarkTextColumn);
  while (!r.text.empty() && r.text.back() == ' ') r.text.pop_back();
  if (HoldsText(r.text, "減点")) {
    r.kind = DrugRemark::kReduction;
    return r;
  }
  r.hasTotals = TakeTotals(r.text, r.points, r.times);
  if (!r.text.empty() && (r.text[0] == '(' || r.text[0] == '*')) {
    // A group's comment: "(text)" after the group, "*text" inside a
    // reduced group.
    r.kind = DrugRemark::kComment;
    r.open = r.text[0] == '(' && r.text.back() != ')';
    r.text.erase(0, 1);
    if (!r.open && !r.text.empty() && r.text.back() == ')') r.text.pop_back();
  } else if (r.text.empty() || r.text.compare(0, 2, "..") == 0) {
    // The group's totals put on a line of their own for want of room.
    r.kind = DrugRemark::kTimesOnly;
  } else {
    r.kind = DrugRemark::kDrug;
  }
  return r;
}

// The number after the name: the quantity in thousandths of its unit.
long Quantity(const std::string& text) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return 0;
  size_t at = text.find_first_not_of(' ', blank);
  if (at == std::string::npos) return 0;
  long whole = 0, fraction = 0;
  int places = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (whole < 100000000) whole = whole * 10 + (text[at] - '0');
    ++at;
  }
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
      if (places < 3) fraction = fraction * 10 + (text[at] - '0'), ++places;
  }
  while (places < 3) fraction *= 10, ++places;
  return whole * 1000 + fraction;
}

class DrugSectionWriter {
public:
  DrugSectionWriter(ClaimWriter& w, char kind, int section, char base)
      : w_(w), s_(w.State()), kind_(kind), section_(section), base_(base) {}

  // The remark lines [from, to): plain groups, or the groups of the
  // multi-drug reduction. -1 at a drug missing from the table.
  int WriteLines(int from, int to, bool reduced) {
    std::vector<DrugRemark> group;
    bool commentOpen = false;
    for (int i = from; i < to; ++i) {
      DrugRemark r = ReadRemark(s_.RemarkText.Lines[i]);
      if (commentOpen && r.kind != DrugRemark::kEnd) {
        // The rest of a long comment, wrapped at a blank.
        std::string rest(s_.RemarkText.Lines[i] + kRemarkTextColumn);
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
        commentOpen = rest.empty() || rest.back() != ')';
        if (!commentOpen) rest.pop_back();
        kept_.back() += " " + rest;
        continue;
      }
      commentOpen = false;
      if (r.kind == DrugRemark::kReduction) {
        if (WriteReduction(r.text) != 0) return -1;
        continue;
      }
      if (r.kind == DrugRemark::kEnd) {
        if (!group.empty() && WriteGroup(group, reduced) != 0) return -1;
        group.clear();
        // A plain group's comments are claimed with it; a reduced group's
        // wait for the section's end.
        if (!reduced) WriteKeptComments();
        continue;
      }
      if (r.kind == DrugRemark::kComment) {
        kept_.push_back(r.text);
        commentOpen = r.open;
      }
      if (r.kind != DrugRemark::kComment || !group.empty() || r.hasTotals) group.push_back(r);
      if (r.hasTotals) {
        if (WriteGroup(group, reduced) != 0) return -1;
        group.clear();
      }
    }
    if (!group.empty() && WriteGroup(group, reduced) != 0) return -1;
    if (!reduced) WriteKeptComments();
    // A reduction without its closing line still claims its groups.
    if (reduced && reducedSum_ != 0) {
      w_.jsum += reducedSum_;
      reducedSum_ = 0;
    }
    return 0;
  }

  // The dispensing fee of the section; m is the number of dispensing
  // marks of its drugs.
  void WriteDispensing(int m) {
    const DayTables& days = s_.Days;
    if (kind_ == 's') {
      // The as-needed drugs' dispensing line was written with their first
      // drug when the oral drugs had none.
      if (sDispensingCount_ > 0) w_.jsum += static_cast<long>(s_.DispensingPoints) * sDispensingCount_;
      return;
    }
    if (m == 0) return;
    const char* code = kind_ == 'c' ? "JDC" : "JDP";
    if (kind_ == 'p') {
      if (WriteDispensingLines(21, code, SumDays(days.DispensingDays), days.DispensingDays))
        w_.DispensingLineWritten = 1;
    } else {
      (void)WriteDispensingLines(23, code, m, days.TopicalDispensingDays);
    }
  }

  void WriteKeptComments() {
    if (kept_.empty()) return;
    WriteDrugComments(w_, kept_, kMaxDrugComments);
    kept_.clear();
  }

private:
  int WriteGroup(const std::vector<DrugRemark>& group, bool reduced) {
    const DrugRemark* totals = nullptr;
    int entry = 0;
    size_t lastDrug = group.size();
    for (size_t i = 0; i < group.size(); ++i) {
      if (group[i].hasTotals) totals = &group[i];
      if (entry == 0 && group[i].entry != 0) entry = group[i].entry;
      if (group[i].kind == DrugRemark::kDrug) lastDrug = i;
    }
    if (lastDrug == group.size()) return 0;  // comments only
    if (!totals) {
      // The engine ends every group with its totals: a group without them
      // cannot be claimed, and the run must not pass for complete.
      w_.WriteMissingNote(group.front().text + " の点数");
      return 0;
    }
    // The group's uses outside the month's public-expense part are divided
    // off by their days as its lines are written.
    w_.BurdenClass = base_;
    const LineDays days = w_.GroupLineDays(kind_, entry);
    const ItemTable& table = TableOfKind(kind_);
    bool first = true;
    for (size_t i = 0; i <= lastDrug; ++i) {
      const DrugRemark& r = group[i];
      if (r.kind != DrugRemark::kDrug) continue;
      const std::string name = r.text.substr(0, r.text.find(' '));
      const int found = FindTableItem(name.c_str(), table, s_.ElderlyRates, 1);
      if (found < 0) {
        w_.WriteMissingNote(name);
        return -1;
      }
      LastClaimCode = std::atoi(table.ClaimCode(found));
      if (first && kind_ == 's' && !reduced && !w_.DispensingLineWritten) WriteAsNeededDispensing();
      DetailLine line;
      line.tag = "IY";
      line.section = section_;
      line.claimCode = LastClaimCode;
      line.quantity = Quantity(r.text);
      line.points = i == lastDrug ? totals->points : 0;
      line.count = static_cast<int>(totals->times);
      line.mergeMode = first ? kMergeNone : kMergeGroupEnd;
      CarryDays(line, days);
      w_.AppendDetail(line);
      first = false;
    }
    const long sum = totals->points * totals->times;
    if (reduced) reducedSum_ += sum;
    else w_.jsum += sum;
    return 0;
  }

  // The reduction of many oral drugs: "減点 -r 点".
  int WriteReduction(const std::string& text) {
    const size_t minus = text.find('-');
    const long r = minus == std::string::npos ? 0 : std::atol(text.c_str() + minus + 1);
    w_.BurdenClass = base_;
    const int* days = nullptr;
    if (kind_ == 'c') days = s_.Days.TopicalDispensingDays;
    else if (kind_ == 'p' || !w_.DispensingLineWritten) days = s_.Days.DispensingDays;
    DetailLine line;
    line.section = section_;
    line.claimCode = kReductionCode;
    line.points = r;
    line.count = 1;
    CarryDays(line, w_.RowDays(days));
    if (r > 0) w_.AppendDetail(line);
    w_.jsum += reducedSum_ - r;
    reducedSum_ = 0;
    return 0;
  }

  void WriteAsNeededDispensing() {
    const int count = SumDays(s_.Days.DispensingDays);
    const char group = w_.BurdenClass;
    if (!WriteDispensingLines(21, nullptr, count, s_.Days.DispensingDays)) return;
    w_.BurdenClass = group;
    w_.DispensingLineWritten = 1;
    sDispensingCount_ = count;
  }

  // The dispensing fee of count dispensings on the days of all (a fee code,
  // or the as-needed drugs' line of the month's dispensing points): one
  // line, or, on a receipt with a separate public-expense part, a line of
  // the days that part counted under the payer's class and one of the
  // others under the class after it, as the printed receipt divides them.
  // Adds to the patient's sum what it writes, but for the as-needed line,
  // which its section adds. True when a line was written.
  bool WriteDispensingLines(int section, const char* code, int count, const int* all) {
    if (count <= 0) return false;
    SectionFee fee;
    if (code) {
      fee = LookUpSectionFee(w_, code);
      if (!fee.found) return false;
    } else {
      fee.found = true;
      fee.code = kDispensingCode;
      fee.points = s_.DispensingPoints;
    }
    // The part's class: the writer divides off the days outside the month's
    // public-expense part, as the printed receipt divides them.
    w_.BurdenClass = w_.PartClass;
    if (!AppendFee(w_, section, fee, fee.points, count, code ? kMergeSameSection : kMergeNone, all)) return false;
    w_.AppendHeldOutside();
    if (code) w_.jsum += fee.points * count;
    return true;
  }

  ClaimWriter& w_;
  const ReceiptState& s_;
  const char kind_;
  const int section_;
  const char base_;
  long reducedSum_ = 0;
  int sDispensingCount_ = 0;
  std::vector<std::string> kept_;
};

}  // namespace

int WriteDrugSection(ClaimWriter& w, char kind) {
  const int section = SectionOfDrugKind(kind);
  SectionKind sectionKind;
  if (section == 0 || !SectionOfLetter(kind, sectionKind)) return 0;
  const char entry = w.BurdenClass;
  w.ClaimLineTable.clear();
  const ReceiptState& s = w.State();
  const SectionList& list = s.Sections[sectionKind];
  bool any = false;
  for (int i = 0; i <= kLastGroupEntry; ++i) any = any || list[i].Times != 0;
  if (!any) return 0;

  // The same copy serves the three drug kinds of the patient.
  const char* text = w.CopyOfRecordText(WithoutOutsideDrugs);
  std::vector<CollectedItem> items;
  const int m = w.CollectItems(kind, items, text);
  // Every group takes the part's class: the days of its uses outside the
  // month's public-expense part go to lines of their own as it is written.
  const char base = w.PartClass;

  // The section's remark lines: from its first line to the first line of
  // another section.
  const Remarks& remarks = s.RemarkText;
  const int last = remarks.Count < kRemarkLineCount ? remarks.Count + 1 : kRemarkLineCount;
  int from = -1;
  for (int i = 0; i < last && from < 0; ++i)
    if (LeadingNumber(remarks.Lines[i]) == section) from = i;
  if (from < 0) return 0;
  int to = from + 1;
  while (to < last && (LeadingNumber(remarks.Lines[to]) == 0 || LeadingNumber(remarks.Lines[to]) == section)) ++to;
  int reduction = -1;
  for (int i = from; i < to; ++i)
    if (HoldsText(remarks.Lines[i], "（減）")) reduction = i;

  DrugSectionWriter writer(w, kind, section, base);
  // The groups before the reduction are claimed as they stand; those after
  // it carry the reduction.
  int result = writer.WriteLines(from, reduction < 0 ? to : reduction, false);
  if (result == 0 && reduction >= 0) result = writer.WriteLines(reduction + 1, to, true);
  if (result != 0) return w.DropSection(entry);
  writer.WriteDispensing(m);
  if (kind != 'c') writer.WriteKeptComments();
  return w.EndSection(entry);
}

int WritePrescriptionFeeSection(ClaimWriter& w) {
  const char entry = w.BurdenClass;
  w.ClaimLineTable.clear();
  const ReceiptState& s = w.State();
  const char* text = s.Chart.recordText;
  const int end = RecordTextEnd(text);
  // The fees' lines take the part's class; their days outside the month's
  // public-expense part are written apart under the class outside it.
  bool any = false;
  for (int i = 0; i + 1 < end && !any; ++i) any = text[i] == '#' && text[i + 1] == 'b';
  if (!any) return 0;

  const int* b = s.Counters.PrescriptionFeeDigits;
  const DayTables& days = s.Days;
  const int* plain = days.PrescriptionDays[kPrescriptionPlainRow];
  auto line = [&](int section, const char* code, int count, int mode, const int* row) {
    if (count <= 0) return;
    const SectionFee fee = LookUpSectionFee(w, code);
    if (AppendFee(w, section, fee, fee.points, count, mode, row)) w.jsum += fee.points * count;
  };
  line(25, "JD", b[0], kMergeNone, plain);
  line(25, "JDPP", b[3], kMergeNone, days.PrescriptionDays[3]);
  if (b[1] > 0) {
    // The infant addition joins the prescription fee it was given with (the
    // last fee line) when it came with every one of them; otherwise it
    // stands on its own line, so no fee loses its points to it.
    const SectionFee jdi = LookUpSectionFee(w, "JDI");
    const int withCount = b[3] > 0 ? b[3] : b[0];
    if (jdi.found && withCount == b[1]) {
      const SectionFee fee = LookUpSectionFee(w, b[3] > 0 ? "JDPP" : "JD");
      if (fee.found && AppendFee(w, 25, jdi, fee.points + jdi.points, b[1], kMergeGroupEnd, plain))
        w.jsum += jdi.points * b[1];
    } else if (AppendFee(w, 25, jdi, jdi.points, b[1], kMergeNone, plain)) {
      w.jsum += jdi.points * b[1];
    }
  }
  if (b[6] != 0 || (b[2] != 0 && b[7] != 0)) line(25, "JDTYK", 1, kMergeNone, days.PrescriptionDays[6]);
  line(25, "JDG1", b[8], kMergeNone, days.PrescriptionDays[kPrescriptionRow89]);
  line(25, "JDG2", b[9], kMergeNone, days.PrescriptionDays[kPrescriptionRow89]);
  // The narcotics' additions, once for every narcotic item the receipt
  // counted.
  const int narcotics = s.Counters.NarcoticCount;
  line(26, "JMD", narcotics, kMergeNone, days.NarcoticDays);
  line(26, "JMY", narcotics, kMergeSameSection, days.NarcoticDays);
  if (HasFeeCode("JDT")) {
    const SectionFee jdt = LookUpSectionFee(w, "JDT");
    if (jdt.points != 0 && AppendFee(w, 27, jdt, jdt.points, 1, kMergeNone, plain)) w.jsum += jdt.points;
  }
  return w.EndSection(entry);
}

int WriteSlipFeeSection(ClaimWriter& w) {
  const char entry = w.BurdenClass;
  w.ClaimLineTable.clear();
  const ReceiptState& s = w.State();
  const char* text = s.Chart.recordText;
  const int end = RecordTextEnd(text);
  int slip = -1;
  for (int i = 0; i + 1 < end && slip < 0; ++i)
    if (text[i] == '#' && text[i + 1] == 'B') slip = i;
  if (slip < 0) return 0;

  const int* digits = s.Counters.SlipFeeDigits;
  const auto& rows = s.Days.SlipDays;
  auto line = [&](const char* code, int count, const int* row) {
    if (count <= 0) return;
    const SectionFee fee = LookUpSectionFee(w, code);
    if (AppendFee(w, 80, fee, fee.points, count, kMergeNone, row)) w.jsum += fee.points * count;
  };
  line("JDR", digits[0], rows[0]);
  line("JDRP", digits[3], rows[3]);
  line("JDRI", digits[1], rows[1]);
  line("JDRG1", digits[8], rows[8]);
  line("JDRG2", digits[9], rows[9]);
  if (digits[6] != 0 || digits[7] != 0) line("JDTYS", 1, rows[6]);
  return w.EndSection(entry);
}
