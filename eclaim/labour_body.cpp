// The body of a labour-accident patient: one table of detail and comment
// lines for the whole patient, filled section by section in the claim's
// order and written once at its end, and the simpler section writers
// (consultations, certificate fees, drugs, prescription and slip fees,
// injections, remarks). Points go to jsum, amounts in yen to rkinsum.
#include "core/item_record.h"
#include "eclaim/labour_claim.h"
#include "eclaim/labour_lines.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "eclaim/claim_writer.h"
#include "eclaim/detail_line.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace labour_lines {

// Gives an empty string for an index outside the record, so callers may pass summary + 1
// unchecked. The length is bounded because a line can fill its width without a terminator.
std::string Line(const ReceiptState& s, int i) {
  if (i < 0 || i >= kRecordLineCount) return std::string();
  std::string text(s.Chart.recordLines[i], strnlen(s.Chart.recordLines[i], kRecordLineWidth));
  const size_t last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos ? 0 : last + 1);
  return text;
}

// Walks down from a group's first line to the line that starts with a blank, which holds the
// group's points. An empty line or the end of the record gives -1, and so does a negative first,
// so GroupFirstLine's result can be passed unchecked.
int SummaryLine(const ReceiptState& s, int first) {
  if (first < 0) return -1;
  for (int i = first; i < kRecordLineCount; ++i) {
    const char c = s.Chart.recordLines[i][0];
    if (c == ' ') return i;
    if (c == '\0') return -1;
  }
  return -1;
}

int GroupFirstLine(const ReceiptState& s, char kind, const std::string& id) {
  return FindPointer(kind, std::atoi(id.c_str()), s.Chart.pointers);
}

std::string NameOf(std::string_view line) { return std::string(line.substr(0, line.find(' '))); }

// Gives the quantity in thousandths: "X 2.5" is 2 * 1000 + 5 * 100 = 2500. scale falls to 0 after
// three decimals, so 1.2345 gives 1234. A line with no blank gives 0.
long QuantityAfterName(std::string_view line) {
  size_t at = line.find(' ');
  if (at == std::string_view::npos) return 0;
  while (at < line.size() && line[at] == ' ') ++at;
  long whole = 0, fraction = 0, scale = 1000;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') whole = whole * 10 + (line[at++] - '0');
  if (at < line.size() && line[at] == '.') {
    ++at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
      scale /= 10;
      if (scale > 0) fraction += (line[at] - '0') * scale;
      ++at;
    }
  }
  return whole * 1000 + fraction;
}

// atol stops at the first character that is no digit, so "  120x3" gives 120 and text without a
// number gives 0.
long LeadingNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  return std::atol(std::string(text.substr(at, 12)).c_str());
}

// Puts a fee's value, in points or yen, and its claim code into the caller's variables. Both
// become 0 when the fee is missing, so a value needed later has to be saved first. A fee of 0
// still counts as found.
bool Fee(const ReceiptState& s, const char* code, long& points, long& claimCode) {
  ScopedElectronicClaimMode claimMode;
  const int value = ConstPoints(code, s.ElderlyRates);
  points = value < 0 ? 0 : value;
  claimCode = value < 0 ? 0 : LastClaimCode;
  return value >= 0;
}

long RowCode(const ItemTable& table, int row) { return std::atol(table.ClaimCode(row)); }

// Views the record text in place, up to its end mark or, without one, the terminator or the
// buffer's size. Edits to the chart's text show through the view.
std::string_view RecordText(const ReceiptState& s) {
  const char* text = s.Chart.recordText;
  const char* eof = RecordTextEof(text);
  return std::string_view(text, eof ? static_cast<size_t>(eof - text) : strnlen(text, kRecordTextSize));
}

bool AnyTimes(const ReceiptState& s, char kind) {
  SectionKind section;
  if (!SectionOfLetter(kind, section)) return false;
  const SectionList& list = s.Sections[section];
  for (int i = 1; i < kSectionEntries; ++i)
    if (list[i].Times != 0) return true;
  return false;
}

