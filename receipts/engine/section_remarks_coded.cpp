// The remark lines of the coded sections (guidance, treatment, operation,
// imaging, other and the home-care supplies) and of home care with its
// days. A coded entry done more often than the fee schedule pays in full is
// priced at half from then on: the remark shows it and the section's totals
// (and the entry's own line) lose the difference.
#include "core/item_record.h"
#include "receipts/engine/receipt_engine.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"
#include "receipts/engine/remark_writer.h"
#include "receipts/engine/section_remarks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A remark line shorter than this takes the price behind its text; from this length on the price
// goes to a line of its own.
constexpr int kPriceTailEnd = 53;
// Unlike the limit above, this one is held against the end of text and price together; ending
// exactly here still fits.
constexpr int kNegativePriceEnd = 64;
constexpr int kHomeCareLineEnd = 62;
// The day lists test the line's length before a day is added, so the last day on a line may run
// past this limit.
constexpr int kHomeCareDaysEnd = 46;
constexpr int kHouseCallDaysEnd = 42;

// Without a blank, find gives npos and min takes the whole text; a text that begins with a blank
// gives an empty word.
std::string_view FirstWord(std::string_view text) { return text.substr(0, std::min(text.find(' '), text.size())); }

bool Contains(std::string_view text, std::string_view part) { return sjis::Contains(text, part); }

// The unit letter after a quantity as its unit text; a line without a
// quantity after its name stays as it is.
std::string Normalized(std::string_view line) {
  // The zeroed buffer and the four bytes held back from the copy keep the text terminated and
  // leave NormalizeUnit room to lengthen the unit.
  char text[kRecordLineWidth + 16] = {};
  std::memcpy(text, line.data(), std::min(line.size(), sizeof text - 4));
  if (HasQuantity(line)) (void)NormalizeUnit(text, static_cast<int>(sizeof text));
  return text;
}

// Gathers the '*' lines of one entry while its items are written, so that they can follow below
// the price.
struct Comments {
  std::vector<std::string> texts;
  void Add(std::string_view line) {
    // Drops the leading '*'. A group keeps its first six comments and ignores the rest.
    if (texts.size() < 6 && !line.empty()) texts.emplace_back(line.substr(1));
  }
  void Write(RemarkWriter& w) {
    for (const std::string& c : texts) {
      (void)w.Next();
      // Room for the longest comment: a record line of at most kRecordLineWidth - 1 bytes less its
      // '*', two brackets and the terminator.
      ShortText<kRecordLineWidth + 3> line;
      line << "(" << c << ")";
      w.Append(line.View(), RemarkWriter::kSectionWidth);
    }
    texts.clear();
  }
};

}  // namespace

// Puts the section's number on the current remark line. A kind that is not listed gets no number,
// and its text is written without one.
void ReceiptEngine::SetRemarkSectionCode() {
  ReceiptState& s = state_;
  RemarkWriter w(s.RemarkText, s.Problems);
  const char* code = nullptr;
  switch (s.CurrentKind) {
    case 'a': code = "13"; break;
    case 'e': code = "80"; break;
    case 'h': code = "14"; break;
    case 'o': code = "50"; break;
    case 't': code = "40"; break;
    case 'x': code = "70"; break;
    default: return;
  }
  w.SetCode(code);
}

