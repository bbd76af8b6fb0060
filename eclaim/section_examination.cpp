// The examination section: each examination group of the month read item by
// item from its table, sorted by judgement category, with the bundles the
// fee schedule pays as one, the lower price of an examination repeated in
// the month, the blood collections and the month's judgement fees.
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "eclaim/claim_group_steps.h"
#include "eclaim/claim_sections.h"
#include "eclaim/claim_writer.h"
#include "eclaim/section_examination_common.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_state.h"
#include "record/record_lines.h"
#include "record/repeat_pricing.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSection = 60;
constexpr int kCategories = 7;     // judgement categories a to g
constexpr int kNoCategory = 7;     // the bucket of items without one
constexpr int kNoCategoryComments = 3;
constexpr int kCategoryComments = 6;
constexpr long kRepeatCode = 160000190;
constexpr char kBundleLetters[] = "mnopqr";

struct ExamLineItem {
  long code = 0;
  long points = 0;
  char kind = ' ';      // the class column: "t", "z", a bundle letter or other
  int multiplier = 0;   // 0: no quantity
  bool addition = false;  // the record names an addition (加算)
  std::string word;       // as the group names it
};

// The group being written (its ordinal) and the month's first use of every
// item lowered from its second use.
struct RepeatUses {
  int group = 0;
  const std::vector<RepeatItemFirstUse>* firsts = nullptr;
};

struct Bucket {
  std::vector<ExamLineItem> items;
  std::vector<std::string> comments;
};

// The judgement fees in the order of the month flags' digits.
struct JudgementFee {
  const char* code;
  const char* label;
};
constexpr JudgementFee kJudgementFees[kCategories] = {
    {"JTU", "尿便判断料"},   {"JTB", "血液判断料"}, {"JTC", "生化学１判断料"}, {"JTH", "生化学２判断料"},
    {"JTI", "免疫判断料"},   {"JTV", "微生物判断料"}, {"JTP", "病理判断料"},
};

// The month flags: the digits after the last "?" of the month, and those
// of the block before it when no visit begins between the two.
struct MonthFlagDigits {
  char month[kCategories];
  char lastVisit[kCategories];
  bool earlierBlock = false;
};

MonthFlagDigits ReadFlags(const std::string& stream) {
  MonthFlagDigits f;
  std::memset(f.month, '0', sizeof f.month);
  std::memset(f.lastVisit, '0', sizeof f.lastVisit);
  const size_t last = stream.rfind('?');
  if (last == std::string::npos) return f;
  auto copy = [&](char(&flags)[kCategories], size_t at) {
    for (int i = 0; i < kCategories && at + 1 + i < stream.size(); ++i) {
      const char c = stream[at + 1 + i];
      if (c < '0' || c > '9') break;
      flags[i] = c;
    }
  };
  copy(f.month, last);
  for (size_t at = last; at-- > 0;) {
    if (stream[at] == '!') break;
    if (stream[at] == '?') {
      f.earlierBlock = true;
      copy(f.lastVisit, at);
      break;
    }
  }
  return f;
}

// The bundle rows of table "n": for each bundle letter, the points of a
// bundle of 1, 2, ... items (the last row also for more).
std::vector<long> BundleRows(char letter) {
  const ItemTable& table = TableOfKind('n');
  const char* at = std::strchr(kBundleLetters, letter);
  if (!at || !table.records) return {};
  const int wanted = static_cast<int>(at - kBundleLetters);
  int i = 1;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (int block = 0; i < table.count - 1; ++block) {
    if (isDigit(table.records[i][0])) return {};  // a head is missing: the table is not one of bundles
    ++i;
    std::vector<long> rows;
    while (i < table.count - 1 && isDigit(table.records[i][0])) rows.push_back(std::atol(table.records[i++]));
    if (block == wanted) return rows;
  }
  return {};
}

long BundlePoints(char letter, size_t items) {
  const std::vector<long> rows = BundleRows(letter);
  if (rows.empty() || items == 0) return 0;
  return rows[std::min(items, rows.size()) - 1];
}

bool IsBundleLetter(char c) { return c != '\0' && std::strchr(kBundleLetters, c) != nullptr; }

void AppendExamLine(ClaimWriter& w, long code, long quantity, long points, int count, int mode, const LineDays& days) {
  w.AppendDetail(DetailLineOf(kSection, code, quantity, points, count, mode, days));
}

std::vector<std::string> FirstOf(const std::vector<std::string>& comments, size_t n) {
  return std::vector<std::string>(comments.begin(), comments.begin() + static_cast<long>(std::min(n, comments.size())));
}

