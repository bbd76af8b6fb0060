// The remark lines of the drug, injection and examination sections: each
// group's item lines with its points and times, its comments, the reduction
// of many oral drugs, the lower price of a repeated examination and the
// previous date of an examination done once in several months. The
// reductions lower the section's totals before the drawing reads them.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"
#include "receipts/engine/remark_writer.h"
#include "receipts/engine/section_remarks.h"
#include "record/repeat_pricing.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLastWrittenEntry = 46;
constexpr int kCommentBuffers = 6;
constexpr int kCommentWidth = 76;

// The first line at or after first that begins with a blank: the summary.
int SummaryLine(const ChartBuffers& chart, int first) {
  int line = first;
  while (line >= 0 && line < kRecordLineCount && !EndsGroup(chart, line)) ++line;
  return line < kRecordLineCount ? line : -1;
}

// An item line as it goes into the remarks: "m" becomes "mL", the unit
// letter after the quantity its unit text. Written into slot from its
// second byte on: the first is left for a blank the caller may put before.
constexpr size_t kItemTextSize = kRecordLineWidth + 16;
std::string_view ItemText(std::string_view line, char (&slot)[1 + kItemTextSize]) {
  char* text = slot + 1;
  std::memset(text, 0, kItemTextSize);
  const size_t n = std::min(line.size(), kItemTextSize - 4);
  std::memcpy(text, line.data(), n);
  if (n > 0 && text[n - 1] == 'm') text[n] = 'L';
  if (HasQuantity(line)) (void)NormalizeUnit(text, static_cast<int>(kItemTextSize));
  return std::string_view(text, strnlen(text, kItemTextSize));
}

// Comments of one group, written after it as "   (%s)".
struct Comments {
  std::vector<std::string> texts;
  void Add(std::string_view line) {
    if (texts.size() >= kCommentBuffers || line.size() < 1) return;
    texts.push_back(sjis::Cut(line.substr(1), kCommentWidth - 1));
  }
  void Write(RemarkWriter& w, int width) {
    for (const std::string& c : texts) {
      ShortText<kCommentWidth + 3> line;
      line << "(" << c << ")";
      w.Append(line.View(), width);
      (void)w.Next();
    }
    texts.clear();
  }
};

// Where part begins in text at a character boundary, or npos.
size_t FindText(std::string_view text, std::string_view part) {
  for (size_t at = 0; at < text.size(); at = sjis::NextChar(text, at))
    if (text.substr(at, part.size()) == part) return at;
  return std::string_view::npos;
}

const char* SectionCode(char kind) {
  switch (kind) {
    case 'c': return "23";
    case 'i': return "60";
    case 'm': return "31";
    case 'p': return "21";
    case 'q': return "33";
    case 's': return "22";
    case 'v': return "32";
    default: return "  ";
  }
}

// "  P x T" at column of the current line, then the next line.
using TimesText = ShortText<48>;
TimesText Times(long points, long times) {
  TimesText text;
  text << "  " << points << " x " << std::labs(times);
  return text;
}

void AppendTimes(RemarkWriter& w, int column, std::string_view text) {
  w.Put(column, text);
  (void)w.Next();
}

void AppendTimes(RemarkWriter& w, int column, long points, long times) {
  AppendTimes(w, column, Times(points, times).View());
}

}  // namespace