// Writes the entries in two passes: first those with UnitPoints of zero or more, then those whose
// negative UnitPoints hold a price. Besides the remark text it changes the chart's record lines
// and the section totals.
void ReceiptEngine::WriteCodedSectionRemarks(SectionList& list, int fieldNumber) {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  RemarkWriter w(s.RemarkText, s.Problems);
  if (fieldNumber != 0) return;
  const char kind = static_cast<char>(s.CurrentKind);
  const bool imaging = kind == 'x';
  int count = 0;
  bool negatives = false;
  for (int i = 1; i <= kLastGroupEntry; ++i) {
    const SectionEntry& e = list.At(i);
    if (e.Times == 0) continue;
    if (e.UnitPoints >= 0) ++count;
    else negatives = true;
  }
  // The number of entries is stored even when nothing is written below. SumSection clears the
  // other totals but leaves FirstLine as it is.
  list[kSectionTotals].FirstLine = count;
  if (count == 0 && !negatives) return;
  // The labour-accident form lists these items in its own rows.
  if (s.Form.RosaiReceipt) return;
  bool written = false;
  if (count > 0) {
    // Three layouts follow: the summary form writes each item line of the group, a group of one
    // item writes that line, and a longer group skips its first line unless it is imaging.
    const bool summary = CodedSummaryForm(Field(), list);
    int lastEntry = -1;
    for (int i = 1; i <= kLastGroupEntry; ++i) {
      if (list.At(i).Times == 0 || list.At(i).UnitPoints < 0) continue;
      SectionEntry& e = list[i];
      if (!written) SetRemarkSectionCode();
      written = true;
      lastEntry = i;
      Comments comments;
      const int first = e.FirstLine;
      // The item's name for the table, before its line is marked.
      const std::string_view firstWord = FirstWord(RecordText(chart, first));
      // A copy, because firstWord looks into the record line that may get a '*' below. Whatever
      // follows '<' is cut off so that the table search sees the bare name.
      const std::string name(firstWord.substr(0, std::min(firstWord.find('<'), firstWord.size())));
      bool any = false;
      // Moves on before a text, not after it, so the last item's line stays current and the price
      // can follow on it.
      auto put = [&](std::string_view text) {
        if (any) (void)w.Next();
        w.Put(kRemarkTextColumn, text);
        any = true;
      };
      if (summary) {
        for (int line = first; !EndsGroup(chart, line); ++line) {
          const std::string_view text = RecordText(chart, line);
          if (!text.empty() && text[0] == '*') comments.Add(text);
          else put(imaging ? text : FirstWord(text));
        }
      } else if (EndsGroup(chart, first + 1) || chart.recordLines[first + 1][0] == '*') {
        const std::string_view text = RecordText(chart, first);
        std::string item(imaging ? text : FirstWord(text));
        // A time addition needs its second word as well. The size test makes sure that a blank and
        // more text follow the first word; imaging already has the whole line.
        if (!imaging && Contains(item, "時間加算") && item.size() < text.size()) {
          const std::string_view next = text.substr(item.size() + 1);
          item += " " + std::string(FirstWord(next));
        }
        put(item);
        // The drawing names the entry "別記": its item stands here.
        char* record = chart.recordLines[first];
        // The end is taken without trailing blanks, so the '*' stands directly behind the text. If
        // it replaces the terminator, a new one is set first, one byte further on; a line with no
        // room for both is left unmarked.
        const size_t end = RecordText(chart, first).size();
        if (end + 1 < static_cast<size_t>(kRecordLineWidth)) {
          if (record[end] == '\0') record[end + 1] = '\0';
          record[end] = '*';
        }
        for (int line = first + 1; !EndsGroup(chart, line); ++line) {
          const std::string_view c = RecordText(chart, line);
          if (!c.empty() && c[0] == '*') comments.Add(c);
        }
      } else {
        // Outside imaging the first line of a longer group is not an item to show, so the items
        // start on the second.
        for (int line = imaging ? first : first + 1; !EndsGroup(chart, line); ++line) {
          const std::string_view text = RecordText(chart, line);
          if (!text.empty() && text[0] == '*') comments.Add(text);
          else put(imaging ? text : FirstWord(text));
        }
      }
      // The price: behind the text, or on a line of its own.
      int end = std::max(w.Length(w.Current()), kRemarkTextColumn);
      if (end < kPriceTailEnd) {
        w.Put(end, " ");
        ++end;
      } else if (w.Next()) {
        // The full-width blank takes two bytes from column 4, so the price starts at column 6.
        w.Put(4, "　");
        end = 6;
      }
      // One performance costs both parts together; only imaging on the Jibai form shows them
      // apart, as "Points+UnitPoints".
      const int unit = std::abs(e.Points) + e.UnitPoints;
      const int times = std::abs(e.Times);
      ShortText<96> tail;
      if (s.Form.JibaiReceipt && imaging) {
        tail << std::abs(e.Points) << "+" << e.UnitPoints << " x ";
      } else {
        tail << unit << " x ";
      }
      const ItemTable& table = TableOfKind(kind == 0 ? 'h' : kind);
      // An entry without a name is not looked up. Like a name the table does not hold, it ends
      // with type 0 and is shown at the full price for all its times.
      const int at = name.empty() ? -1 : FindTableItem(name.c_str(), table, s.ElderlyRates, 0);
      const char type = at >= 0 && at < table.count ? ItemRecord::OfTable(table.records[at]).At(ItemRecord::kTypeColumn) : 0;
      // Type 'p' is paid in full four times and type 'q' six times; 0 means no limit.
      const int full = type == 'p' ? 4 : type == 'q' ? 6 : 0;
      if (full != 0 && times > full) {
        // Half the unit, rounded up, from the time after the last full one.
        const int half = (unit + 1) / 2;
        // With a unit of 125 done 10 times and 4 in full, half is 63: the tail reads "125 x 4  63
        // x 6" and 6 x 62 = 372 points are lost.
        tail << full << "  " << half << " x " << (times - full);
        const int lost = (times - full) * (unit - half);
        // SumSection makes Points afresh from the entries, so the loss has to be taken off after
        // it has run; summing again would bring the full price back.
        list[kSectionTotals].Points -= lost;
        list.MarkWritten(i);
        list.Reduction[i] += lost;
      } else {
        tail << times;
      }
      w.Put(end, tail.View());
      comments.Write(w);
      (void)w.Next();
    }
    // The patient's age or the time of the last entry, as its second line
    // marks it.
    if (lastEntry > 0) {
      // Only a single word ending in a small letter counts as marks; a second line with a blank in
      // it is an ordinary item.
      const std::string_view second = RecordText(chart, list[lastEntry].FirstLine + 1);
      if (!second.empty() && second.find(' ') == std::string_view::npos && second.back() >= 'a' &&
          second.back() <= 'z' && !EndsGroup(chart, list[lastEntry].FirstLine + 1)) {
        // The writer has already moved on after the last entry, so the marks go to the line above
        // the current one.
        const int last = w.Current() - 1;
        std::string marks;
        // The marks come in this fixed order whatever the order of the letters: "ne" gives
        // "<時間外><深夜>".
        if (second.find('j') != std::string_view::npos) marks += "<新生児>";
        if (second.find('b') != std::string_view::npos) marks += "<幼児>";
        if (second.find('e') != std::string_view::npos) marks += "<時間外>";
        if (second.find('h') != std::string_view::npos) marks += "<休日>";
        if (second.find('n') != std::string_view::npos) marks += "<深夜>";
        if (!marks.empty()) w.Put(last, w.Length(last), marks);
      }
      (void)w.Next();
    }
  }
  if (!negatives) return;
  for (int i = 1; i <= kLastGroupEntry; ++i) {
    const SectionEntry& e = list.At(i);
    if (e.Times == 0 || e.UnitPoints >= 0) continue;
    // The first pass may already have set the section's number; it is written once for both
    // passes.
    if (!written) SetRemarkSectionCode();
    written = true;
    Comments comments;
    bool any = false;
    for (int line = e.FirstLine; !EndsGroup(chart, line); ++line) {
      const std::string_view text = RecordText(chart, line);
      if (!text.empty() && text[0] == '*') {
        comments.Add(text);
        continue;
      }
      if (any) (void)w.Next();
      any = true;
      // A line naming oxygen and the last line of the group stand as recorded; the others have
      // their unit spelled out.
      const bool keep = Contains(text, "酸素") || EndsGroup(chart, line + 1);
      w.Put(kRemarkTextColumn, keep ? std::string(text) : Normalized(text));
    }
    ShortText<48> price;
    // UnitPoints of -120 done 3 times gives "  120 x 3", nine bytes. Behind a text ending at 56
    // that would reach 65, so it moves to the next line without its two blanks.
    price << "  " << -e.UnitPoints << " x " << std::abs(e.Times);
    const int end = std::max(w.Length(w.Current()), kRemarkTextColumn);
    if (end + static_cast<int>(price.Size()) > kNegativePriceEnd) {
      if (w.Next()) w.Put(4, price.View().substr(2));
    } else {
      w.Put(end, price.View());
    }
    comments.Write(w);
    (void)w.Next();
    (void)w.Next();
  }
}