// Reads one examination group into its buckets. False when a word of it is
// not in the table (noted in the file).
bool ReadGroup(ClaimWriter& w, int first, Bucket (&buckets)[kCategories + 1]) {
  const ChartBuffers& chart = w.State().Chart;
  int category = kNoCategory;  // of the last item with a letter of its own
  int lastBucket = kNoCategory;
  ExamLineItem* last = nullptr;
  for (int line = first; line < kRecordLineCount && chart.recordLines[line][0] != ' ' &&
                         chart.recordLines[line][0] != '\0';
       ++line) {
    const char* text = chart.recordLines[line];
    const std::string_view view(text, strnlen(text, kRecordLineWidth - 1));
    if (view[0] == '*') {
      std::string comment(view.substr(1));
      comment.erase(comment.find_last_not_of(' ') + 1);
      buckets[lastBucket].comments.push_back(comment);
      continue;
    }
    size_t at = 0;
    while (at < view.size()) {
      at = view.find_first_not_of(' ', at);
      if (at == std::string_view::npos) break;
      const size_t end = std::min(view.find(' ', at), view.size());
      const std::string word(view.substr(at, end - at));
      at = end;
      // "(n…)" after a multiplied item is its multiplier, not an item.
      if (word[0] == '(' && word.size() > 1 && word[1] >= '0' && word[1] <= '9' && last && last->kind == 'z') {
        last->multiplier = std::atoi(word.c_str() + 1);
        continue;
      }
      const ExamItem found = FindExamItem(w, 'i', word);
      if (!found.Found()) return false;
      ExamLineItem item;
      item.code = found.code;
      item.word = word;
      const ItemRecord record = ItemRecord::OfTable(found.record);
      item.points = RecordNumberAt(found.record, ItemRecord::kPointsAfterLimitColumn);
      item.kind = record.At(ItemRecord::kClassColumn);
      item.addition = std::strstr(found.record, "加算") != nullptr;
      const char letter = record.At(ItemRecord::kTypeColumn);
      const bool ownCategory = letter >= 'a' && letter <= 'g';
      if (ownCategory) category = letter - 'a';
      if (item.kind == 'z') item.multiplier = 1;
      else if (!ownCategory && item.addition) item.multiplier = 1;
      lastBucket = category;
      buckets[category].items.push_back(item);
      last = &buckets[category].items.back();
    }
  }
  return true;
}

// The lines of an item paid at 90 percent from its second use in the
// month: the month's first use in full on its own day, the others at 90
// percent with the line that marks the repeat. The uses are the month's in
// day order, on whichever side of a public-expense part they fall: the
// item's uses of the writer's class (n, on the days of its side) claim in
// full only when the month's first use is among them. Each line carries
// the days of its own uses. mode: how the first line joins the lines
// before it.
void WriteRepeatPriced(ClaimWriter& w, const ExamLineItem& item, int n, const LineDays& days, int mode,
                       const RepeatUses& uses) {
  const long p = item.points;
  LineDays side = w.SideDays(days);
  const bool sideIsPart = w.BurdenClass == w.PartClass;
  int full = MonthsFirstUses(days.month, side.month, sideIsPart);
  int firstDay = 0;
  // The item's month's first use, whichever group holds it: full only in
  // that group, on the side of that use, on its day.
  if (uses.firsts) {
    for (const RepeatItemFirstUse& first : *uses.firsts) {
      if (first.item != item.word) continue;
      const int d = first.day;
      const bool here = first.group == uses.group && d > 0 && d < kMonthDays && side.month[d] > 0 &&
                        (side.month[d] >= days.month[d] || first.inPart == sideIsPart);
      full = here ? 1 : 0;
      firstDay = here ? d : 0;
    }
  }
  const int repeats = n - full;
  if (repeats <= 0) {
    AppendExamLine(w, item.code, item.multiplier, p, n, mode, side);
    w.jsum += n * p;
    return;
  }
  if (full) {
    // The month's first use, on its own day.
    LineDays once = side;
    bool kept = false;
    for (int d = 1; d < kMonthDays; ++d) {
      // Before the day of the first use no use is the first.
      if (d < firstDay) {
        once.month[d] = once.part[d] = 0;
        continue;
      }
      once.month[d] = !kept && side.month[d] != 0 ? 1 : 0;
      once.part[d] = std::min(once.month[d], side.part[d]);
      if (side.month[d] != 0 && !kept) {
        kept = true;
        side.month[d] -= 1;
        side.part[d] = std::min(side.part[d], side.month[d]);
      }
    }
    AppendExamLine(w, item.code, item.multiplier, p, 1, mode, once);
    w.jsum += p;
  }
  const long p90 = NinetyPercent(p);
  AppendExamLine(w, item.code, 0, p90, repeats, kMergeNone, side);
  AppendExamLine(w, kRepeatCode, 0, p90, repeats, kMergeGroupEnd, side);
  w.jsum += repeats * p90;
}

