// The drugs and materials used for an act, stored as a group of their own
// and named inside the act's item: drug lines (IY), material lines (TO) and,
// for oxygen, a pair of fixed TO lines. The group's recorded points are
// split between its drugs and its materials; a split that does not add up
// is told to the user, and the claim keeps the recorded points.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/text_convert.h"
#include "eclaim/claim_group_steps.h"
#include "eclaim/claim_writer.h"
#include "eclaim/section_fee.h"
#include "eclaim/section_procedures_text.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_state.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace procedure_text;

namespace {

constexpr long kOxygenFactor = 770020070;
constexpr int kMaxComments = 6;

bool IsMaterialType(char type) { return type == 's' || (type >= '0' && type <= '9'); }

std::string Hundredths(long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", value / 100, value % 100);
  return text;
}

// The group's lines: from its first record line up to its summary line.
struct GroupLines {
  int first = -1;
  int summary = -1;
};

GroupLines FindGroup(const ReceiptState& s, char kind, int ordinal) {
  GroupLines g;
  g.first = FindPointer(kind, ordinal, s.Chart.pointers);
  if (g.first < 0) return g;
  for (int i = g.first; i < kRecordLineCount; ++i)
    if (s.Chart.recordLines[i][0] == ' ' || s.Chart.recordLines[i][0] == '\0') {
      g.summary = i;
      break;
    }
  if (g.summary < 0) g.first = -1;
  return g;
}

std::string NameOf(const char* line) {
  const std::string text = Trimmed(line, kRecordLineWidth);
  return text.substr(0, text.find(' '));
}

// The record of an item of the group, with the look-up's message and the
// note in the claim file when it is missing.
int LookUp(ClaimWriter& w, char kind, const std::string& name) {
  const int found = FindTableItem(name.c_str(), TableOfKind(kind), w.State().ElderlyRates, 1);
  if (found < 0) w.WriteMissingNote(name);
  return found;
}

// The first pass: the group's items all in the table (else -1), counted by
// kind.
int CountItems(ClaimWriter& w, char kind, const GroupLines& g, int& materials, int& drugs) {
  materials = drugs = 0;
  for (int i = g.first; i < g.summary; ++i) {
    const char* line = w.State().Chart.recordLines[i];
    if (line[0] == '*') continue;
    const int found = LookUp(w, kind, NameOf(line));
    if (found < 0) return -1;
    if (IsMaterialType(ItemRecord::OfTable(TableOfKind(kind).Record(found)).Class())) ++materials;
    else ++drugs;
  }
  return 0;
}

// Material points of an amount in yen: tens of yen, the fifth yen rounding
// up, as the receipt prices them.
long MaterialPoints(long yen) { return yen / 10 + (yen % 10 > 4 ? 1 : 0); }

// Drug points from the running amount, kept in hundredths of tenths of a
// yen so that it is exact: tens of yen, rounded up only above the fifth yen,
// as the receipt prices a drug (up to 15 yen 1 point, then one for every
// started 10 yen).
long DrugPoints(long amount) {
  const long tenths = amount / 100;
  return tenths / 100 + (tenths % 100 > 50 ? 1 : 0);
}

// A group as both writers take it before its lines: where its lines are,
// the act's count and day counts, and its recorded points with whether
// they are split between its materials and its drugs (a group of only one
// of them keeps the recorded points on every line).
struct AttachedGroup {
  GroupLines lines;
  int n = 0;
  LineDays days;
  long recorded = 0;
  bool split = false;
};

// 1 with the group read, 0 when the chart has no such group, -1 when one of
// its items is missing from the table.
int ReadAttachedGroup(ClaimWriter& w, const AttachedGroupCall& call, AttachedGroup& group) {
  const ReceiptState& s = w.State();
  group.lines = FindGroup(s, call.kind, call.ordinal);
  if (group.lines.first < 0) return 0;
  group.n = static_cast<int>(std::labs(call.count));
  // The group's own row, with the part's counts of it; a kind without a
  // row in the month's tables brings its days, the part's with them.
  group.days = call.days ? *call.days : w.GroupLineDays(call.kind, call.ordinal);
  int materialCount = 0, drugCount = 0;
  if (CountItems(w, call.kind, group.lines, materialCount, drugCount) != 0) return -1;
  group.recorded = std::atol(s.Chart.recordLines[group.lines.summary] + 1);
  group.split = !((materialCount > 0) != (drugCount > 0));
  return 1;
}

// An item line of a group with its table record and claim code; the code is
// left in LastClaimCode, as every look-up leaves it.
struct GroupItem {
  std::string name;
  const char* record = nullptr;
  long code = 0;
};

// False when the item is missing from the table (noted in the file).
bool ReadGroupItem(ClaimWriter& w, char kind, const char* line, GroupItem& item) {
  item.name = NameOf(line);
  const int found = LookUp(w, kind, item.name);
  if (found < 0) return false;
  item.record = TableOfKind(kind).Record(found);
  LastClaimCode = static_cast<int>(ClaimCodeOf(kind, found));
  item.code = LastClaimCode;
  return true;
}

// The group's recorded points into the patient's sum: the claim keeps
// them even when the split ones do not add up to them, which is told.
void AddGroupPoints(ClaimWriter& w, const AttachedGroup& group, long materials, long drugs) {
  if (group.split && materials + drugs != group.recorded)
    TellPointSplitMismatch(w, group.recorded, materials, drugs);
  w.jsum += static_cast<long>(group.n) * group.recorded;
}

}  // namespace