// Zero becomes an empty field, 2000 becomes "2" and 2500 becomes "2.500".
std::string Thousandths(long q) {
  if (q == 0) return std::string();
  char text[32];
  if (q % 1000 == 0)
    std::snprintf(text, sizeof text, "%ld", q / 1000);
  else
    std::snprintf(text, sizeof text, "%ld.%03ld", q / 1000, q % 1000);
  return text;
}

bool Usable(const CollectedItem& item) { return !item.id.empty() && item.id[0] != ' '; }

}  // namespace labour_lines

using namespace labour_lines;

namespace {

constexpr int kLeaveHelp = 61323;

// Matches the whole name: a blank or the end must follow it, so JDT does not match a JDTYK row.
// The first and last rows are not searched.
bool HasFee(const char* code) {
  const ItemTable& fees = TableOfKind('u');
  const size_t length = std::strlen(code);
  for (int i = 1; i < fees.count - 1; ++i) {
    const char* record = fees.Record(i);
    if (std::strncmp(record, code, length) == 0 && (record[length] == ' ' || record[length] == '\0')) return true;
  }
  return false;
}

}  // namespace

std::vector<CollectedItem> LabourClaim::GroupItems(char kind) {
  std::vector<CollectedItem> items;
  writer_.CollectItems(kind, items);
  items.erase(std::remove_if(items.begin(), items.end(), [](const CollectedItem& item) { return !Usable(item); }),
              items.end());
  return items;
}

// Puts one row at the end of ClaimLineTable without touching jsum or rkinsum, so the caller adds
// what it appended. Quantity is a whole number for SI and thousandths for other tags. Zero
// quantity or points leave an empty field, while a count of 0 is written.
void LabourClaim::AppendRosaiDetail(const char* tag, int section, long code, long quantity, long points, int count,
                                    long yen, int mergeMode) {
  const bool whole = std::strcmp(tag, "SI") == 0;
  char number[32];
  std::vector<std::string> f;
  f.push_back(tag);
  f.push_back(mergeMode != kRosaiNewLine ? std::string() : FormatSection(section, code));
  std::snprintf(number, sizeof number, "%09ld", code);
  f.push_back(number);
  if (whole) {
    std::snprintf(number, sizeof number, "%ld", quantity);
    f.push_back(quantity ? std::string(number) : std::string());
  } else {
    f.push_back(Thousandths(quantity));
  }
  std::snprintf(number, sizeof number, "%ld", points);
  f.push_back(points ? std::string(number) : std::string());
  std::snprintf(number, sizeof number, "%d", count);
  f.push_back(number);
  if (yen != 0) {
    std::snprintf(number, sizeof number, "%ld", yen);
    f.push_back(number);
  }
  for (int i = 0; i < 37; ++i) f.push_back(std::string());
  // Fields 4 and 5 are points and count. For two drugs of 30 points given 3 times, the first row
  // is appended with 30 and 3, then the second clears them there and carries them itself. A
  // comment row has other fields in those places and is left alone.
  if (mergeMode > 0 && !ClaimLineTable.empty()) {
    // The group's points and count stand on its last line only.
    std::vector<std::string> before = SplitClaimFields(ClaimLineTable.back());
    if (before.size() > 5 && before[0] != "CO") {
      before[4].clear();
      before[5].clear();
      ClaimLineTable.back() = JoinClaimFields(before);
    }
  }
  ClaimLineTable.push_back(JoinClaimFields(f));
}

void LabourClaim::AppendComment(const char* section, long code, const std::string& text) {
  char head[64];
  std::snprintf(head, sizeof head, "CO,%s,%c,%09ld,", section, writer_.BurdenClass, code);
  ClaimLineTable.push_back(head + text);
}