// Whether an item is one the month lowers from its second use: the table
// marks it so and the stored group was priced so.
bool LoweredFromSecondUse(const ExamLineItem& item, const RepeatPricing& repeat) {
  // A group of one item that its stored uses lowered is priced as stored,
  // whatever the table says since.
  return (item.kind == 't' || repeat.fromStoredVisit) && repeat.Applies();
}

// Items without a judgement category, each a line of its own; an item
// repeated in the month is claimed in full for the month's first use and at
// 90 percent for the others (WriteRepeatPriced). The other items keep their
// full price and every use of the group.
void WriteUncategorised(ClaimWriter& w, Bucket& bucket, int n, const LineDays& days, const RepeatPricing& repeat,
                        const RepeatUses& uses) {
  bool first = true;
  for (const ExamLineItem& item : bucket.items) {
    // An item taken several times ("(2回)") claims them all, as the entry
    // priced it and as the categories' sets do.
    const long p = item.multiplier > 1 ? item.multiplier * item.points : item.points;
    const int mode = first ? kMergeNone : item.addition ? kMergeCarryPoints : kMergeSameSection;
    first = false;
    if (LoweredFromSecondUse(item, repeat)) {
      WriteRepeatPriced(w, item, n, days, mode, uses);
      continue;
    }
    AppendExamLine(w, item.code, item.multiplier, p, n, mode, days);
    w.jsum += n * p;
  }
  WriteGroupComments(w, CommentVariant::C, FirstOf(bucket.comments, kNoCategoryComments));
}

// Lines of one set: each carries the running sum, the last one the set's
// points. Returns the running sum.
long WriteSet(ClaimWriter& w, const std::vector<const ExamLineItem*>& set, bool withMultiplier, int n,
              const LineDays& days) {
  long sum = 0;
  bool first = true;
  for (const ExamLineItem* item : set) {
    sum += withMultiplier && item->multiplier ? item->multiplier * item->points : item->points;
    AppendExamLine(w, item->code, withMultiplier ? item->multiplier : 0, sum, n, first ? kMergeNone : kMergeGroupEnd,
                   days);
    first = false;
  }
  return sum;
}

// The categories a to g in order: the bundles, then the other items as one
// set, then the items lowered from their second use, then the category's
// comments. A bundle's items are counted over the
// whole group, as the entry priced it, and written in the first category
// that holds one of them.
void WriteCategories(ClaimWriter& w, Bucket (&buckets)[kCategories + 1], int n, const LineDays& days,
                     const RepeatPricing& repeat, const RepeatUses& uses) {
  int firstBucket[sizeof kBundleLetters - 1];
  for (size_t l = 0; l + 1 < sizeof kBundleLetters; ++l) {
    firstBucket[l] = -1;
    for (int b = 0; b < kCategories && firstBucket[l] < 0; ++b)
      for (const ExamLineItem& item : buckets[b].items)
        if (item.kind == kBundleLetters[l]) firstBucket[l] = b;
  }
  for (int b = 0; b < kCategories; ++b) {
    for (size_t l = 0; l + 1 < sizeof kBundleLetters; ++l) {
      if (firstBucket[l] != b) continue;
      std::vector<const ExamLineItem*> set;
      for (int e = b; e < kCategories; ++e)
        for (const ExamLineItem& item : buckets[e].items)
          if (item.kind == kBundleLetters[l]) set.push_back(&item);
      long points = WriteSet(w, set, false, n, days);
      const long bundle = BundlePoints(kBundleLetters[l], set.size());
      if (bundle != 0) {
        // The last line carries the bundle in place of the running sum.
        w.ClaimLineTable.pop_back();
        AppendExamLine(w, set.back()->code, 0, bundle, n, set.size() > 1 ? kMergeGroupEnd : kMergeNone, days);
        points = bundle;
      }
      w.jsum += n * points;
    }
    // An item lowered from its second use stands apart from the set, whose
    // other items keep their price on every use.
    std::vector<const ExamLineItem*> rest, lowered;
    for (const ExamLineItem& item : buckets[b].items)
      if (LoweredFromSecondUse(item, repeat)) lowered.push_back(&item);
      else if (!IsBundleLetter(item.kind)) rest.push_back(&item);
    if (!rest.empty()) w.jsum += n * WriteSet(w, rest, true, n, days);
    for (const ExamLineItem* item : lowered) WriteRepeatPriced(w, *item, n, days, kMergeNone, uses);
    WriteGroupComments(w, CommentVariant::D, FirstOf(buckets[b].comments, kCategoryComments));
  }
}

}  // namespace

