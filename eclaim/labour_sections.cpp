// The labour-accident sections of acts priced from the item tables:
// management, home care, treatments, operations and other items (with the
// labour-accident special rates, time additions, body parts and the drugs
// of an act), examinations (judgement fees once a month, bundles, repeats
// at 90 %, blood collections) and imaging (film groups, photographs,
// contrast media and films).
#include "core/item_record.h"
#include "core/text_convert.h"
#include "eclaim/labour_claim.h"
#include "eclaim/labour_lines.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "core/reference_tables.h"
#include "eclaim/claim_writer.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace labour_lines;

namespace {

constexpr int kBodyPartHelp = 61311;

// The number that starts at or after at, and where it ended; 0 for none.
long NextNumber(std::string_view text, size_t& at) {
  while (at < text.size() && !IsDigit(text[at])) at = sjis::NextChar(text, at);
  // at is left behind the last digit, so repeated calls read one number after another: from "2/5"
  // the first call gives 2 and the second 5. At the end of the text the result is 0.
  long value = 0;
  while (at < text.size() && IsDigit(text[at])) value = value * 10 + (text[at++] - '0');
  return value;
}

// Pads to two digits but does not cut: 5 gives "05" and 120 stays "120".
std::string TwoDigits(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02ld", value);
  return text;
}

// The birth date of the chart as stored (the engine's copy may be another
// month's), for the age additions.
std::string BirthDateOf(const ReceiptState& s) {
  return std::string(ChartHeader(s.Chart).Trimmed(HeaderLine::BirthDate));
}

// A record of an item table as text, its columns where the table puts
// them (the name may be ended early by its NUL).
std::string Record(const ItemTable& table, int row) {
  // An entry without a name gives an empty text. Elsewhere NULs become blanks, so that the text
  // keeps its full width and the fixed columns behind a short name can still be read.
  const char* record = table.Record(row);
  if (!record[0]) return std::string();
  std::string text(record, kItemRecordWidth - 1);
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

// Beyond the end of the record the answer is a blank, which the callers treat as no type.
char Column(const ItemTable& table, int row, size_t column) {
  const std::string r = Record(table, row);
  return column < r.size() ? r[column] : ' ';
}

// Reads from the column to the first character that is no digit, after leading blanks; 0 when the
// record is empty.
long NumberAt(const ItemTable& table, int row, size_t column) {
  const std::string r = Record(table, row);
  return column < r.size() ? std::atol(r.c_str() + column) : 0;
}

// The film row of a film word as the imaging entry writes it: a digit is
// the row of the film table, 角 大角, 大 大四ﾂ切, 半 半切.
int FilmRow(std::string_view word, const ItemTable& films) {
  int row = -1;
  if (!word.empty() && IsDigit(word[0])) row = std::atoi(std::string(word).c_str());
  else if (word.substr(0, 2) == "角") row = 2;
  else if (word.substr(0, 2) == "大") row = 3;
  else if (word.substr(0, 2) == "半") row = 1;
  // The first and the last row of the table are not accepted: with a count of 10, rows 1 to 8 are
  // valid. Callers take -1 as an unknown film and write a note.
  return row >= 1 && row <= films.count - 2 ? row : -1;
}

// A film's price in hundredths of a yen, from the decimal number of its
// record.
long FilmPriceHundredths(const ItemTable& films, int row) {
  // The price starts at column 30. Two decimals are read and one that is absent counts as 0:
  // "123.4" gives 12340. Working in whole hundredths avoids floating-point rounding.
  const std::string r = Record(films, row);
  size_t at = 30;
  while (at < r.size() && r[at] == ' ') ++at;
  long whole = 0, fraction = 0;
  while (at < r.size() && IsDigit(r[at])) whole = whole * 10 + (r[at++] - '0');
  if (at < r.size() && r[at] == '.') {
    ++at;
    for (int i = 0; i < 2; ++i) fraction = fraction * 10 + (at < r.size() && IsDigit(r[at]) ? r[at++] - '0' : 0);
  }
  return whole * 100 + fraction;
}

}  // namespace

// Writes the groups of one kind. For each act the comments come first, then its SI line, then the
// lines of its special rate and time addition, and last the drugs that belong to it. The points of
// a group are repeated on its lines but are added to jsum once, multiplied by the count.
void LabourClaim::WriteRosaiTreatments(char kind) {
  ReceiptState& s = State();
  if (!AnyTimes(s, kind)) return;
  std::vector<CollectedItem> items;
  writer_.CollectItems(kind, items);
  const int section = ProcedureSectionOf(kind);
  const ItemTable& table = TableOfKind(kind);
  const ChartHeader header(s.Chart);
  for (size_t k = 0; k < items.size(); ++k) {
    const CollectedItem& item = items[k];
    // An id that begins with the kind's own letter is the drug group of the act before it. It is
    // written together with that act below, so taking it here would claim it twice.
    if (!Usable(item) || item.id[0] == kind) continue;
    const int c = item.count;
    const int first = GroupFirstLine(s, kind, item.id);
    const int summary = SummaryLine(s, first);
    if (first < 0 || summary < 0) continue;
    const std::string F = Line(s, first);
    // The name ends at the first blank or, if earlier, at a '(' or '<'. This short name serves the
    // prompt, the messages and the tests for words in it.
    size_t nameEnd = F.find(' ');
    for (size_t at = 1; at < F.size() && at < nameEnd; at = sjis::NextChar(F, at))
      if (F[at] == '(' || F[at] == '<') {
        nameEnd = at;
        break;
      }
    const std::string name = F.substr(0, nameEnd);
    long u = 0, v = 0;
    // The numbers after the slash: a treatment has two, the first going to v and the second to u,
    // so "/2/5" gives v 2 and u 5. Other kinds have one, in u. A treatment with a single number
    // ends with u 0 and gets no comment from it.
    const size_t slash = F.find('/');
    if (slash != std::string::npos) {
      size_t at = slash + 1;
      u = NextNumber(F, at);
      if (kind == 't') {
        v = u;
        u = NextNumber(F, at);
      }
    }
    // Codes set here are those of operations for the time and of treatments for the rate; the
    // other kind's code is derived when the line is written. The letters are looked for in the
    // group's second line, and if several are present the last test wins: n before h before e.
    long special = 0, time = 0;
    if (kind == 't' || kind == 'o') {
      if (F.find("2倍") != std::string::npos) special = 101400010;
      if (F.find("1.5倍") != std::string::npos) special = 101400020;
      const std::string next = Line(s, first + 1);
      if (next.find('e') != std::string::npos) time = 150000490;
      if (next.find('h') != std::string::npos) time = 150000590;
      if (next.find('n') != std::string::npos) time = 150000690;
      std::string part;
      // A body part written between '<' and '>' is used as it is, up to the end of the line if the
      // '>' is absent. Without one the user is asked, with the names of the diseases as a help.
      const size_t open = F.find('<');
      if (open != std::string::npos) {
        const size_t close = F.find('>', open);
        part = F.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      } else {
        std::string diseases;
        for (int d = 0; d < kDiseaseCount && s.Chart.diseases[d][0] != ' ' && s.Chart.diseases[d][0] != '\0'; ++d)
          diseases += std::string(s.Chart.diseases[d], ::strcspn(s.Chart.diseases[d], " "));
        // The diseases stand in the answer to start with; what the pick
        // lists left in PickedLine comes back after.
        char saved[sizeof PickedLine];
        std::memcpy(saved, PickedLine, sizeof saved);
        (void)sjis::CopyBounded(PickedLine, sizeof PickedLine, "\t\t" + diseases);
        const std::string prompt = diseases + "\n" + name + "\n       部位を記入してください。";
        char typed[64] = {};
        const OneLineQuestion question{"", prompt.c_str(), 50, kBodyPartHelp};
        // A cancelled question leaves the part empty; the comment line is still written and the
        // claim goes on.
        if (engine_.Host().Ask(question, typed) != IDOK) typed[0] = '\0';
        std::memcpy(PickedLine, saved, sizeof saved);
        part = typed;
      }
      AppendComment(TwoDigits(section).c_str(), 810000001, FullWidthField(part));
    }
    if (u != 0) {
      const std::string E = FullWidthField(TwoDigits(u));
      if (kind == 'o') {
        AppendComment(TwoDigits(section).c_str(), 840000042, E);
      } else if (kind == 'a') {
        if (name.find("情報") != std::string::npos) {
          AppendComment(TwoDigits(section).c_str(), 840000052, E);
        } else if (name.find("意見書") != std::string::npos) {
          const int ym = s.Totals.TreatmentYearMonth;
          char text[24];
          // Year, month and day with two digits each: month 202404 and u 15 give "240415".
          std::snprintf(text, sizeof text, "%02d%02d%02ld", ym / 100 % 100, ym % 100, u % 100);
          AppendComment(TwoDigits(section).c_str(), 840000011, FullWidthField(text));
        }
      } else if (kind == 't') {
        // A ｷﾞﾌﾟｽ line reports v alone; other treatments report both numbers in one text, so v 2
        // and u 5 give "0205".
        if (F.find("ｷﾞﾌﾟｽ") != std::string::npos)
          AppendComment(TwoDigits(section).c_str(), 840000042, FullWidthField(TwoDigits(v)));
        else
          AppendComment(TwoDigits(section).c_str(), 840000085, FullWidthField(TwoDigits(v) + TwoDigits(u)));
      }
    }
    // The points of the whole act for one time, as the receipt's summary line has them. They are
    // used instead of the table's points, so that the claim agrees with the receipt.
    const long I = LeadingNumber(Line(s, summary));
    // The item as its table names it: up to a blank or its annotation.
    const std::string tableName = F.substr(0, std::min(F.find(' '), F.find('<')));
    const int row = FindTableItem(tableName.c_str(), table, 0, 0);
    long itemCode = row < 0 ? 0 : RowCode(table, row);
    if (row < 0) {
      // The acts the labour-accident rules add to a month are fees of
      // const.cst, not items of a table.
      const char* fee = tableName == "ﾌﾞﾗｼﾝｸﾞ" ? "JLB" : tableName == "機能回復指導" ? "JLF" : nullptr;
      long feePoints = 0;
      // Fee puts the claim code into itemCode. The points it finds are not used, since the line
      // carries those of the summary line.
      if (!fee || !Fee(s, fee, feePoints, itemCode)) {
        Tell(std::string(header.Trimmed(HeaderLine::ChartName)) + " " + name + " はありません。", MB_OK);
        // The patient's claim stops short of the receipt: the run must not
        // end as if the file were whole.
        ++writer_.ClaimErrorCount;
        return;
      }
    }
    long q = 0;
    // Operations with the letter p carry a quantity, the first number in their name, or 1 if there
    // is none. Items found as a fee have no row, hence the test of row before the column is read.
    if (kind == 'o' && row >= 0 && Column(table, row, ItemRecord::kThirdLetterColumn) == 'p') {
      size_t at = 0;
      q = NextNumber(name, at);
      if (q == 0) q = 1;
    }
    // For these lines of home care the visit is claimed under the code of 往診, not under that of
    // the line's own name. If the next line is not the summary line, which begins with a blank,
    // the item it names is added to the same group with the same points.
    if (kind == 'h' && F.size() > ItemRecord::kTypeColumn && F[ItemRecord::kTypeColumn] < '4') {
      const int visit = FindTableItem("往診", table, 0, 1);
      AppendRosaiDetail("SI", 14, visit < 0 ? 0 : RowCode(table, visit), 0, I, c, 0, kRosaiNewLine);
      const std::string next = Line(s, first + 1);
      if (!next.empty() && next[0] != ' ') {
        const int other = FindTableItem(NameOf(next).c_str(), table, 0, 1);
        if (other >= 0) AppendRosaiDetail("SI", 14, RowCode(table, other), 0, I, c, 0, kRosaiClosesGroup);
      }
    } else {
      AppendRosaiDetail("SI", section, itemCode, q, I, c, 0, kRosaiNewLine);
    }
    // The rate codes above are those of treatments; for an operation 100000 is added, so 101400010
    // becomes 101500010.
    if (special != 0) AppendRosaiDetail("SI", section, kind == 'o' ? special + 100000 : special, 0, I, c, 0,
                                        kRosaiClosesGroup);
    // The time codes are those of operations; for a treatment 10000300 is taken off, so 150000490
    // becomes 140000190.
    if (time != 0) AppendRosaiDetail("SI", section, kind == 't' ? time - 10000300 : time, 0, I, c, 0,
                                     kRosaiClosesGroup);
    if (name.find("真皮") != std::string::npos) AppendRosaiDetail("SI", section, 150001470, 0, I, c, 0, kRosaiClosesGroup);
    // Once per act, however many lines were written for it: 150 points done 3 times add 450.
    jsum += c * I;

    // The drugs of the act: its own group of the same kind, named after it.
    if (k + 1 >= items.size() || items[k + 1].id.empty() || items[k + 1].id[0] != kind) continue;
    // The id without its first letter is the group's own id within the same kind.
    const std::string drugs = items[k + 1].id.substr(1);
    const int dfirst = GroupFirstLine(s, kind, drugs);
    const int dsummary = SummaryLine(s, dfirst);
    if (dfirst < 0 || dsummary < 0) continue;
    // The drug group has points of its own, claimed as often as the act, so they are multiplied by
    // the act's count c.
    const long I2 = LeadingNumber(Line(s, dsummary));
    bool firstLine = true, oxygen = false;
    for (int i = dfirst; i < dsummary; ++i) {
      const std::string line = Line(s, i);
      if (line.empty() || line[0] == '*') continue;
      const std::string drug = NameOf(line);
      const int drow = FindTableItem(drug.c_str(), table, 0, 1);
      if (drow < 0) return;
      const long Q = QuantityAfterName(line);
      // Oxygen is not written as a drug line: it gets a TO line with its quantity and price but
      // without points. The points follow on a line of their own after the loop.
      if (drug.find("酸素") != std::string::npos) {
        char text[96];
        std::snprintf(text, sizeof text, "TO,%02d,%09ld,%ld,,,,%ld,", section, RowCode(table, drow), Q,
                      NumberAt(table, drow, 33) * 100);
        // The text already holds 8 commas; 31 more make 39, which separate 40 fields. If the
        // format above gains or loses a comma, the 8 has to change with it.
        ClaimLineTable.push_back(text + std::string(39 - 8, ','));  // 40 fields
        oxygen = true;
        continue;
      }
      AppendRosaiDetail("IY", section, RowCode(table, drow), Q, I2, c, 0, firstLine ? kRosaiContinues : kRosaiClosesGroup);
      firstLine = false;
    }
    // I2 covers the whole group, oxygen included, and is therefore added once even when both drug
    // lines and an oxygen line carry it.
    jsum += c * I2;
    if (oxygen) {
      char text[96];
      std::snprintf(text, sizeof text, "TO,%02d,770020070,,%ld,%d,", section, I2, c);
      // Here the text holds 6 commas and 34 are added, 40 in all.
      ClaimLineTable.push_back(text + std::string(40 - 6, ','));  // 41 fields
    }
  }
}

// Adds the judgement fee of one category with count 1. The flag is set only after the fee was
// found and written, so an examination that meets the category again does not claim it twice. The
// order of kFees matches the letters a to g of the examination table.
void LabourClaim::WriteExaminationJudgement(int category, bool* written) {
  static const char* const kFees[7] = {"JTU", "JTB", "JTC", "JTH", "JTI", "JTV", "JTP"};
  if (written[category]) return;
  long points = 0, code = 0;
  if (!Fee(State(), kFees[category], points, code)) return;
  AppendRosaiDetail("SI", 60, code, 0, points, 1, 0, kRosaiNewLine);
  jsum += points;
  written[category] = true;
}

// Sorts the examinations of each group by their letter in the table. Plain ones are claimed one by
// one, those with a letter a to g by category, first in bundles and then the rest. Blood
// collections are counted over the groups and claimed once at the end.
void LabourClaim::WriteRosaiExaminations() {
  ReceiptState& s = State();
  if (!AnyTimes(s, 'i')) return;
  const std::vector<CollectedItem> items = GroupItems('i');
  const ItemTable& table = TableOfKind('i');
  const ItemTable& bundles = TableOfKind('n');
  // Kept outside the loop over the groups, so that a category judged in one group is not judged
  // again in the next.
  bool judged[7] = {};
  int blood = 0;
  for (const CollectedItem& item : items) {
    const int c = item.count;
    // The daily record writes a blood collection as an item of its own
    // (41) and the judgement fees as 42 to 48; the judgement fees are
    // written below from the categories of the items, once a month.
    const int ordinal = std::atoi(item.id.c_str());
    if (ordinal == 41) {
      blood += c;
      continue;
    }
    if (ordinal >= 42 && ordinal <= 48) continue;
    const int first = GroupFirstLine(s, 'i', item.id);
    const int summary = SummaryLine(s, first);
    if (first < 0 || summary < 0) continue;
    std::vector<int> plain, category[7];
    for (int i = first; i < summary; ++i) {
      const std::string line = Line(s, i);
      if (line.empty() || line[0] == '*') continue;
      size_t at = 0;
      while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        // One line can name several examinations with blanks between them; end is the blank after
        // the word or the end of the line.
        const size_t end = std::min(line.find(' ', at), line.size());
        if (end == at) break;
        const std::string word = line.substr(at, end - at);
        at = end;
        if (word == "採血料") {
          ++blood;
          continue;
        }
        const int row = FindTableItem(word.c_str(), table, 0, 1);
        if (row < 0) {
          writer_.WriteMissingNote("検査");
          continue;
        }
        const char letter = Column(table, row, 30);
        if (letter >= 'a' && letter <= 'g')
          category[letter - 'a'].push_back(row);
        else
          plain.push_back(row);
      }
    }
    for (int row : plain) {
      const long points = NumberAt(table, row, 34);
      const long code = RowCode(table, row);
      if (Column(table, row, 31) == 't' && c > 1) {
        AppendRosaiDetail("SI", 60, code, 0, points, 1, 0, kRosaiNewLine);
        const long repeated = points * 90 / 100;
        AppendRosaiDetail("SI", 60, code, 0, repeated, c - 1, 0, kRosaiNewLine);
        AppendRosaiDetail("SI", 60, 160000190, 0, repeated, c - 1, 0, kRosaiClosesGroup);
        jsum += points + repeated * (c - 1);
      } else {
        AppendRosaiDetail("SI", 60, code, 0, points, c, 0, kRosaiNewLine);
        jsum += points * c;
      }
    }
    for (int g = 0; g < 7; ++g) {
      if (category[g].empty()) continue;
      WriteExaminationJudgement(g, judged);
      // Parallel to category[g]: marks the examinations that a bundle has claimed, so that the
      // loop after the bundles takes just the others.
      std::vector<bool> taken(category[g].size(), false);
      // The bundles: a block of the bundle table per letter, row k of it
      // the bundle's points for k items.
      int blockRow = 1;
      // blockRow is not set back between letters, so the blocks of the bundle table have to stand
      // in the order m to r. lastRow counts the rows after the letter that begin with a digit.
      for (char bundle = 'm'; bundle <= 'r'; ++bundle) {
        while (blockRow < bundles.count - 1 && Column(bundles, blockRow, 0) != bundle) ++blockRow;
        int lastRow = 0;
        for (int r = blockRow + 1; r < bundles.count - 1 && IsDigit(Column(bundles, r, 0)); ++r) ++lastRow;
        long sum = 0;
        int m = 0;
        for (size_t j = 0; j < category[g].size(); ++j) {
          const int row = category[g][j];
          if (Column(table, row, 31) != bundle) continue;
          taken[j] = true;
          // The lines of a group carry the sum so far: 110 and 140 points give 110 on the first
          // line and 250 on the second. The last line thus holds the group's total.
          sum += NumberAt(table, row, 34);
          AppendRosaiDetail("SI", 60, RowCode(table, row), 0, sum, c, 0, m == 0 ? kRosaiNewLine : kRosaiClosesGroup);
          ++m;
        }
        if (m == 0) continue;
        // With more examinations than the block has rows the last row counts: 12 items in a block
        // of 10 rows take row 10. If the block is absent or its points are 0, the plain sum stays.
        const int priced = std::min(m, lastRow);
        const long bundlePoints = priced > 0 ? NumberAt(bundles, blockRow + priced, 0) : 0;
        if (bundlePoints != 0) {
          // The bundle's last line again, with the bundle's points.
          std::string& last = ClaimLineTable.back();
          size_t at = 0;
          // Passing four commas puts at on the fifth field of the line, where the points stand;
          // the text up to the next comma is replaced.
          for (int field = 0; field < 4 && at != std::string::npos; ++field) at = last.find(',', at) + 1;
          const size_t end = last.find(',', at);
          last = last.substr(0, at) + std::to_string(bundlePoints) + last.substr(end);
        }
        jsum += c * (bundlePoints != 0 ? bundlePoints : sum);
      }
      // What no bundle took forms one more group, again with a running sum on its lines and the
      // final sum added once.
      long sum = 0;
      bool firstLine = true;
      for (size_t j = 0; j < category[g].size(); ++j) {
        if (taken[j]) continue;
        const int row = category[g][j];
        sum += NumberAt(table, row, 34);
        AppendRosaiDetail("SI", 60, RowCode(table, row), 0, sum, c, 0, firstLine ? kRosaiNewLine : kRosaiClosesGroup);
        firstLine = false;
      }
      jsum += c * sum;
    }
  }
  if (blood > 0) {
    long jb = 0, jbb = 0, code = 0;
    if (Fee(s, "JB", jb, code)) {
      AppendRosaiDetail("SI", 60, code, 0, jb, blood, 0, kRosaiNewLine);
      const int ym = s.Totals.TreatmentYearMonth;
      // The age is taken on the 28th, a day that exists in each month.
      const DateYmd day28{ym / 100, ym % 100, 28};
      const int age = YearsSince(BirthDateOf(s), day28);
      long added = 0;
      // The addition applies below the age of six; a negative age gets none. Its line carries both
      // fees together: with 40 and 35 points it shows 75, and three collections add 225 to jsum.
      if (age >= 0 && age < 6 && Fee(s, "JBB", jbb, code)) {
        AppendRosaiDetail("SI", 60, code, 0, jb + jbb, blood, 0, kRosaiClosesGroup);
        added = jbb;
      }
      jsum += blood * (jb + added);
    }
  }
}