// The rows wait in the table because a later row can still clear fields of the one before it. jsum
// and rkinsum are not reset here, so they must be started for the patient before this runs.
void LabourClaim::WriteRosaiBody() {
  ClaimLineTable.clear();
  WriteRosaiFirstVisit();
  WriteRosaiRevisit();
  WriteRosaiTreatments('a');
  WriteRosaiCertificateFees();
  WriteRosaiTreatments('h');
  for (char kind : {'p', 's', 'c'}) WriteRosaiDrugs(kind);
  WriteRosaiPrescriptionFee();
  for (char kind : {'m', 'v', 'q'}) WriteRosaiInjections(kind);
  WriteRosaiTreatments('t');
  WriteRosaiTreatments('o');
  WriteRosaiExaminations();
  WriteRosaiXrays();
  WriteRosaiTreatments('e');
  WriteRosaiPrescriptionSlipFee();
  WriteRosaiComments();
  for (const std::string& row : ClaimLineTable) {
    writer_.ClaimLineBuffer = row;
    (void)writer_.WriteClaimLine(1);
  }
  ClaimLineTable.clear();
  // Compares what the sections added up with the receipt's own points and yen. The rows have
  // already gone to the writer, so a difference is shown to the user but does not hold them back.
  if (ReceiptPoints != jsum || kin != rkinsum) {
    const ChartHeader header(State().Chart);
    const std::string_view chart = header.Trimmed(HeaderLine::ChartName);
    char text[256];
    std::snprintf(text, sizeof text, "%.*s %.*s sum=%ld jsum=%ld kin=%ld rkinsum=%ld",
                  static_cast<int>(chart.size() > 2 ? chart.size() - 2 : 0), chart.size() > 2 ? chart.data() + 2 : "",
                  static_cast<int>(header.Trimmed(HeaderLine::PatientName).size()),
                  header.Trimmed(HeaderLine::PatientName).data(), ReceiptPoints, jsum, kin, rkinsum);
    Tell(text, MB_OK);
  }
}

// A yen row opens section 11 for an item, then the digits of its id add rows in points: an id with
// 1 and 3 adds JFE and JFN. Other digits add nothing.
void LabourClaim::WriteRosaiFirstVisit() {
  const ReceiptState& s = State();
  for (const CollectedItem& item : GroupItems('f')) {
    long yen = 0, code = 0;
    if (Fee(s, "JLFF", yen, code)) {
      AppendRosaiDetail("SI", 11, code, 0, 0, item.count, yen, kRosaiNewLine);
      rkinsum += yen * item.count;
    }
    for (char digit : item.id) {
      const char* fee = digit == '1' ? "JFE" : digit == '2' ? "JFH" : digit == '3' ? "JFN" : nullptr;
      long points = 0;
      if (!fee || !Fee(s, fee, points, code)) continue;
      AppendRosaiDetail("SI", 11, code, 0, points, item.count, 0, kRosaiContinues);
      jsum += points * item.count;
    }
  }
}

// Element 0 is the count for both yen fees, JLRR in section 12 and JLI in section 13. Elements 1
// to 4 count the additions in points.
void LabourClaim::WriteRosaiRevisit() {
  const ReceiptState& s = State();
  const int* R = s.Counters.RevisitDigitCount;
  const int c0 = R[0];
  long yen = 0, code = 0, points = 0;
  if (c0 > 0 && Fee(s, "JLRR", yen, code)) {
    AppendRosaiDetail("SI", 12, code, 0, 0, c0, yen, kRosaiNewLine);
    rkinsum += yen * c0;
  }
  int busyDays = 0;
  for (int d = 1; d < kDaySlots; ++d)
    if (s.Days.VisitDayCode[d] > 1) ++busyDays;
  if (busyDays > 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", busyDays);
    AppendComment("12", 840000002, FullWidthField(digits));
  }
  auto fee = [&](const char* name, int count, int section, int mode) {
    if (count <= 0 || !Fee(s, name, points, code)) return;
    AppendRosaiDetail("SI", section, code, 0, points, count, 0, mode);
    jsum += points * count;
  };
  fee("JRP", R[1], 12, kRosaiContinues);
  // With c0 at 0 there is no JLRR row to continue, so this row opens section 12 itself.
  fee("JRPR", s.Labour.RosaiSpecialCount, 12, c0 > 0 ? kRosaiContinues : kRosaiNewLine);
  fee("JRE", R[2], 12, kRosaiContinues);
  fee("JRH", R[3], 12, kRosaiContinues);
  fee("JRN", R[4], 12, kRosaiContinues);
  if (c0 > 0 && Fee(s, "JLI", yen, code)) {
    AppendRosaiDetail("SI", 13, code, 0, 0, c0, yen, kRosaiNewLine);
    rkinsum += yen * c0;
  }
}