// The field number picks the part: 1 to 3 are the types of home care, 4 the house call days, 5 the
// supplies, and 6 writes nothing. With no times in either list no field writes anything.
void ReceiptEngine::WriteHomeCareRemarks(int fieldNumber) {
  ReceiptState& s = state_;
  const ChartBuffers& chart = s.Chart;
  RemarkWriter w(s.RemarkText, s.Problems);
  SectionList& home = s.Sections[SectionKind::HomeCare];
  SectionList& supply = s.Sections[SectionKind::HomeCareSupply];
  auto hasTimes = [](const SectionList& list) {
    for (int i = 1; i <= kLastGroupEntry; ++i)
      if (list[i].Times != 0) return true;
    return false;
  };
  if (!hasTimes(home) && !hasTimes(supply)) return;
  const int n = fieldNumber;
  if (n == 5) {
    // The supplies have left the home-care list when the field applied.
    WriteCodedSectionRemarks(supply, 0);
    return;
  }
  if (n == 6) return;
  const DayTables& days = s.Days;
  if (n == 4) {
    const DayList& visits = days.HomeVisitDays;
    if (visits.count == 0) return;
    char text[96];
    // If the current line or the one above already begins with the section's number, two blanks
    // take its place so that it is not repeated.
    const bool opened = std::strncmp(w.CurrentText().data(), "14", 2) == 0 ||
                        (w.Current() > 0 && std::strncmp(s.RemarkText.Lines[w.Current() - 1], "14", 2) == 0);
    std::snprintf(text, sizeof text, "%s 在宅患者訪問診療料 (%d日", opened ? "  " : "14", visits.days[0]);
    w.Put(0, text);
    // The first day already stands in the heading, so the list goes on from the second.
    for (int d = 1; d < visits.count && d < kDaySlots; ++d) {
      if (w.Length(w.Current()) > kHouseCallDaysEnd) {
        if (!w.Next()) return;
        ShortText<17> day;
        day << "  " << visits.days[d] << "日";
        w.Put(kRemarkTextColumn, day.View());
      } else {
        ShortText<16> day;
        day << " " << visits.days[d] << "日";
        w.Put(w.Length(w.Current()), day.View());
      }
    }
    w.Put(w.Length(w.Current()), ")");
    (void)w.Next();
    (void)w.Next();
    return;
  }
  if (n < 1 || n > 3) return;
  const DayList& own = days.HomeCareTypeDays[n - 1];
  // Types 1 and 2 are left out when no type has any days; type 3 is written even then.
  if (n != 3 && days.HomeCareTypeDays[0].count == 0 && days.HomeCareTypeDays[1].count == 0 &&
      days.HomeCareTypeDays[2].count == 0)
    return;
  bool started = false;
  std::vector<std::string> comments;
  for (int i = 1; i <= kLastGroupEntry; ++i) {
    const SectionEntry& e = home.At(i);
    // In the home-care list UnitPoints holds the type of care, not a price, and is compared with
    // the field number.
    if ((e.Times == 0 && e.Points == 0) || e.UnitPoints != n) continue;
    if (!started) {
      w.SetCode("14");
      started = true;
    }
    // One blank before it for a text that follows another on its line.
    std::string text(" ");
    text += FirstWord(RecordText(chart, e.FirstLine));
    if (!EndsGroup(chart, e.FirstLine + 1)) text.append(" ").append(FirstWord(RecordText(chart, e.FirstLine + 1)));
    text += " x ";
    digits::Append(text, std::abs(e.Times));
    // Comments are held back until all entries and the days are written, since entries of one type
    // share lines.
    for (int line = e.FirstLine; !EndsGroup(chart, line); ++line) {
      const std::string_view c = RecordText(chart, line);
      if (!c.empty() && c[0] == '*') comments.emplace_back(c.substr(1));
    }
    const int at = std::max(w.Length(w.Current()), kRemarkTextColumn);
    std::string_view shown(text);
    // At the start of a line the separating blank is not wanted.
    if (at <= kRemarkTextColumn) shown.remove_prefix(1);
    // The second test keeps an overlong text on a line that is still empty, and makes sure that
    // shown still has the blank that substr(1) removes. At 50, a text of 13 would reach 63 and
    // goes to the next line.
    if (at + static_cast<int>(shown.size()) > kHomeCareLineEnd && at > kRemarkTextColumn) {
      if (!w.Next()) return;
      w.Put(kRemarkTextColumn, shown.substr(1));
    } else {
      w.Put(at, shown);
    }
  }
  if (!started) return;
  // The days of this type of care.
  if (own.count > 0) {
    if (w.Length(w.Current()) < kHomeCareDaysEnd) {
      w.Put(w.Length(w.Current()), " (");
    } else if (w.Next()) {
      w.Put(kRemarkTextColumn, "  (");
    }
    // The bracket is already open, on this line or a new one; each day brings its own leading
    // blank, and a day that starts a new line gets two.
    for (int d = 0; d < own.count && d < kDaySlots; ++d) {
      if (w.Length(w.Current()) > kHomeCareDaysEnd) {
        if (!w.Next()) return;
        ShortText<17> day;
        day << "  " << own.days[d] << "日";
        w.Put(kRemarkTextColumn, day.View());
      } else {
        ShortText<16> day;
        day << " " << own.days[d] << "日";
        w.Put(w.Length(w.Current()), day.View());
      }
    }
    w.Put(w.Length(w.Current()), ")");
  }
  for (const std::string& c : comments) {
    (void)w.Next();
    // Three blanks, two brackets and the terminator fit beside the longest comment, so none is
    // cut.
    ShortText<kRecordLineWidth + 8> line;
    line << "   (" << c << ")";
    w.Put(0, line.View());
  }
  (void)w.Next();
  (void)w.Next();
}