int WriteAttachedGroup(ClaimWriter& w, const AttachedGroupCall& call) {
  AttachedGroup group;
  if (const int read = ReadAttachedGroup(w, call, group); read <= 0) return read;
  const ReceiptState& s = w.State();
  const int n = group.n;
  const LineDays& days = group.days;
  const bool split = group.split;
  long G = split ? 0 : group.recorded;

  std::vector<std::string> comments;
  long M = 0, A = 0, D = 0;
  // k follows the item lines only: a comment before the first drug must
  // not make it take the act's points.
  int k = 0;
  bool materialWritten = false, drugWritten = false;
  const int section = call.undatedGroups > 0 ? 0 : call.section;
  for (int i = group.lines.first; i < group.lines.summary; ++i) {
    const char* line = s.Chart.recordLines[i];
    if (line[0] == '*') {
      if (static_cast<int>(comments.size()) < kMaxComments) comments.push_back(Trimmed(line + 1, kRecordLineWidth - 1));
      continue;
    }
    GroupItem item;
    if (!ReadGroupItem(w, call.kind, line, item)) return -1;
    const std::string& name = item.name;
    const char* record = item.record;
    const long code = item.code;
    long q = 0;
    {
      size_t p = name.size();
      while (p < ItemRecord::kItemLineEnd && (LineColumn(line, p) == ' ' || LineColumn(line, p) == '(')) ++p;
      if (p < ItemRecord::kItemLineEnd && line[p] != '\0') q = ReadScaled(line + p, 3);
    }
    if (Holds(name, "酸素")) {
      char head[96];
      std::snprintf(head, sizeof head, "TO,,%c,%09ld,%ld,,%d,,%s,,,,,,,,", w.BurdenClass, code, q / 1000, n,
                    Hundredths(ReadScaled(record + ItemRecord::kPointsColumn, 2)).c_str());
      w.ClaimLineTable.push_back(head + w.SideDayFields(days));
      std::snprintf(head, sizeof head, "TO,,%c,%09ld,,%ld,%d,,,,,,,,,,", w.BurdenClass, kOxygenFactor, G, n);
      w.ClaimLineTable.push_back(head + w.SideDayFields(days));
      ++k;
      continue;
    }
    const int entryMode = call.enemaMark ? k : (k == 0 ? kMergeSameSection : kMergeGroupEnd);
    DetailLine detail;
    detail.section = section;
    detail.claimCode = code;
    detail.quantity = q;
    detail.count = n;
    CarryDays(detail, days);
    const char type = ItemRecord::OfTable(record).Class();
    if (IsMaterialType(type)) {
      if (split) {
        M += MaterialPoints(ReadScaled(record + ItemRecord::kPointsColumn, 2) * (q / 1000) / 100);
        G = M;
      }
      detail.tag = "TO";
      if (type == 's') {
        detail.mergeMode = materialWritten ? kMergeGroupEnd : kMergeSameSection;
      } else {
        detail.mergeMode = materialWritten ? kMergeGroupEnd : (call.enemaMark ? kMergeNone : kMergeSameSection);
        detail.unitCode = static_cast<int>(ItemRecord::OfTable(record).Number(ItemRecord::kClassColumn));
        detail.toText2 = ToFullWidthText(name);
      }
      materialWritten = true;
    } else {
      if (split) {
        A += ReadScaled(record + ItemRecord::kPriceColumn, 2) * (q / 100);
        D = DrugPoints(A);
        G = D;
      }
      detail.tag = "IY";
      detail.mergeMode = drugWritten ? kMergeGroupEnd : entryMode;
      drugWritten = true;
    }
    detail.points = G;
    w.AppendDetail(detail);
    k = detail.mergeMode + 1;
  }
  AddGroupPoints(w, group, M, D);
  WriteGroupComments(w, CommentVariant::B, comments);
  return 0;
}