void LabourClaim::WriteRosaiCertificateFees() {
  const ReceiptState& s = State();
  for (const RosaiFeeEntry& entry : s.Labour.RosaiFeeEntries) {
    // An amount of 0 ends the list, so entries after it are not read.
    if (entry.Amount == 0) break;
    long code = 0;
    const std::string name(entry.Text, strnlen(entry.Text, sizeof entry.Text));
    if (name == "5号等取扱料") {
      long yen = 0;
      (void)Fee(s, "JL5", yen, code);
    } else {
      code = RowCode(TableOfKind('e'), entry.TableRow);
    }
    AppendRosaiDetail("SI", 13, code, 0, 0, 1, entry.Amount, kRosaiNewLine);
    rkinsum += entry.Amount;
    if (name.find("休業") == std::string::npos) continue;
    char typed[64] = {};
    const OneLineQuestion question{"休業証明", "始月日、終月日、発行月日を 0904 0930 1006 のように入れてください。", 50,
                                   kLeaveHelp};
    if (engine_.Host().Ask(question, typed) != IDOK) typed[0] = '\0';
    long from = 0, to = 0, issued = 0;
    char* at = typed;
    // Base 10 keeps a leading zero from meaning octal: 0904 0930 1006 reads as 904, 930 and 1006.
    // 904 / 100 is 9 and 904 % 100 is 4, so the two texts are 09040930 and 1006.
    from = std::strtol(at, &at, 10);
    to = std::strtol(at, &at, 10);
    issued = std::strtol(at, &at, 10);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld%02ld%02ld%02ld", from / 100 % 100, from % 100, to / 100 % 100, to % 100);
    AppendComment("", 840800001, FullWidthField(text));
    std::snprintf(text, sizeof text, "%02ld%02ld", issued / 100 % 100, issued % 100);
    AppendComment("", 840800002, FullWidthField(text));
  }
}

void LabourClaim::WriteRosaiDrugs(char kind) {
  ReceiptState& s = State();
  if (!AnyTimes(s, kind)) return;
  const int section = kind == 'p' ? 21 : kind == 's' ? 22 : 23;
  // Drugs of a visit that has a prescription slip are dispensed outside
  // and not claimed: their kind letters go out of the engine's copy.
  char* text = s.Chart.recordText;
  const int end = static_cast<int>(RecordText(s).size());
  // From a "#B" the scan goes back to the nearest "!" or the start of the text and changes the
  // drug letters in between: "!#p#B" becomes "!#0#B". The text keeps its length, so end stays
  // right, and the change remains in the chart after this method.
  for (int i = 0; i + 1 < end; ++i) {
    if (text[i] != '#' || text[i + 1] != 'B') continue;
    int start = i;
    while (start > 0 && text[start] != '!') --start;
    for (int j = start; j + 1 < i; ++j)
      if (text[j] == '#' && (text[j + 1] == 'p' || text[j + 1] == 's' || text[j + 1] == 'c')) text[j + 1] = '0';
  }
  std::vector<CollectedItem> items;
  const int dispensing = writer_.CollectItems(kind, items);
  const ItemTable& table = TableOfKind(kind);
  for (const CollectedItem& item : items) {
    if (!Usable(item)) continue;
    const int first = GroupFirstLine(s, kind, item.id);
    const int summary = SummaryLine(s, first);
    if (first < 0 || summary < 0) continue;
    // P is the whole group's points. It goes on the drug rows, where the last one keeps it, but
    // into jsum once: 30 points given 3 times add 90, however many drugs there are.
    const long P = LeadingNumber(Line(s, summary));
    bool firstLine = true;
    for (int i = first; i < summary; ++i) {
      const std::string line = Line(s, i);
      if (line.empty() || line[0] == '*') continue;
      const std::string name = NameOf(line);
      const int row = FindTableItem(name.c_str(), table, 0, 1);
      if (row < 0) return;
      AppendRosaiDetail("IY", section, RowCode(table, row), QuantityAfterName(line), P, item.count, 0,
                        firstLine ? kRosaiNewLine : kRosaiClosesGroup);
      firstLine = false;
    }
    jsum += item.count * P;
  }
  long points = 0, code = 0;
  if (dispensing > 0 && Fee(s, kind == 'c' ? "JDC" : "JDP", points, code)) {
    AppendRosaiDetail("SI", section, code, 0, points, dispensing, 0, kRosaiNewLine);
    jsum += points * dispensing;
  }
}

