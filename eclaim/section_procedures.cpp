// The procedure sections: guidance and management "a", home care "h" (its
// own list and the supplies the drawing moved out of it), treatments "t",
// operations "o" and other items "e". Each group of the month becomes the
// SI line of its act with the fixed comments the act needs (site, day of
// the act, dates of issue, days of house calls, measured values), its
// additions, its attached drugs and materials and its coded comments.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/one_line_question.h"
#include "core/text_convert.h"
#include "eclaim/claim_group_steps.h"
#include "eclaim/claim_sections.h"
#include "eclaim/claim_writer.h"
#include "eclaim/section_procedures_text.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/package_fee.h"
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

constexpr long kAgeAdditions[3] = {150000190, 150000290, 140050170};   // j, b, g
constexpr long kTimeAdditions[3] = {150000490, 150000590, 150000690};  // e, h, n
constexpr long kDermisAddition = 150001470;
constexpr long kSiteCoded = 890000001;
constexpr long kFreeText = 810000001;
constexpr long kDayOfAct = 840000042;
constexpr long kTreatmentDate = 840000076;
constexpr long kConsentIssued = 840000078;
constexpr long kInformationIssued = 840000052;
constexpr long kOpinionIssued = 840000011;
constexpr long kHouseCallDay = 840000039;
constexpr long kHomeVisitDay = 840000066;
constexpr long kDrugMeasured = 830000014;
constexpr long kSaturation = 842100044;
constexpr long kSelfMeasurements = 842100048;

constexpr int kMaxComments = 6;
constexpr int kMaxHomeOrdinals = 24;

// What one call of the writer keeps from group to group.
struct SectionCall {
  char kind = 't';
  int section = 0;
  bool enemaMark = false;
  int undatedWritten = 0;
  int homeOxygenPending = 0;
  int saturationFound = 0;
  int selfMeasurementFound = 0;
  int drugNameFound = 0;
  // The other items have no row in the month's day table: their rows are
  // counted here from the record text, the part's with them.
  LineDays otherDays[kGroupOrdinalSlots];
};

// The days of every "e" group of the month, counted as the month tally
// counts the groups of the kinds it keeps: one per group named in an item
// of a visit, repeated groups of the item included. When the month has a
// separate public-expense part, the uses inside it (in a visit that opens
// it, up to its "#G", as the items are collected) are counted apart.
void CountOtherDays(const ReceiptState& s, LineDays (&rows)[kGroupOrdinalSlots]) {
  for (LineDays& row : rows) {
    row = LineDays();
    row.partKnown = s.PublicPartSeparate != 0;
  }
  const char* text = s.Chart.recordText;
  const std::vector<PartChange> changes = PartChangesOf(text, RecordTextEnd(text));
  size_t change = 0;
  int day = 0;
  bool inside = false;
  for (int pos = 0; pos < kRecordTextSize && text[pos] != kEofByte; ++pos) {
    while (change < changes.size() && changes[change].at <= pos) inside = changes[change++].inside;
    if (text[pos] == '!') {
      day = std::atoi(text + pos + 1);
      continue;
    }
    if (text[pos] != '#' || pos + 1 >= kRecordTextSize || text[pos + 1] != 'e') continue;
    int at = pos + 2;
    if (at < kRecordTextSize && text[at] == 'e') ++at;
    for (;;) {
      int n = 0;
      while (at < kRecordTextSize && text[at] >= '0' && text[at] <= '9') {
        if (n < 1000) n = n * 10 + (text[at] - '0');
        ++at;
      }
      if (day >= 1 && day < kMonthDays && n >= 0 && n < kGroupOrdinalSlots) {
        rows[n].month[day] += 1;
        if (inside) rows[n].part[day] += 1;
      }
      while (at < kRecordTextSize && text[at] != 'e' && text[at] != '#' && text[at] != '?' && text[at] != '!' &&
             text[at] != kEofByte && text[at] != 0x04)
        ++at;
      if (at >= kRecordTextSize || text[at] != 'e') break;
      ++at;
    }
    pos = at - 1;
  }
}