int WriteAttachedExaminationGroup(ClaimWriter& w, const AttachedGroupCall& call) {
  AttachedGroup group;
  if (const int read = ReadAttachedGroup(w, call, group); read <= 0) return read;
  const ReceiptState& s = w.State();
  const int n = group.n;
  const LineDays& days = group.days;
  // The points a line carries: the recorded ones unless the group is split.
  long G = group.split ? 0 : group.recorded;
  long M = 0, A = 0, D = 0;
  bool drugWritten = false;
  for (int i = group.lines.first; i < group.lines.summary; ++i) {
    const char* line = s.Chart.recordLines[i];
    if (line[0] == '*') continue;
    GroupItem item;
    if (!ReadGroupItem(w, call.kind, line, item)) return -1;
    const std::string& name = item.name;
    const char* record = item.record;
    const long code = item.code;
    const std::string text = Trimmed(line, kRecordLineWidth);
    const size_t blank = text.find(' ');
    const long q = blank == std::string::npos ? 0 : ReadScaled(text.c_str() + blank, 3);
    char head[160];
    if (Holds(name, "酸素")) {
      std::snprintf(head, sizeof head, "TO,,%c,%09ld,%ld,,,,%s,,,,,,,,", w.BurdenClass, code, q / 1000,
                    Hundredths(ReadScaled(record + ItemRecord::kPointsColumn, 2)).c_str());
      w.ClaimLineTable.push_back(head + w.SideDayFields(days));
      std::snprintf(head, sizeof head, "TO,,%c,%09ld,,%ld,%d,,,,,,,,,,", w.BurdenClass, kOxygenFactor, G, n);
      w.ClaimLineTable.push_back(head + w.SideDayFields(days));
      continue;
    }
    const ItemRecord view = ItemRecord::OfTable(record);
    const char type = view.Class();
    if (IsMaterialType(type) || Holds(name, "ﾌｨﾙﾑ")) {
      // The price stands after the class letter and the limit digit.
      size_t p = ItemRecord::kClassColumn;
      while (p < ItemRecord::kValueEnd && view.Letter(p) != ' ') ++p;
      const long priceHundredths = ReadScaled(record + p, 2);
      const long yen = priceHundredths * q / 100000;
      long points = MaterialPoints(yen);
      const char limit = view.Letter(ItemRecord::kLimitColumn);
      const bool limited = type == 's' && limit >= '0' && limit <= '9';
      if (limited && points > limit - '0') points = limit - '0';
      M += points;
      char unit[8] = "";
      if (type >= '0' && type <= '9') std::snprintf(unit, sizeof unit, "%03d", static_cast<int>(view.Number(ItemRecord::kClassColumn)));
      if (limited) {
        char price[32];
        if (priceHundredths % 100 == 0)
          std::snprintf(price, sizeof price, "%ld", priceHundredths / 100);
        else if (priceHundredths % 10 == 0)
          std::snprintf(price, sizeof price, "%ld.%1ld", priceHundredths / 100, (priceHundredths % 100) / 10);
        else
          std::snprintf(price, sizeof price, "%ld.%02ld", priceHundredths / 100, priceHundredths % 100);
        std::snprintf(head, sizeof head, "TO,,%c,%09ld,%ld,%ld,%d,%s,%s,,", w.BurdenClass, code, q / 1000, points, n,
                      unit, price);
        w.ClaimLineTable.push_back(head + FieldText(ToFullWidthText(name)) + ",,,,,," + w.SideDayFields(days));
      } else {
        std::snprintf(head, sizeof head, "TO,,%c,%09ld,%ld,%ld,%d,%s,,,,,,,,,", w.BurdenClass, code, q / 1000, points, n,
                      unit);
        w.ClaimLineTable.push_back(head + w.SideDayFields(days));
      }
      continue;
    }
    if (group.split) {
      A += ReadScaled(record + ItemRecord::kPointsColumn, 2) * (q / 100);
      D = DrugPoints(A);
      G = D;
    }
    DetailLine detail;
    detail.tag = "IY";
    detail.claimCode = code;
    detail.quantity = q;
    detail.points = G;
    detail.count = n;
    // Only a drug line takes the points of the drug lines before it: a
    // material line keeps its own.
    detail.mergeMode = drugWritten ? kMergeGroupEnd : kMergeSameSection;
    drugWritten = true;
    CarryDays(detail, days);
    w.AppendDetail(detail);
  }
  AddGroupPoints(w, group, M, D);
  return 0;
}