// Runs only when the record has a "#b". The local function line writes one fee, adds its points to
// jsum and reports whether it did, so that a following row can depend on it.
void LabourClaim::WriteRosaiPrescriptionFee() {
  const ReceiptState& s = State();
  const std::string_view text = RecordText(s);
  if (text.find("#b") == std::string_view::npos) return;
  const int* d = s.Counters.PrescriptionFeeDigits;
  long points = 0, code = 0, a = 0;
  auto line = [&](const char* fee, int section, int count, int mode) {
    if (count <= 0 || !Fee(s, fee, points, code)) return false;
    AppendRosaiDetail("SI", section, code, 0, points, count, 0, mode);
    jsum += points * count;
    return true;
  };
  if (line("JD", 25, d[0], kRosaiNewLine)) a = points;
  (void)line("JDPP", 25, d[3], kRosaiNewLine);
  if (d[1] > 0 && Fee(s, "JDI", points, code)) {
    // The row shows JD's points plus JDI's, but jsum takes only JDI's, since JD's were added with
    // its own row. With JD at 42 and JDI at 3 the row shows 45 and jsum grows by 3 a count.
    AppendRosaiDetail("SI", 25, code, 0, a + points, d[1], 0, kRosaiClosesGroup);
    jsum += points * d[1];
  }
  // Claimed once, however high the counters are: d[6] is enough alone, while d[2] needs d[7]
  // beside it.
  if (d[6] > 0 || (d[2] > 0 && d[7] > 0)) (void)line("JDTYK", 25, 1, kRosaiNewLine);
  (void)line("JDG1", 25, d[8], kRosaiNewLine);
  (void)line("JDG2", 25, d[9], kRosaiNewLine);
  // Counts "#w" and "#x" together. JMY follows only where JMD was written, with the same count.
  int w = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '#' && (text[i + 1] == 'w' || text[i + 1] == 'x')) ++w;
  if (line("JMD", 26, w, kRosaiNewLine)) (void)line("JMY", 26, w, kRosaiContinues);
  // A table without the fee has nothing to claim for it (and no message).
  if (HasFee("JDT") && Fee(s, "JDT", points, code) && points != 0) (void)line("JDT", 27, 1, kRosaiNewLine);
}

// Depends on "#B", where WriteRosaiPrescriptionFee depends on "#b". JDTYS is claimed once at most,
// the other fees by their counters.
void LabourClaim::WriteRosaiPrescriptionSlipFee() {
  const ReceiptState& s = State();
  if (RecordText(s).find("#B") == std::string_view::npos) return;
  const int* d = s.Counters.SlipFeeDigits;
  long points = 0, code = 0;
  auto line = [&](const char* fee, int count) {
    if (count <= 0 || !Fee(s, fee, points, code)) return;
    AppendRosaiDetail("SI", 80, code, 0, points, count, 0, kRosaiNewLine);
    jsum += points * count;
  };
  line("JDR", d[0]);
  line("JDRP", d[3]);
  line("JDRI", d[1]);
  if (d[6] > 0 || d[7] > 0) line("JDTYS", 1);
  line("JDRG1", d[8]);
  line("JDRG2", d[9]);
}