LineDays DayRow(const ClaimWriter& w, const SectionCall& call, int ordinal) {
  if (call.kind == 'e') return ordinal >= 0 && ordinal < kGroupOrdinalSlots ? call.otherDays[ordinal] : LineDays();
  return w.GroupLineDays(call.kind, ordinal);
}

void AppendComment(ClaimWriter& w, int section, long code, const std::string& text) {
  char head[48];
  if (section != 0)
    std::snprintf(head, sizeof head, "CO,%02d,%c,%09ld,", section, w.BurdenClass, code);
  else
    std::snprintf(head, sizeof head, "CO,,%c,%09ld,", w.BurdenClass, code);
  w.ClaimLineTable.push_back(head + FieldText(text));
}

// A record of an item table looked up by name, with the message of the
// look-up and the note in the claim file when it is missing.
//
// The specific-disease guidance that the fee computation adds to a visit is
// a group named only "(特)": the daily record prices it from the first
// guidance record whose name holds that mark, and so does the claim.
int LookUpItem(ClaimWriter& w, char kind, const std::string& name) {
  const ItemTable& table = TableOfKind(kind);
  int found = FindTableItem(name.c_str(), table, w.State().ElderlyRates, 0);
  if (found < 0 && kind == 'a' && name == "(特)")
    for (int i = 1; i < table.count && found < 0; ++i)
      if (Holds(table.Record(i), name)) found = i;
  if (found >= 0) return found;
  (void)FindTableItem(name.c_str(), table, w.State().ElderlyRates, 1);
  w.WriteMissingNote(name);
  return -1;
}

// The points of a table record: from the separate price's column when the
// points column holds a character, else from the points column.
long RecordPoints(const char* record) {
  const ItemRecord item = ItemRecord::OfTable(record);
  return item.Letter(ItemRecord::kPointsColumn) != ' ' ? item.Number(ItemRecord::kSeparatePriceColumn)
                                                       : item.Number(ItemRecord::kPointsColumn);
}

// The first record line of a group, read as the entry dialogs wrote it.
struct FirstLine {
  std::string text;       // without trailing blanks
  std::string name;       // up to a blank, a "<" after the first byte, or "/"
  bool hasSite = false;
  std::string site;       // between "<" and ">" (or the end of the line)
  int first = 0;          // the number after "/"
  int second = 0;         // for "t": the number after the first and what follows it
  char classChar = ' ';   // the type letter's column
};

FirstLine ReadFirstLine(const char* line, char kind) {
  FirstLine f;
  f.text = Trimmed(line, kRecordLineWidth);
  // The drawing of the receipt marks the line of an item it named in the
  // remarks with a "*" after its text; it is no part of the item.
  if (!f.text.empty() && f.text.back() == '*') f.text.pop_back();
  while (!f.text.empty() && f.text.back() == ' ') f.text.pop_back();
  f.classChar = LineColumn(line, ItemRecord::kTypeColumn);
  const std::string& t = f.text;
  size_t end = t.size();
  for (size_t i = 0; i < t.size(); i = sjis::NextChar(t, i)) {
    if (sjis::CharLength(t, i) != 1) continue;
    if (t[i] == ' ' || t[i] == '/' || (t[i] == '<' && i > 0)) {
      end = i;
      break;
    }
  }
  f.name = t.substr(0, end);
  const size_t open = Find(t, "<");
  if (open != std::string::npos) {
    f.hasSite = true;
    const size_t close = Find(t, ">", open + 1);
    std::string site = t.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    while (!site.empty() && site.back() == ' ') site.pop_back();
    f.site = site;
  }
  const size_t slash = Find(t, "/");
  if (slash != std::string::npos) {
    size_t at = slash + 1;
    auto digits = [&](int& value) {
      value = 0;
      while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
        if (value < 100000) value = value * 10 + (t[at] - '0');
        ++at;
      }
    };
    digits(f.first);
    if (kind == 't') {
      while (at < t.size() && !(t[at] >= '0' && t[at] <= '9')) at = sjis::NextChar(t, at);
      digits(f.second);
    }
  }
  return f;
}