void ReceiptEngine::WriteSectionRemarks(SectionList& list, char kind) {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  RemarkWriter w(s.RemarkText, s.Problems);
  const int width = kind == 'i' ? std::min(s.RemarkText.Width, RemarkWriter::kLastColumn - 2)
                                : RemarkWriter::kSectionWidth;
  bool codeWritten = false;
  bool reduced = false;
  for (int k = 1; k <= kLastWrittenEntry; ++k) {
    if (list.At(k).Times == 0 && list.At(k).Points == 0) continue;
    SectionEntry& e = list[k];
    if (!codeWritten) {
      w.SetCode(SectionCode(kind));
      codeWritten = true;
    }
    if (kind == 'i' && k == kBloodCollectionEntry) {
      if (e.Times == 0) continue;
      const int jb = FeePoints("JB", s.ElderlyRates);
      const int infant = jb + FeePoints("JBB", s.ElderlyRates);
      const char* text = "採血料(その他)";
      int column = 20;
      if (e.Points == jb) text = "採血料", column = 12;
      else if (e.Points == infant) text = "採血料乳幼児", column = 18;
      w.Put(kRemarkTextColumn, text);
      AppendTimes(w, column, e.Points, e.Times);
      (void)w.Next();
      break;
    }
    if (kind == 'p' && e.Points != 0) reduced = true;
    if (kind == 'p' && e.Times == 0) continue;
    if (kind == 'i' && k < 40) {
      const int summary = SummaryLine(chart, e.FirstLine);
      const std::string_view flags = RecordText(chart, summary);
      const RepeatPricing repeat = RepeatPricingOf(chart, e.FirstLine, s.ElderlyRates);
      if (repeat.MarkWithoutItem()) {
        Report(MarkWithoutItemText(chart, e.FirstLine, s.ElderlyRates));
        s.WarningBits |= kWarningRepeatMark;
      }
      if (repeat.Applies()) {
        const std::vector<int> fullUses = FullPriceUses(k, repeat);
        long lowered = 0;
        for (size_t i = 0; i < fullUses.size(); ++i) lowered += std::abs(e.Times) - fullUses[i];
        if (lowered > 0) {
          WriteRepeatRemark(list, k, fullUses, repeat);
          continue;
        }
      }
      if (flags.find('d') != std::string_view::npos) {
        WriteOnceInMonthsRemark(list, k);
        continue;
      }
    }
    Comments comments;
    const bool items = e.UnitPoints > 0 || (kind == 'i' && k < 40) || kind == 'q';
    if (items && e.FirstLine >= 0 && e.FirstLine < kRecordLineCount) {
      bool first = true;
      bool wrapped = false;
      int line = e.FirstLine;
      auto writeItem = [&](std::string_view record) {
        if (!record.empty() && record[0] == '*') {
          comments.Add(record);
          return;
        }
        char slot[1 + kItemTextSize];
        const std::string_view text = ItemText(record, slot);
        if (!first && !wrapped) {
          if (!w.Next()) return;
        }
        const int before = w.Current();
        if (!first && wrapped) {
          slot[0] = ' ';
          w.Append(std::string_view(slot, 1 + text.size()), width);
        } else {
          w.Append(text, width);
        }
        if (w.Current() != before) wrapped = true;
        if (first && ElectronicClaimMode && before >= 0 && before < kRemarkLineCount) {
          // The claim writer finds the group of the line here.
          s.RemarkText.Touch(before);
          s.RemarkText.Lines[before][2] = static_cast<char>(k);
        }
        first = false;
      };
      for (; !EndsGroup(chart, line); ++line) {
        if (kind == 'i') {
          // The collection fee has its own line.
          char* record = chart.recordLines[line];
          std::string_view view(record, strnlen(record, kRecordLineWidth - 1));
          const size_t at = FindText(view, "採血料");
          if (at != std::string_view::npos) record[at] = '\0';
        }
        writeItem(RecordText(chart, line));
      }
      if (kind == 'q' && line < kRecordLineCount) {
        for (++line; !EndsGroup(chart, line); ++line) writeItem(RecordText(chart, line));
      }
    }
    long points = 0;
    if (kind == 'i') points = std::labs(e.Points) - e.UnitPoints;
    else if (kind == 'p') points = std::labs(e.UnitPoints);
    else if ((kind == 'm' || kind == 'v' || kind == 'q') && s.Form.JibaiReceipt) points = std::labs(e.UnitPoints);
    else points = std::labs(e.UnitPoints) + std::labs(e.Points);
    const TimesText times = Times(points, e.Times);
    int end = std::max(w.Length(w.Current()), kRemarkTextColumn);
    if (width - end < 9 || end + static_cast<int>(times.Size()) > RemarkWriter::kLastColumn + 1) {
      if (!w.Next()) break;
      w.Put(kRemarkTextColumn, "..");
      end = 8;
    }
    AppendTimes(w, end, times.View());
    comments.Write(w, width);
    (void)w.Next();
  }
  if (kind == 'p' && reduced) WriteReductionRemark(list);
}