// Writes a group's fee row, then its additions, then its drugs. The order matters, since additions
// and drugs carry no section of their own.
void LabourClaim::WriteRosaiInjections(char kind) {
  const ReceiptState& s = State();
  if (!AnyTimes(s, kind)) return;
  const std::vector<CollectedItem> items = GroupItems(kind);
  const int section = kind == 'm' ? 31 : kind == 'v' ? 32 : 33;
  const ItemTable& table = TableOfKind(kind);
  long points = 0, code = 0;
  for (const CollectedItem& item : items) {
    const int first = GroupFirstLine(s, kind, item.id);
    const int summary = SummaryLine(s, first);
    if (first < 0 || summary < 0) continue;
    const std::string S = Line(s, summary);
    bool feeLine = true;
    // For kind q the fee is the technique named on the line after the summary. An empty line or
    // one starting with "[" gives no fee row; an unknown name is noted in the file and gives none
    // either.
    if (kind == 'q') {
      const std::string technique = NameOf(Line(s, summary + 1));
      feeLine = false;
      if (!technique.empty() && technique[0] != '[') {
        const int row = FindTableItem(technique.c_str(), table, 0, 1);
        if (row < 0) {
          writer_.WriteMissingNote("特殊注射");
        } else {
          points = ItemRecord::OfTable(table.Record(row)).Number(ItemRecord::kPointsColumn);
          code = RowCode(table, row);
          feeLine = true;
        }
      }
    } else {
      feeLine = Fee(s, kind == 'm' ? "JIM" : "JIV", points, code);
    }
    if (feeLine) {
      AppendRosaiDetail("SI", section, code, 0, points, item.count, 0, kRosaiNewLine);
      jsum += points * item.count;
    }
    // For an empty summary find_first_not_of returns npos; min turns that into the size, so substr
    // gives an empty string instead of throwing.
    const std::string rest = S.substr(std::min(S.size(), S.find_first_not_of(' ')));
    if (rest.find('w') != std::string::npos && Fee(s, "JMI", points, code)) {
      AppendRosaiDetail("SI", section, code, 0, points, item.count, 0, kRosaiContinues);
      jsum += points * item.count;
    }
    if (rest.find('b') != std::string::npos && Fee(s, "JMB", points, code)) {
      AppendRosaiDetail("SI", section, code, 0, points, item.count, 0, kRosaiContinues);
      jsum += points * item.count;
    }
    const long P = LeadingNumber(S);
    bool firstLine = true;
    for (int i = first; i < summary; ++i) {
      const std::string line = Line(s, i);
      if (line.empty() || line[0] == '*') continue;
      const std::string name = NameOf(line);
      const int row = FindTableItem(name.c_str(), table, 0, 1);
      if (row < 0) {
        // Noted in the file; the drug has no code to be written under.
        writer_.WriteMissingNote("麻薬生物学的製剤注射");
        continue;
      }
      // The division cuts the quantity to whole units: 2500 thousandths become 2000, written as
      // "2". The first drug leaves the row above intact; a later one takes over the points and
      // count of the drug before it.
      AppendRosaiDetail("IY", section, RowCode(table, row), QuantityAfterName(line) / 1000 * 1000, P, item.count, 0,
                        firstLine ? kRosaiContinues : kRosaiClosesGroup);
      firstLine = false;
    }
    // The group's points count only if a drug row was written, so a group whose drugs are all
    // unknown adds none.
    if (!firstLine) jsum += item.count * P;
  }
}

// A group's lines become one comment row each, up to the first that is empty or starts with a
// blank. No points or yen are added.
void LabourClaim::WriteRosaiComments() {
  const ReceiptState& s = State();
  for (const CollectedItem& item : GroupItems('g')) {
    const int first = GroupFirstLine(s, 'g', item.id);
    if (first < 0) continue;
    for (int i = first; i < kRecordLineCount; ++i) {
      const char c = s.Chart.recordLines[i][0];
      if (c == ' ' || c == '\0') break;
      // Only the group's first line names its section: a payer's reader
      // takes no blanks in a number field.
      AppendComment(i == first ? "80" : "", 810000001, FullWidthField(Line(s, i)));
    }
  }
}
