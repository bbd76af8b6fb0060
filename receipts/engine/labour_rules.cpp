// The labour-accident rules (特例) applied to the month in the engine's
// working copy: treatments and operations on the fingers or the limbs
// raised to two or one and a half times their points, treatments on days
// without a first visit raised to the outpatient-management points, and
// brushing and function-recovery guidance added. The groups the rules need
// are looked for among the chart's groups first and added only when none
// fits; the stored chart is never touched.
#include "core/item_record.h"
#include "receipts/engine/receipt_engine.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/labour_text.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSiteHelp = 61327;


// One treatment or operation of a visit as the rules leave it.
struct RuleGroup {
  char kind;
  std::string name;
  int points;
  bool hasFurther;
  char furtherKind;
  long furtherOrdinal;
  long furtherPoints;
};

std::string LineText(const char* line) {
  std::string text(line, strnlen(line, kRecordLineWidth));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool ContainsAnyOf(const std::string& text, const char* characters) {
  const std::string_view all(characters);
  for (size_t at = 0; at < all.size(); at = sjis::NextChar(all, at)) {
    if (sjis::Contains(text, all.substr(at, sjis::CharLength(all, at)))) return true;
  }
  return false;
}

// The record name of a table row: its text before the type columns,
// without its padding.
std::string RowName(const char* record) {
  std::string name(record, strnlen(record, 30));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The row of the kind's table that names the item, or -1: the name up to
// "(", "/", "<" or a blank must be a row's whole name; a row whose name
// holds its own bracket is found through the table's look-up.
int FindRuleRow(const std::string& line, const ItemTable& table) {
  size_t cut = 0;
  while (cut < line.size() && !std::strchr("(/< ", line[cut])) cut = sjis::NextChar(line, cut);
  const std::string name = line.substr(0, cut);
  for (int i = 1; i + 1 < table.count; ++i)
    if (RowName(table.Record(i)) == name) return i;
  if (table.records == nullptr) return -1;
  return FindTableItem(line.c_str(), table, 0, 0);
}

}  // namespace

int ReceiptEngine::FindOrAddGroup(char kind, const std::string& name, int points) {
  ChartBuffers& c = state_.Chart;
  const int groups = CountPointers(kind, c.pointers);
  for (int n = 1; n <= groups; ++n) {
    const int line = FindPointer(kind, n, c.pointers);
    if (line < 0 || line + 1 >= kRecordLineCount) continue;
    if (LineText(c.recordLines[line]) == name && std::atoi(c.recordLines[line + 1]) == points) return n;
  }
  const int first = CountUsedLines(c.recordLines);
  int freeEntry = -1;
  for (int i = 0; i < kPointerCount; ++i) {
    if (c.pointers[i][0] == ' ' || c.pointers[i][0] == '\0') {
      freeEntry = i;
      break;
    }
  }
  const bool lineFree = first + 1 < kRecordLineCount && c.recordLines[first + 1][0] == ' ' &&
                        c.recordLines[first + 1][1] == ' ';
  if (groups < 0 || freeEntry < 0 || !lineFree) return -1;
  CopyWithoutSplittingDbcs(c.recordLines[first], name.c_str(), kRecordLineWidth - 1);
  std::snprintf(c.recordLines[first + 1], kRecordLineWidth, " %d", points);
  char entry[16];
  std::snprintf(entry, sizeof entry, "%c%d", kind, first);
  (void)sjis::CopyBounded(c.pointers[freeEntry], kPointerWidth, entry);  // a letter and a line below 500
  return groups + 1;
}

int ReceiptEngine::ApplyLabourRules(std::string& out, const std::string& disease) {
  ReceiptState& s = state_;
  ChartBuffers& c = s.Chart;
  const char* text = c.recordText;
  const int begin = s.StreamPos;
  size_t end = static_cast<size_t>(begin);
  while (end < kRecordTextSize && text[end] != kEofByte) ++end;
  if (begin < 0 || end >= kRecordTextSize) {
    out += "記録の終わりがありません。";
    return -1;
  }
  auto tell = [&](const std::string& message) {
    out += message;
    host_.Tell(message.c_str(), nullptr, MB_OK);
    return -1;
  };
  const auto full = [&]() {
    return tell("労災の特例で記録がいっぱいになりました。このレセプトは作れません。");
  };

  int debridements = 0;
  std::string rewritten;
  size_t at = static_cast<size_t>(begin);
  while (at < end && text[at] != '!' && text[at] != visit_stream::kEndMarker) rewritten += text[at++];

  while (at < end && text[at] == '!') {
    rewritten += text[at++];
    int firstVisits = 0;
    bool brushing = false, guidance = false;
    std::vector<RuleGroup> list;
    while (at < end && text[at] != '?') {
      const char kind = at + 1 < end && text[at] == '#' ? text[at + 1] : 0;
      if (kind == 'f') ++firstVisits;
      if (kind != 't' && kind != 'o') {
        rewritten += text[at++];
        continue;
      }
      visit_stream::StreamItem item;
      if (!visit_stream::ReadStreamItem(text, at, end, item).ok() || item.groups.empty() || item.length == 0) {
        return tell(visit_stream::DescribeStreamResult(visit_stream::ReadStreamItem(text, at, end, item)));
      }
      at += item.length;
      const int firstLine = FindPointer(kind, item.Ordinal(), c.pointers);
      int summary = firstLine;
      while (summary >= 0 && summary < kRecordLineCount && c.recordLines[summary][0] != ' ') ++summary;
      if (firstLine < 0 || summary >= kRecordLineCount) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "#%c%d", kind, item.Ordinal());
        return tell(std::string(shown) + " テーブルか記録かに間違いがあります。");
      }
      const std::string name = LineText(c.recordLines[firstLine]);
      const std::string summaryLine = LineText(c.recordLines[summary]);
      int points = std::atoi(summaryLine.c_str());
      for (int line = firstLine; line <= summary; ++line)
        if (sjis::Contains(c.recordLines[line], "ﾃﾞﾌﾞﾘｰﾄﾞﾏﾝ")) ++debridements;

      int klass = 0;
      const char last = summaryLine.empty() ? '0' : summaryLine.back();
      if (last < '0' || last > '9') {
        klass = last >= 'a' && last <= 'f' ? last - 'a' : 0;
      } else {
        const ItemTable& table = TableOfKind(kind);
        const int row = FindRuleRow(name, table);
        if (row < 0) return tell(name + " テーブルか記録かに間違いがあります。");
        const char* record = table.Record(row);
        // The name ends in a NUL; the class letter ("f" finger or limb, "e"
        // any limb) stands in its own column past it.
        const char mark = table.records != nullptr ? record[ItemRecord::kClassColumn] : ' ';
        if (mark == 'f') {
          klass = sjis::Contains(disease, "手指") ? 4 : ContainsAnyOf(disease, "腕肘腿膝肩鎖股足趾") ? 3 : 0;
        } else if (mark == 'e') {
          klass = ContainsAnyOf(disease, "腕肘腿膝肩鎖股手指足趾") ? 3 : 0;
        }
      }
      if (klass != 0 && sjis::Contains(disease, "･")) {
        char typed[51] = {};
        const OneLineQuestion question{"数字を入れてください。", "処置手術の部位は  2:手指  1:四肢  0:以外 ", 50,
                                       kSiteHelp};
        if (host_.Ask(question, typed) != IDOK) return -1;
        const std::string answer = typed;
        klass = answer == "0" ? 0 : answer == "2" ? (kind == 't' ? 4 : 3) : 3;
      }
      RuleGroup group{kind, name, points, false, 0, 0, 0};
      if (klass > 2 && !sjis::Contains(name, "特例")) {
        const std::string word = name.substr(0, name.find(' '));
        if (klass >= 4) {
          group.name = word + "(特例2倍)";
          group.points = points * 2;
        } else {
          group.name = word + "(特例1.5倍)";
          group.points = (points * 3 + 1) / 2;
        }
      }
      if (item.groups.size() > 1) {
        const visit_stream::GroupReference& further = item.groups[1];
        group.hasFurther = true;
        group.furtherKind = further.kind;
        group.furtherOrdinal = further.ordinal.value;
        group.furtherPoints = further.numbers.empty() ? 0 : further.numbers.front().value;
      }
      size_t place = 0;
      while (place < list.size() && list[place].points <= group.points) ++place;
      list.insert(list.begin() + static_cast<long>(place), group);

      if (sjis::Contains(disease, "創") && debridements == 0) brushing = true;
      if (kind == 'o' && klass > 2 && sjis::Contains(disease, "手指")) {
        const std::string question = name + "\n          機能回復指導をとりますか。";
        if (host_.Tell(question.c_str(), "労災", MB_YESNO) == IDYES) guidance = true;
      }
    }
    if (at >= end) break;

    // The visit's closing block: the additions, then every group again.
    if (firstVisits == 0) brushing = false;
    if (brushing) list.push_back({'t', "ﾌﾞﾗｼﾝｸﾞ", FeePoints("JLB", 0), false, 0, 0, 0});
    if (guidance) list.push_back({'o', "機能回復指導", FeePoints("JLF", 0), false, 0, 0, 0});
    const int management = FeePoints("JRP", 0);
    for (size_t i = 0; i < list.size(); ++i) {
      RuleGroup& g = list[i];
      if (firstVisits == 0 && g.points < management) {
        if (i == 0) {
          if (s.Labour.RosaiSpecialCount < 255) ++s.Labour.RosaiSpecialCount;
        } else {
          g.points = management;
          g.name += "(特例)";
        }
      }
      const int ordinal = FindOrAddGroup(g.kind, g.name, g.points);
      if (ordinal < 0) return full();
      char written[64];
      std::snprintf(written, sizeof written, "#%c%d:%d", g.kind, ordinal, g.points);
      rewritten += written;
      if (g.hasFurther) {
        std::snprintf(written, sizeof written, "%c%ld;%ld", g.furtherKind, g.furtherOrdinal, g.furtherPoints);
        rewritten += written;
      }
    }
    // The closing block and a public part closed apart stay as they are.
    while (at < end && text[at] != '!' && !(text[at] == visit_stream::kEndMarker && (at + 1 >= end || text[at + 1] != '#')))
      rewritten += text[at++];
  }
  // The end of the month and whatever follows it, up to the 0x1A.
  rewritten.append(text + at, end + 1 - at);
  if (static_cast<size_t>(begin) + rewritten.size() > kRecordTextSize) return full();
  std::memcpy(c.recordText + begin, rewritten.data(), rewritten.size());
  std::memset(c.recordText + begin + rewritten.size(), 0, kRecordTextSize - begin - rewritten.size());
  s.StreamPos = begin;
  return 0;
}