void ReceiptEngine::WriteReductionRemark(SectionList& list) {
  ReceiptState& s = state_;
  const ChartBuffers& chart = s.Chart;
  RemarkWriter w(s.RemarkText, s.Problems);
  w.Put(kRemarkTextColumn, "（減）");
  (void)w.Next();
  long sum = 0;
  for (int k = 1; k <= kLastGroupEntry; ++k) {
    const SectionEntry& e = list.At(k);
    if (e.Points == 0) continue;
    int line = e.FirstLine;
    int last = -1;
    for (; !EndsGroup(chart, line); ++line) {
      char slot[1 + kItemTextSize];
      w.Put(kRemarkTextColumn, ItemText(RecordText(chart, line), slot));
      if (ElectronicClaimMode && !w.Full()) {
        s.RemarkText.Touch(w.Current());
        s.RemarkText.Lines[w.Current()][2] = static_cast<char>(k);
      }
      last = w.Current();
      (void)w.Next();
    }
    const long unit = std::labs(e.UnitPoints), days = std::labs(e.Points);
    if (last >= 0) {
      ShortText<48> text;
      text << " " << unit << " x " << days;
      w.Put(last, w.Length(last), text.View());
    }
    sum += unit * days;
  }
  const long reducedTo = (sum * 90 + 50) / 100;
  char text[64];
  std::snprintf(text, sizeof text, "減点          -%ld 点", sum - reducedTo);
  w.Put(kRemarkTextColumn, text);
  (void)w.Next();
  (void)w.Next();
  list[kSectionTotals].UnitPoints -= static_cast<int>(sum - reducedTo);
}

std::vector<int> ReceiptEngine::FullPriceUses(int k, const RepeatPricing& repeat) const {
  // The month's uses are read from the whole month's text: the public
  // part's build holds only the part's.
  const char* text = monthText_ ? monthText_ : state_.Chart.recordText;
  const int start = text[0] == visit_stream::kEndMarker ? 1 : 0;
  const std::vector<RepeatItemFirstUse> firsts =
      MonthsFirstRepeatUses(state_.Chart, text, start, kRecordTextSize, state_.ElderlyRates);
  std::vector<int> full;
  for (const std::string& item : repeat.items) {
    // An item the month's text shows no use of: the entry's first use.
    int here = monthDays_ ? 0 : 1;
    for (const RepeatItemFirstUse& first : firsts)
      if (first.item == item) here = first.group == k && (!monthDays_ || first.inPart) ? 1 : 0;
    full.push_back(here);
  }
  return full;
}

void ReceiptEngine::WriteRepeatRemark(SectionList& list, int k, const std::vector<int>& fullUses,
                                      const RepeatPricing& repeat) {
  ReceiptState& s = state_;
  const ChartBuffers& chart = s.Chart;
  RemarkWriter w(s.RemarkText, s.Problems);
  const SectionEntry& e = list[k];
  const int summary = SummaryLine(chart, e.FirstLine);
  // The group's item lines as one text, and its words apart: the items the
  // month lowers are named on lines of their own, the others together.
  std::string item;
  std::vector<std::string> others;
  for (int line = e.FirstLine; line >= 0 && line < summary; ++line) {
    std::string_view text = RecordText(chart, line);
    if (text.empty() || text[0] == '*') continue;
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (!item.empty()) item += ' ';
    item += text;
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && (text[i] == ' ' || text[i] == '/')) ++i;
      size_t to = i;
      while (to < text.size() && text[to] != ' ' && text[to] != '/') ++to;
      const std::string word(text.substr(i, to - i));
      i = to;
      // "(2回)" after a multiplied item is its count.
      if (!word.empty() && !(word[0] == '(' && word.size() > 1 && IsDigit(word[1]))) others.push_back(word);
    }
  }
  for (const std::string& lowered : repeat.items) {
    const auto at = std::find(others.begin(), others.end(), lowered);
    if (at != others.end()) others.erase(at);
  }
  std::string_view rest = RecordText(chart, summary);
  size_t at = rest.find_first_not_of(' ');
  if (at == std::string_view::npos) at = rest.size();
  const long unit = ReadDigits(rest, at, 999999);
  const long times = std::labs(static_cast<long>(e.Times));
  // The group's first use on the receipt holds the month's first use of
  // some of its items: those in full, the others already lowered.
  bool holdsFirst = false;
  long firstUse = unit;
  long lost = 0;
  for (size_t i = 0; i < repeat.items.size() && i < fullUses.size(); ++i) {
    const long itemLowering = repeat.points[i] - NinetyPercent(repeat.points[i]);
    holdsFirst = holdsFirst || fullUses[i] > 0;
    if (fullUses[i] == 0) firstUse -= itemLowering;
    lost += (times - fullUses[i]) * itemLowering;
  }
  if (!holdsFirst) firstUse = unit;
  const long later = holdsFirst ? times - 1 : times;
  if (holdsFirst) {
    // The first use: the group's items, its points after the last of them,
    // or after the first word when the line leaves them no room.
    w.Put(kRemarkTextColumn, item);
    size_t shown = item.size();
    if (static_cast<size_t>(kRemarkTextColumn) + shown + Times(firstUse, 1).Size() >
        static_cast<size_t>(RemarkWriter::kLastColumn) + 1)
      shown = std::min(item.find(' '), item.size());
    AppendTimes(w, kRemarkTextColumn + static_cast<int>(shown), firstUse, 1);
    (void)w.Next();
  }
  // The later uses: each lowered item at 90 percent of its own points, the
  // rest of the group in full.
  long lowered = 0;
  for (size_t i = 0; i < repeat.items.size() && later > 0; ++i) {
    const std::string second = repeat.items[i] + "２回目以降";
    w.Put(kRemarkTextColumn, second);
    AppendTimes(w, kRemarkTextColumn + static_cast<int>(second.size()), NinetyPercent(repeat.points[i]), later);
    lowered += repeat.points[i];
  }
  if (later > 0 && unit - lowered > 0 && !others.empty()) {
    std::string names;
    for (const std::string& word : others) names += (names.empty() ? "" : " ") + word;
    size_t shown = names.size();
    if (static_cast<size_t>(kRemarkTextColumn) + shown + Times(unit - lowered, later).Size() >
        static_cast<size_t>(RemarkWriter::kLastColumn) + 1)
      shown = std::min(names.find(' '), names.size());
    w.Put(kRemarkTextColumn, names);
    AppendTimes(w, kRemarkTextColumn + static_cast<int>(shown), unit - lowered, later);
  }
  (void)w.Next();
  list[kSectionTotals].Points -= static_cast<int>(lost);
}