// The value of a measurement from the comments that hold phrase (each is
// used up), or "" with found false.
struct Measured {
  bool found = false;
  std::string value;
};

Measured TakeMeasured(std::vector<std::string>& comments, const char* phrase,
                      const std::vector<std::string_view>& cuts) {
  Measured m;
  for (auto it = comments.begin(); it != comments.end();) {
    const size_t at = Find(*it, phrase);
    if (at == std::string::npos) {
      ++it;
      continue;
    }
    m.found = true;
    const std::string& c = *it;
    const size_t blank = c.find(' ', at + std::strlen(phrase));
    if (blank != std::string::npos) {
      const size_t start = c.find_first_not_of(' ', blank);
      m.value = CutAt(start == std::string::npos ? std::string() : c.substr(start), cuts);
    } else {
      const std::string cut = CutAt(c, cuts);
      const size_t digit = cut.find_first_of("0123456789");
      m.value = digit == std::string::npos ? std::string() : cut.substr(digit);
    }
    it = comments.erase(it);
  }
  return m;
}

// A measured value as the claim carries it: a short number with a leading
// 0 (95 is "095"), a number in full-width digits.
std::string ClaimValue(std::string v) {
  if (!v.empty() && v[0] >= '0' && v[0] <= '9') {
    if (v.size() < 3) v = "0" + v;
    v = ToFullWidthText(v);
  }
  return v;
}