int WriteExaminationSection(ClaimWriter& w) {
  w.ClaimLineTable.clear();
  const ReceiptState& s = w.State();
  if (!AnyEntryDone(s.Sections[SectionKind::Examination])) return 0;
  const MonthFlagDigits flags = ReadFlags(MonthStream(w));
  std::vector<CollectedItem> items;
  w.CollectItems('i', items);
  if (items.empty()) return 0;
  const char saved = w.BurdenClass;

  int bloodCollections = 0;
  std::vector<int> told;  // the groups listed as faults
  // The month's uses, read once for every group.
  const char* text = s.Chart.recordText;
  const std::vector<RepeatItemFirstUse> firsts = MonthsFirstRepeatUses(
      s.Chart, text, text[0] == visit_stream::kEndMarker ? 1 : 0, kRecordTextSize, s.ElderlyRates);
  for (const CollectedItem& id : items) {
    if (id.id.empty() || id.id[0] == ' ') continue;
    w.BurdenClass = id.burden;
    if (id.id[0] == 'i') {
      AttachedGroupCall call;
      call.kind = 'i';
      call.ordinal = std::atoi(id.id.c_str() + 1);
      call.count = id.count;
      call.section = kSection;
      if (WriteAttachedExaminationGroup(w, call) != 0) return w.DropSection(saved);
      continue;
    }
    if (id.id[0] < '0' || id.id[0] > '9') continue;
    const int ordinal = std::atoi(id.id.c_str());
    if (ordinal == kBloodCollectionEntry) bloodCollections += id.count;
    if (ordinal < 1 || ordinal >= kBloodCollectionEntry) continue;
    // A group without record lines was not counted by the receipt either.
    const int first = FindPointer('i', ordinal, s.Chart.pointers);
    if (first < 0) continue;
    Bucket buckets[kCategories + 1];
    if (!ReadGroup(w, first, buckets)) return w.DropSection(saved);
    // The stored group says whether it was priced lower from its second
    // use; the table, which of its items.
    const RepeatPricing repeat = RepeatPricingOf(s.Chart, first, s.ElderlyRates);
    if (repeat.MarkWithoutItem() && std::find(told.begin(), told.end(), ordinal) == told.end()) {
      told.push_back(ordinal);
      w.ListPatientFault(MarkWithoutItemText(s.Chart, first, s.ElderlyRates));
    }
    const LineDays days = w.GroupLineDays('i', ordinal);
    const RepeatUses uses{ordinal, &firsts};
    WriteUncategorised(w, buckets[kNoCategory], id.count, days, repeat, uses);
    WriteCategories(w, buckets, id.count, days, repeat, uses);
  }

  if (bloodCollections != 0) {
    // The collections of the month in one line, its days outside the
    // public-expense part divided off as it is written.
    w.BurdenClass = saved;
    const ExamFee jb = LookUpExamFee(w, "JB");
    if (jb.found) {
      long points = jb.points;
      AppendExamLine(w, jb.code, 0, points, bloodCollections, kMergeNone, w.RowDays(s.Days.JudgmentDays[0]));
      const int ym = s.Totals.TreatmentYearMonth;
      const int age = YearsSince(ChartHeader(s.Chart).BirthDate(), DateYmd{ym / 100, ym % 100, 28});
      if (age >= 0 && age < 6) {
        const ExamFee infant = LookUpExamFee(w, "JBB");
        if (infant.found) {
          points += infant.points;
          AppendExamLine(w, infant.code, 0, points, bloodCollections, kMergeGroupEnd,
                         w.RowDays(s.Days.JudgmentDays[0]));
        }
      }
      w.jsum += bloodCollections * points;
    }
    w.BurdenClass = saved;
  }

  for (int j = 0; j < kCategories; ++j) {
    const char k = flags.month[j], l = flags.lastVisit[j];
    if (k < l) w.BurdenClass = saved;
    else if (l < k && flags.earlierBlock) w.BurdenClass = w.ClassOutsidePart(saved);
    if (k != '1' && l != '1') continue;
    if (s.PublicPartSeparate) {
      // The receipt's public part claims the fee when its own flags ask for
      // it (a fee flagged alike before and after the part went to the part
      // after it); otherwise the fee is the month's outside the part.
      const bool inPart = s.PublicMonthFlags[j] == '1' || s.PublicLastVisitFlags[j] == '1';
      w.BurdenClass = inPart ? saved : w.ClassOutsidePart(saved);
    }
    const ExamFee fee = LookUpExamFee(w, kJudgementFees[j].code);
    if (!fee.found) continue;
    const char before = w.BurdenClass;
    AppendExamLine(w, fee.code, 0, fee.points, 1, kMergeNone, w.RowDays(s.Days.JudgmentDays[j + 2]));
    w.BurdenClass = before;
    w.jsum += fee.points;
  }

  return w.EndSection(saved);
}