void ReceiptEngine::WriteOnceInMonthsRemark(SectionList& list, int k) {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  RemarkWriter w(s.RemarkText, s.Problems);
  const SectionEntry& e = list[k];
  if (e.FirstLine < 0 || e.FirstLine >= kRecordLineCount) return;
  const int summary = SummaryLine(chart, e.FirstLine);
  std::string item(RecordText(chart, e.FirstLine));
  if (item.find('/') == std::string::npos) {
    // The date goes into the item line of the chart: only as much as the
    // record line holds is asked for.
    constexpr size_t kLineRoom = kRecordLineWidth - 1;
    const size_t fixed = item.size() + std::strlen("/前回");
    char answer[32] = {};
    int result = IDCANCEL;
    if (fixed < kLineRoom) {
      const int room = static_cast<int>(std::min<size_t>(kLineRoom - fixed, 30));
      OneLineQuestion q{"複数月１回", "前回施行年月日を入れてください。\n初回の時は改行のみ入れてください。", room + 1,
                        61334};
      result = host_.Ask(q, answer);
    } else {
      Report(ChartHeader(chart).NameCaption() + " の検査の行に前回の日付が入りません。");
    }
    answer[sizeof answer - 1] = '\0';
    const std::string date = result == IDOK ? std::string(answer, strnlen(answer, sizeof answer - 1)) : std::string();
    const std::string before = item;
    if (fixed < kLineRoom) item += date.empty() ? "/初回" : "/前回" + date;
    if (item != before && item.size() <= kLineRoom) {
      std::memset(chart.recordLines[e.FirstLine], ' ', kRecordLineWidth - 1);
      std::memcpy(chart.recordLines[e.FirstLine], item.data(), item.size());
      chart.recordLines[e.FirstLine][item.size()] = '\0';
      // Only that line changes in the stored chart, and only when it still
      // holds the same item.
      const int line = e.FirstLine;
      (void)StoreChartChange([&](ChartBuffers& fresh) {
        if (RecordText(fresh, line) != before) return false;
        std::memset(fresh.recordLines[line], ' ', kRecordLineWidth - 1);
        std::memcpy(fresh.recordLines[line], item.data(), item.size());
        fresh.recordLines[line][item.size()] = '\0';
        return true;
      });
    }
  }
  w.Put(0, "60 " + item);
  (void)w.Next();
  std::string points(RecordText(chart, summary));
  if (!points.empty()) points.pop_back();
  w.Put(0, "   ..                   " + points + "点");
  (void)w.Next();
  (void)w.Next();
}