std::string PatientName(const ClaimWriter& w) {
  std::string name(ChartHeader(w.State().Chart).PatientName());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// Asks the value the comments did not give. IDOK with the answer, else
// IDCANCEL and "".
int AskValue(ClaimWriter& w, const char* caption, const char* what, std::string& answer) {
  char prompt[256];
  std::snprintf(prompt, sizeof prompt, "患者 %sさん\n%s", PatientName(w).c_str(), what);
  OneLineQuestion question{caption, prompt, 50, 61315};
  char buffer[64] = "";
  const int result = w.Engine().Host().Ask(question, buffer);
  answer = result == IDOK ? buffer : "";
  return result == IDOK ? IDOK : IDCANCEL;
}

// One group of a measured value (oxygen saturation or the count of glucose
// self-measurements): from the comments, else asked while the call has
// found none.
std::string MeasuredValue(ClaimWriter& w, std::vector<std::string>& comments, bool glucose, int& foundCount) {
  const char* phrase = glucose ? "血糖自己測定" : "動脈血酸素";
  const std::vector<std::string_view> cuts =
      glucose ? std::vector<std::string_view>{"回"} : std::vector<std::string_view>{"％", "%"};
  Measured m = TakeMeasured(comments, phrase, cuts);
  if (m.found) ++foundCount;
  std::string v = m.value;
  if (!m.found && foundCount == 0) {
    std::string typed;
    const int answer = glucose ? AskValue(w, "自己測定回数", "自己測定回数を半角数字で入れて下さい", typed)
                               : AskValue(w, "酸素飽和度入力", "酸素飽和度を半角数字で入れて下さい", typed);
    if (answer == IDOK) {
      ++foundCount;
      v = CutAt(typed, cuts);
    }
  }
  return ClaimValue(v);
}

// The era year of a date of issue: the era the month belongs to.
int EraYear(int yearMonth) {
  const int year = yearMonth / 100;
  return yearMonth >= 201905 ? year - 2018 : year - 1988;
}

class TreatmentWriter {
public:
  TreatmentWriter(ClaimWriter& w, char kind) : w_(w) {
    call_.kind = kind;
    call_.section = ProcedureSectionOf(kind);
  }

  int Write(const SectionList& list, bool homeCareList);

private:
  int WriteGroup(const CollectedItem& item, int ordinal);
  // The lines of the undated rules; added tells whether the rule put the
  // group's points into the sum itself. 0, or -1 when an item is missing.
  int WriteUndated(const FirstLine& f, const char* record, int first, int summary, long P, long G, int n, const LineDays& days,
                   std::vector<std::string>& comments, bool siteWritten, bool additions, bool& added);

  ClaimWriter& w_;
  SectionCall call_;
};

int TreatmentWriter::Write(const SectionList& list, bool homeCareList) {
  ClaimWriter& w = w_;
  w.ClaimLineTable.clear();
  int used = 0;
  for (int i = 0; i <= kLastGroupEntry; ++i)
    if (list[i].Times != 0) ++used;
  if (used == 0) return 0;
  std::vector<int> ordinals;
  if (homeCareList)
    for (int i = 1; i <= kLastGroupEntry && static_cast<int>(ordinals.size()) < kMaxHomeOrdinals; ++i)
      if (list[i].Times != 0) ordinals.push_back(i);
  const char entry = w.BurdenClass;
  std::vector<CollectedItem> items;
  (void)w.CollectItems(call_.kind, items);
  if (items.empty()) return 0;
  if (call_.kind == 'e') CountOtherDays(w.State(), call_.otherDays);

  for (size_t k = 0; k < items.size(); ++k) {
    const CollectedItem& item = items[k];
    if (item.id.empty() || item.id[0] == ' ') continue;
    w.BurdenClass = item.burden ? item.burden : entry;
    const bool attached = item.id[0] == call_.kind;
    const int ordinal = std::atoi(item.id.c_str() + (attached ? 1 : 0));
    if (homeCareList) {
      bool noted = false;
      for (int o : ordinals) noted = noted || o == ordinal;
      if (!noted) continue;
    }
    if (attached) {
      if (k == 0) call_.enemaMark = true;
      AttachedGroupCall a;
      a.kind = call_.kind;
      a.ordinal = ordinal;
      a.count = item.count;
      a.section = call_.section;
      a.enemaMark = call_.enemaMark;
      a.undatedGroups = call_.undatedWritten;
      LineDays days;
      if (call_.kind == 'e') {
        days = DayRow(w, call_, ordinal);
        a.days = &days;
      }
      if (WriteAttachedGroup(w, a) != 0) return w.DropSection(entry);
      continue;
    }
    if (WriteGroup(item, ordinal) != 0) return w.DropSection(entry);
  }
  return w.EndSection(entry);
}

int TreatmentWriter::WriteGroup(const CollectedItem& item, int ordinal) {
  ClaimWriter& w = w_;
  const ReceiptState& s = w.State();
  const char kind = call_.kind;
  const int section = call_.section;
  const int first = FindPointer(kind, ordinal, s.Chart.pointers);
  if (first < 0) return 0;  // the receipt does not count a group without lines either
  int summary = -1;
  for (int i = first + 1; i < kRecordLineCount; ++i)
    if (s.Chart.recordLines[i][0] == ' ' || s.Chart.recordLines[i][0] == '\0') {
      summary = i;
      break;
    }
  if (summary < 0) return 0;
  const FirstLine f = ReadFirstLine(s.Chart.recordLines[first], kind);
  const int n = item.count;
  const LineDays days = DayRow(w, call_, ordinal);

  // Additions, from the letters after the group's points. The summary line
  // is read even when comment lines stand before it, so a commented group
  // keeps the additions its points include.
  long A = 0, T = 0;
  if (kind != 'h') {
    const std::string line = Trimmed(s.Chart.recordLines[summary], kRecordLineWidth);
    const char ageLetters[3] = {'j', 'b', 'g'}, timeLetters[3] = {'e', 'h', 'n'};
    for (int i = 0; i < 3; ++i) {
      if (sjis::FindChar(line, ageLetters[i]) != std::string::npos) A = kAgeAdditions[i];
      if (sjis::FindChar(line, timeLetters[i]) != std::string::npos) T = kTimeAdditions[i];
    }
  }

  if (f.name == "浣腸") {
    call_.enemaMark = true;
    return 0;
  }
  std::vector<std::string> comments;
  for (int i = first + 1; i < summary; ++i) {
    const char* line = s.Chart.recordLines[i];
    if (line[0] != '*') continue;
    if (static_cast<int>(comments.size()) < kMaxComments) comments.push_back(Trimmed(line + 1, kRecordLineWidth - 1));
  }
  const long G = std::atol(s.Chart.recordLines[summary] + 1);
  // A package fee is no guidance table's item: its code is the fee table's.
  if (kind == 'a') {
    const int package = PackageFeeRecord(f.name, G);
    if (package >= 0) {
      const long code = std::atol(TableOfKind('u').ClaimCode(package));
      const char savedClass = w.BurdenClass;
      w.AppendDetail(DetailLineOf(13, code, 0, G, n, kMergeNone, days));
      w.jsum += static_cast<long>(n) * G;
      w.BurdenClass = savedClass;
      return 0;
    }
  }
  const int found = LookUpItem(w, kind, f.name);
  if (found < 0) return -1;
  const char* record = TableOfKind(kind).Record(found);
  const long P = RecordPoints(record);
  LastClaimCode = static_cast<int>(ClaimCodeOf(kind, found));
  long Q = 0;
  if (kind == 'o' && ItemRecord::OfTable(record).Letter(ItemRecord::kThirdLetterColumn) == 'p') {
    const size_t digit = f.name.find_first_of("0123456789");
    Q = digit == std::string::npos ? 1 : std::atol(f.name.c_str() + digit);
    const std::string cut = f.name.substr(0, digit);
    const int again = LookUpItem(w, kind, cut);
    if (again < 0) return -1;
    LastClaimCode = static_cast<int>(ClaimCodeOf(kind, again));
  }
  // The question names the item's own code: it is looked up first.
  const char savedClass = w.BurdenClass;

  bool siteWritten = false;
  if (A == 0 && T == 0 && f.hasSite) {
    const std::string site = ToFullWidthText(f.site);
    std::string codes;
    if (n > 0 && w.CodeCommentPhrase(site.c_str(), codes) == 1)
      AppendComment(w, section, kSiteCoded, codes);
    else
      AppendComment(w, section, kFreeText, site);
    siteWritten = true;
  }

  const long code = LastClaimCode;
  const bool additions = A != 0 || T != 0 || Holds(f.name, "真皮");

  // Dated groups. A treatment with one number (a day and no month) is
  // dated by its day of the act, as a cast is.
  const bool cast = kind == 't' && Holds(f.text, "ｷﾞﾌﾟｽ");
  int N = kind == 't' ? f.second : f.first;
  if (kind == 't' && (cast || f.second == 0)) N = f.first;
  bool jsumAdded = false;
  if (N != 0 && (kind == 'o' || kind == 'a' || kind == 't')) {
    const std::string D = FullWidthTwoDigits(N);
    if (kind == 'o' || kind == 't') {
      if (kind == 't' && !cast && f.second != 0)
        AppendComment(w, siteWritten ? 0 : section, kTreatmentDate, FullWidthTwoDigits(f.first) + D);
      else
        AppendComment(w, siteWritten ? 0 : section, kDayOfAct, D);
      w.AppendDetail(DetailLineOf(kind == 'o' ? 0 : section, code, kind == 'o' ? Q : 0, P, n, kMergeSameSection, days));
    } else {
      w.AppendDetail(DetailLineOf(13, code, 0, P, n, kMergeNone, days));
      const int ym = s.Totals.TreatmentYearMonth;
      char issued[16];
      std::snprintf(issued, sizeof issued, "%02d%02d%02d", EraYear(ym) % 100, ym % 100, N % 100);
      if (Holds(f.text, "療養費同意書"))
        AppendComment(w, 0, kConsentIssued, ToFullWidthText(issued));
      else if (Holds(f.text, "情報") || Holds(f.text, "交付料"))
        AppendComment(w, 0, kInformationIssued, D);
      else if (Holds(f.text, "意見書"))
        AppendComment(w, 0, kOpinionIssued, ToFullWidthText(issued));
    }
  } else {
    const int result =
        WriteUndated(f, record, first, summary, P, G, n, days, comments, siteWritten, additions, jsumAdded);
    if (result != 0) return result;
    ++call_.undatedWritten;
  }

  if (A != 0) w.AppendDetail(DetailLineOf(section, A, 0, G, n, kMergeGroupEnd, days));
  if (T != 0) w.AppendDetail(DetailLineOf(section, T, 0, G, n, kMergeGroupEnd, days));
  if (Holds(f.name, "真皮")) w.AppendDetail(DetailLineOf(section, kDermisAddition, 0, G, n, kMergeGroupEnd, days));

  WriteGroupComments(w, CommentVariant::A, comments);
  if (!jsumAdded) w.jsum += static_cast<long>(n) * G;
  w.BurdenClass = savedClass;
  return 0;
}

int TreatmentWriter::WriteUndated(const FirstLine& f, const char* record, int first, int summary, long P, long G, int n,
                                  const LineDays& days, std::vector<std::string>& comments, bool siteWritten,
                                  bool additions, bool& added) {
  ClaimWriter& w = w_;
  const ReceiptState& s = w.State();
  const char kind = call_.kind;
  const int section = call_.section;
  const long code = LastClaimCode;
  const DayTables& dayTables = s.Days;
  // The group's points once its additions carry them, else the act's own.
  const long own = additions ? G : P;
  auto addOwn = [&]() {
    w.jsum += static_cast<long>(n) * own;
    added = true;
  };
  auto dayComments = [&](long commentCode, const DayList& list) {
    for (int i = 0; i < list.count; ++i) AppendComment(w, 14, commentCode, FullWidthTwoDigits(list.days[i]));
  };

  // A house call: the fee of the call, then its additions of the group.
  if (kind == 'h' && f.classChar >= '1' && f.classChar <= '3') {
    const int call = LookUpItem(w, 'h', "往診");
    if (call < 0) return -1;
    w.AppendDetail(DetailLineOf(14, ClaimCodeOf('h', call), 0, ItemRecord::OfTable(TableOfKind('h').Record(call)).Number(ItemRecord::kPointsColumn), n,
                                kMergeNone, days));
    const char* second = s.Chart.recordLines[first + 1];
    if (first + 1 == summary) {
      dayComments(kHouseCallDay, dayTables.HomeCareTypeDays[0]);
    } else {
      const FirstLine addition = ReadFirstLine(second, 'h');
      const int found = LookUpItem(w, 'h', addition.name);
      if (found < 0) return -1;
      w.AppendDetail(DetailLineOf(14, ClaimCodeOf('h', found), 0, G, n, kMergeGroupEnd, days));
      if (addition.classChar == '2') dayComments(kHouseCallDay, dayTables.HomeCareTypeDays[1]);
      if (addition.classChar == '3') dayComments(kHouseCallDay, dayTables.HomeCareTypeDays[2]);
    }
    return 0;
  }
  if (kind == 'h' && f.classChar == '4' && dayTables.HomeVisitDays.count > 0) {
    w.AppendDetail(DetailLineOf(14, code, 0, ItemRecord::OfTable(record).Number(ItemRecord::kPointsColumn), n, kMergeNone, days));
    dayComments(kHomeVisitDay, dayTables.HomeVisitDays);
    return 0;
  }
  if (kind == 'a' && Holds(f.text, "薬剤情報")) {
    w.AppendDetail(DetailLineOf(13, code, 0, P, n, kMergeNone, days));
    addOwn();
    return 0;
  }
  if (kind == 'a' && Holds(f.text, "特定薬剤治療管理料")) {
    std::string v;
    bool foundHere = false;
    for (auto it = comments.begin(); it != comments.end();) {
      if (!Holds(*it, "血中濃度測定薬剤名")) {
        ++it;
        continue;
      }
      const size_t blank = it->find(' ');
      if (blank != std::string::npos) {
        const size_t start = it->find_first_not_of(' ', blank);
        v = start == std::string::npos ? std::string() : it->substr(start);
        foundHere = true;
      }
      it = comments.erase(it);
    }
    if (foundHere) ++call_.drugNameFound;
    if (!foundHere && call_.drugNameFound == 0) {
      std::string typed;
      if (AskValue(w, "血中濃度測定薬剤名", "血中濃度測定薬剤名を入れて下さい", typed) == IDOK) v = typed;
    }
    w.AppendDetail(DetailLineOf(13, code, 0, P, n, kMergeNone, days));
    AppendComment(w, 0, kDrugMeasured, ToFullWidthText(v));
    addOwn();
    return 0;
  }
  const bool homeOxygen = kind == 'h' && Holds(f.text, "在宅酸素療法指導");
  const bool concentrator = kind == 'h' && Holds(f.text, "在宅酸素療法酸素濃縮装置") && call_.saturationFound == 0;
  const bool glucose = kind == 'h' && Holds(f.text, "血糖自己測定");
  if (homeOxygen || concentrator || glucose) {
    DetailLine line = DetailLineOf(14, code, 0, P, n, kMergeNone, days);
    line.commentCode[0] = glucose ? kSelfMeasurements : kSaturation;
    line.commentText[0] = glucose ? MeasuredValue(w, comments, true, call_.selfMeasurementFound)
                                  : MeasuredValue(w, comments, false, call_.saturationFound);
    w.AppendDetail(line);
    if (glucose) call_.homeOxygenPending = 0;
    else ++call_.homeOxygenPending;
    addOwn();
    return 0;
  }

  // The general rule. The other items are written as treatments are: an
  // act the sum counts stands in the file.
  const bool supply = Holds(f.text, "酸素") || Holds(f.text, "呼吸") || Holds(f.text, "材料加算");
  const bool addition = Holds(f.text, "加算") && !Holds(f.text, "注射針") && !Holds(f.text, "ターミナルケア") &&
                        !Holds(f.text, "ﾀｰﾐﾅﾙｹｱ") && !Holds(f.text, "死亡");
  if (supply) {
    const int mode = call_.homeOxygenPending == 0 ? kMergeNone : kMergeSameSection;
    const int lineSection = kind == 't' || kind == 'o' || kind == 'e' ? section : 0;
    w.AppendDetail(DetailLineOf(lineSection, code, 0, P, n, mode, days));
    addOwn();
    return 0;
  }
  if (addition && !Holds(f.text, "時間加算")) {
    w.AppendDetail(DetailLineOf(0, code, 0, P, n, kind == 'h' ? kMergeCarrySum : kMergeSameSection, days));
    addOwn();
    return 0;
  }
  if (addition) {
    const size_t blank = f.text.find(' ');
    const long minutes = blank == std::string::npos ? 0 : std::atol(f.text.c_str() + blank + 1);
    w.AppendDetail(DetailLineOf(0, code, minutes, G, n, kMergeCarrySum, days));
    w.jsum += static_cast<long>(n) * G;
    added = true;
    return 0;
  }
  if (siteWritten)
    w.AppendDetail(DetailLineOf(0, code, 0, P, n, kMergeSameSection, days));
  else
    w.AppendDetail(DetailLineOf(section, code, 0, P, n, kMergeNone, days));
  call_.homeOxygenPending = 0;
  addOwn();
  return 0;
}

}  // namespace

int WriteTreatmentSection(ClaimWriter& w, char kind) {
  SectionKind list;
  if (!SectionOfLetter(kind, list)) return 0;
  TreatmentWriter writer(w, kind);
  return writer.Write(w.State().Sections[list], kind == 'h');
}

int WriteHomeCareSupplySection(ClaimWriter& w) {
  TreatmentWriter writer(w, 'h');
  return writer.Write(w.State().Sections[SectionKind::HomeCareSupply], true);
}

int WriteOtherItemsSection(ClaimWriter& w) {
  TreatmentWriter writer(w, 'e');
  return writer.Write(w.State().Sections[SectionKind::Other], false);
}