// Handles two shapes of group. A first line with 方向 is a film group with fixed places for its
// price and points. Other groups are lists of items, where the type in column 30 of the table
// decides how a line is claimed.
void LabourClaim::WriteRosaiXrays() {
  ReceiptState& s = State();
  if (!AnyTimes(s, 'x')) return;
  const std::vector<CollectedItem> items = GroupItems('x');
  const ItemTable& table = TableOfKind('x');
  const ItemTable& films = TableOfKind('w');
  const std::string birth = BirthDateOf(s);
  const int ym = s.Totals.TreatmentYearMonth;
  const DateYmd day28{ym / 100, ym % 100, 28};
  long points = 0, code = 0;
  for (const CollectedItem& item : items) {
    const int c = item.count;
    const int first = GroupFirstLine(s, 'x', item.id);
    const int summary = SummaryLine(s, first);
    if (first < 0 || summary < 0) continue;
    const std::string F = Line(s, first);
    if (F.find("方向") != std::string::npos) {
      // A film group: part, directions, film and films; the film's price
      // and the group's points on the lines after it.
      size_t at = 0;
      const std::string part = F.substr(0, F.find(' '));
      const long w = NextNumber(F, at);
      // For "胸部 2方向 大 3" the part is 胸部, w is 2, the film word is 大 and the number of films is 3;
      // the comment then reads 胸部2 in full width.
      size_t filmAt = F.find(' ', F.find("方向"));
      while (filmAt != std::string::npos && filmAt < F.size() && F[filmAt] == ' ') ++filmAt;
      const std::string filmWord = filmAt == std::string::npos ? std::string() : F.substr(filmAt, F.find(' ', filmAt) - filmAt);
      size_t countAt = filmAt == std::string::npos ? F.size() : F.find(' ', filmAt);
      const long films_s = countAt == std::string::npos ? 0 : NextNumber(F, countAt);
      const long B = LeadingNumber(Line(s, first + 1));
      const long P = LeadingNumber(Line(s, first + 2));
      const int filmRow = FilmRow(filmWord, films);
      const std::string named = part + std::to_string(w);
      bool central = false;
      // One of these characters anywhere in the part selects the fee JXDH; otherwise JXDO is used.
      for (const char* body : {"頭", "顔", "頚", "椎", "肩", "胸", "腹", "盤", "股", "腰", "殿"})
        if (named.find(body) != std::string::npos) central = true;
      AppendComment("70", 810000001, FullWidthField(named));
      if (Fee(s, central ? "JXDH" : "JXDO", points, code))
        AppendRosaiDetail("SI", 70, code, w, P, c, 0, kRosaiContinues);
      AppendRosaiDetail("SI", 70, 170001910, w, P, c, 0, kRosaiClosesGroup);
      const int years = YearsSince(birth, day28);
      if (years >= 0 && years < 3) AppendRosaiDetail("SI", 70, 170017270, 0, P, c, 0, kRosaiClosesGroup);
      if (InfantAgeClass(birth, day28) == 1) AppendRosaiDetail("SI", 70, 170017170, 0, P, c, 0, kRosaiClosesGroup);
      if (F.find("時間外") != std::string::npos && Fee(s, "JXE", points, code))
        AppendRosaiDetail("SI", 70, code, 0, P, c, 0, kRosaiClosesGroup);
      // P stands on each line of the group but is counted once. The film's own amount B is added
      // separately below, and only when the film is known.
      jsum += c * P;
      if (filmRow < 0) {
        writer_.WriteMissingNote("画像");
        continue;
      }
      char text[96];
      std::snprintf(text, sizeof text, "TO,,%09ld,%ld,%ld,%d,", RowCode(films, filmRow), films_s, B, c);
      ClaimLineTable.push_back(text + std::string(40 - 6, ','));  // 41 fields
      jsum += c * B;
      continue;
    }
    // m is the group mark for the next line and r the running sum of the contrast media. Both
    // start anew with each group.
    int m = 0;
    long r = 0;
    for (int i = first; i < summary; ++i) {
      const std::string line = Line(s, i);
      if (line.empty() || line[0] == '*') continue;
      size_t nameEnd = std::min(line.find(' '), line.find('('));
      const std::string name = line.substr(0, nameEnd);
      const int row = FindTableItem(name.c_str(), table, 0, 1);
      if (row < 0) {
        writer_.WriteMissingNote("xspec");
        continue;
      }
      const long rowCode = RowCode(table, row);
      const long rowPoints = NumberAt(table, row, 35);
      // A 't' in column 39 asks for a comment with the item's name, unless the line is marked
      // (同時併施).
      if (Column(table, row, 39) == 't') {
        if (line.find("(同時併施)") == std::string::npos) AppendComment("70", 810000001, FullWidthField(name));
        if (m == 0) m = kRosaiContinues;
      }
      const char type = Column(table, row, 30);
      if (line.find("写真診断") != std::string::npos) {
        AppendComment("70", 810000001, FullWidthField(name));
        AppendRosaiDetail("SI", 70, rowCode, 0, rowPoints, c, 0, m);
      } else if (type == '0') {
        AppendRosaiDetail("SI", 70, rowCode, 0, rowPoints, c, 0, m);
      } else if (type >= '1' && type <= '9') {
        // For these types the number at column 30 is the item's points. The line shows the running
        // sum r, while jsum takes only the new part n, so nothing is counted twice.
        const long n = NumberAt(table, row, 30);
        if (r != 0) m = kRosaiClosesGroup;
        r += n;
        jsum += c * n;
        const size_t colon = name.rfind(':');
        // The quantity is the number after the last colon of the name, in thousandths: a name
        // ending in ":50" gives 50000. Without a colon it is 0.
        const long quantity = colon == std::string::npos ? 0 : std::atol(name.c_str() + colon + 1) * 1000;
        AppendRosaiDetail("IY", 70, rowCode, quantity, r, c, 0, m);
        m = kRosaiContinues;
      } else if (type != ' ') {
        size_t at = line.find(' ');
        while (at != std::string::npos && at < line.size() && line[at] == ' ') ++at;
        const std::string filmWord = at == std::string::npos ? std::string() : line.substr(at, line.find(' ', at) - at);
        size_t countAt = at == std::string::npos ? line.size() : line.find(' ', at);
        const long f = countAt == std::string::npos ? 0 : NextNumber(line, countAt);
        long linePoints = rowPoints;
        if (type == 'r') {
          // The row's points are claimed once more than the number f: 48 points with f 3 give 192.
          // Both lines show this sum, and it is added once below.
          linePoints = (f + 1) * rowPoints;
          AppendRosaiDetail("SI", 70, rowCode, f, linePoints, c, 0, kRosaiContinues);
          AppendRosaiDetail("SI", 70, 170002110, f, linePoints, c, 0, kRosaiClosesGroup);
        } else {
          AppendRosaiDetail("SI", 70, rowCode, 0, linePoints, c, 0, kRosaiNewLine);
        }
        jsum += c * linePoints;
        const int filmRow = FilmRow(filmWord, films);
        // An unknown film leaves the photograph claimed, but a note is written and no film line or
        // amount follows.
        if (filmRow < 0) {
          writer_.WriteMissingNote("xfilm");
          continue;
        }
        // Films are claimed at a tenth of their price in yen, a remainder
        // above five rounding up.
        const long amount = f * FilmPriceHundredths(films, filmRow);
        const long price = amount / 1000 + (amount % 1000 > 500 ? 1 : 0);
        char text[96];
        std::snprintf(text, sizeof text, "TO,,%09ld,%ld,%ld,%d,", RowCode(films, filmRow), f, price, c);
        ClaimLineTable.push_back(text + std::string(40 - 6, ','));  // 41 fields
        jsum += c * price;
      }
      if (m == 0) m = kRosaiContinues;
    }
  }
}
