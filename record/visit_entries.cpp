#include "record/visit_entries.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLineBytes = kRecordLineWidth - 1;  // text of a record line without its NUL
constexpr int kBodyPartLimit = 41;  // the answer and its NUL

std::string_view LineText(const char* line, size_t width) { return std::string_view(line, strnlen(line, width)); }

bool IsBlank(char c) { return c == ' '; }

// A line's name: up to its first blank.
std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(' ')); }

// The points of a fee code, 0 when it is missing (its message is shown).
int FeePoints(const char* code, int lateElderly) {
  int points = ConstPoints(code, lateElderly);
  return points > 0 ? points : 0;
}

// The record line an entry line becomes (without its NUL), at most 75 bytes
// cut on a character boundary.
std::string Fit(std::string text) {
  text.resize(sjis::SafeCutLength(text, kLineBytes));
  return text;
}

std::string ResultLineText(const EntryResultLines& result, int i) {
  return std::string(LineText(result.lines[i], kEntryResultLineWidth));
}

bool IsOxygenLine(std::string_view line) {
  return line.size() > ItemRecord::kOxygenPriceColumn && line[ItemRecord::kOxygenPriceColumn] >= '0' && line[ItemRecord::kOxygenPriceColumn] <= '9' &&
         sjis::Contains(line, "酸素");
}

// "酸素 (<quantity> x 単価<price>円 x 補正率1.3)": the unit price stands from
// column 20, the quantity is the text after it and its blanks.
std::string OxygenLine(std::string_view line) {
  std::string rest(line.substr(ItemRecord::kOxygenPriceColumn));
  char* end = nullptr;
  double price = std::strtod(rest.c_str(), &end);
  size_t after = static_cast<size_t>(end - rest.c_str());
  size_t quantity = rest.find_first_not_of(' ', after);
  std::string quantityText = quantity == std::string::npos ? std::string() : rest.substr(quantity);
  quantityText.erase(quantityText.find_last_not_of(' ') + 1);
  char priceText[32];
  std::snprintf(priceText, sizeof priceText, "%.2f", price);
  return "酸素 (" + quantityText + " x 単価" + priceText + "円 x 補正率1.3)";
}

// An item line: its name padded to width, two blanks, then the rest of the
// line from its first non-blank character after the name.
std::string ItemLine(std::string_view line, size_t width) {
  std::string_view name = NameOf(line);
  std::string out(name);
  if (out.size() < width) out.append(width - out.size(), ' ');
  out += "  ";
  size_t rest = line.find_first_not_of(' ', name.size());
  if (rest != std::string_view::npos) out += line.substr(rest);
  return out;
}

void PutLine(char* line, const std::string& text) {
  std::string fitted = Fit(text);
  std::memcpy(line, fitted.data(), fitted.size());
  line[fitted.size()] = '\0';
}

}  // namespace

// The end block at the bottom of the array: lines from 499 upward that
// begin with "*" and what stands above them up to a line that begins with a
// blank.
int RecordLineLimit(const ChartBuffers& chart) {
  if (chart.recordLines[kRecordLineCount - 1][0] != '*') return kRecordLineCount;
  int line = kRecordLineCount - 1;
  while (line > 0 && !IsBlank(chart.recordLines[line - 1][0])) --line;
  return line;
}

int FreePointerEntry(const ChartBuffers& chart) {
  for (int i = 0; i < kPointerCount; ++i)
    if (chart.pointers[i][0] == ' ' || chart.pointers[i][0] == '\0') return i;
  return -1;
}

int SummaryPoints(const char* line) {
  size_t at = 1;
  std::string_view text = LineText(line, kRecordLineWidth);
  if (text.size() <= at) return 0;
  return static_cast<int>(ReadDigits(text, at));
}

// ---- storing a group

StoreLinesResult VisitEntries::StoreEntryLines(const EntryResultLines& result, bool alignItems) {
  const int first = CountUsedLines(chart_.recordLines);
  const int count = result.CountUsed();
  if (count == 0) return StoreLinesResult::kNoLines;
  // The whole group or nothing: a group cut short, or one without its
  // pointer entry, would be read as part of the next group.
  const int pointer = FreePointerEntry(chart_);
  if (first + count > RecordLineLimit(chart_) || pointer < 0) {
    ShowLineCapacityMessage();
    return StoreLinesResult::kFull;
  }

  size_t width = 0;
  for (int i = 0; i < count; ++i) {
    std::string line = ResultLineText(result, i);
    if (line.empty() || line[0] == '*' || line[0] == ' ') continue;
    size_t blank = line.find(' ');
    width = std::max(width, blank == std::string::npos ? line.size() : blank);
  }

  for (int i = 0; i < count; ++i) {
    std::string line = ResultLineText(result, i);
    char* target = chart_.recordLines[first + i];
    if (!alignItems || line.empty() || line[0] == ' ' || line[0] == '*') PutLine(target, line);
    else if (IsOxygenLine(line)) PutLine(target, OxygenLine(line));
    else PutLine(target, ItemLine(line, width));
  }

  char entry[16];
  std::snprintf(entry, sizeof entry, "%c%d", static_cast<char>(state_.CurrentKind), first);
  (void)sjis::CopyBounded(chart_.pointers[pointer], kPointerWidth, entry);  // "p499" always fits
  return StoreLinesResult::kStored;
}

// ---- the record text

// Room is kept for the end marker and the 0x1A that close the text.
static bool RecordTextFits(int length, size_t bytes) {
  return length >= 0 &&
         static_cast<size_t>(length) + bytes + kRecordTextReserve <= static_cast<size_t>(kRecordTextSize);
}

bool AppendToRecordText(ChartBuffers& chart, int& length, std::string_view bytes) {
  if (!RecordTextFits(length, bytes.size())) return false;
  std::memcpy(chart.recordText + length, bytes.data(), bytes.size());
  length += static_cast<int>(bytes.size());
  chart.recordText[length] = kEofByte;
  return true;
}

bool VisitEntries::Fits(std::string_view bytes) const { return RecordTextFits(length_, bytes.size()); }

bool VisitEntries::Append(std::string_view bytes) {
  if (AppendToRecordText(chart_, length_, bytes)) return true;
  ShowLineCapacityMessage();
  return false;
}

int VisitEntries::SummaryLineOf(int first) const {
  if (first < 0) return -1;
  for (int line = first; line < kRecordLineCount; ++line) {
    char c = chart_.recordLines[line][0];
    if (IsBlank(c)) return line;
    if (c == '\0') return -1;
  }
  return -1;
}

int VisitEntries::GroupSummaryPoints(char kind, int n) const {
  int summary = SummaryLineOf(FindPointer(kind, n, chart_.pointers));
  return summary < 0 ? 0 : SummaryPoints(chart_.recordLines[summary]);
}

// The group that follows a drug group directly holds its technique: the
// special injection's fee is that group's points.
int VisitEntries::TechniqueGroupPointsAfter(int summaryLine) const {
  if (summaryLine < 0 || summaryLine + 1 >= kRecordLineCount) return 0;
  int next = SummaryLineOf(summaryLine + 1);
  return next < 0 ? 0 : SummaryPoints(chart_.recordLines[next]);
}

int VisitEntries::LastSummaryPoints() const {
  for (int line = CountUsedLines(chart_.recordLines) - 1; line >= 0; --line)
    if (IsBlank(chart_.recordLines[line][0])) return SummaryPoints(chart_.recordLines[line]);
  return 0;
}

int VisitEntries::InjectionTechniqueFee(char kind, int techniqueGroupPoints) const {
  int fee = 0;
  if (kind == 'm') fee = FeePoints("JIM", state_.LateElderly);
  if (kind == 'v') {
    fee = FeePoints("JIV", state_.LateElderly);
    if (state_.AgeClass == 2 || state_.AgeClass == 3) fee += FeePoints("JVJ", state_.LateElderly);
  }
  if (kind == 'q') fee = techniqueGroupPoints;
  if (state_.NarcoticCount) fee += FeePoints("JMI", state_.LateElderly);
  if (state_.BiologicCount) fee += FeePoints("JMB", state_.LateElderly);
  return fee;
}

int VisitEntries::AppendDrugItem() {
  const char kind = static_cast<char>(state_.CurrentKind);
  DoCodeParts group;
  if (!ParseDoCode(state_.ReusedGroup, group) || FindPointer(kind, group.ordinal, chart_.pointers) < 0) return -1;
  const int n = group.ordinal;

  int days = 1;
  if (kind == 'p' || kind == 's') days = state_.CurrentDays;
  std::string item = "#" + std::string(1, kind) + std::to_string(n);
  if (kind == 'p' || kind == 's' || kind == 'c') item += "*" + std::to_string(days);
  long points = static_cast<long>(GroupSummaryPoints(kind, n)) * (days == 0 ? 1 : days);
  item += ";" + std::to_string(points);

  // The dispensing counters keep to 0, 1 and 2 (a group held a narcotic).
  auto raise = [](unsigned char& counter) {
    if (counter < 2) ++counter;
  };
  int fee = 0;
  if (kind == 'c' || kind == 'p' || kind == 's') {
    unsigned char& dispensing = kind == 'c' ? state_.ExternalDispensing : state_.OralDispensing;
    if (dispensing == 0) {
      fee = FeePoints(kind == 'c' ? "JDC" : "JDP", state_.LateElderly);
      dispensing = 1;
    }
    if (state_.NarcoticCount) raise(dispensing);
  } else if (kind == 'm' || kind == 'v' || kind == 'q') {
    int technique = 0;
    if (kind == 'q') {
      technique = state_.ChosenGroup
                      ? TechniqueGroupPointsAfter(SummaryLineOf(FindPointer('q', state_.ChosenGroup, chart_.pointers)))
                      : LastSummaryPoints();
    }
    fee = InjectionTechniqueFee(kind, technique);
  }
  item += ":" + std::to_string(fee);
  return Append(item) ? 0 : -1;
}

// ---- listing a group

// A marker letter goes after the points once: a group shown again (after
// an edit, or in a later visit) keeps its letters as they are.
void VisitEntries::AddSummaryMarker(int summaryLine, char marker) {
  char* line = chart_.recordLines[summaryLine];
  std::string text(LineText(line, kRecordLineWidth));
  text.erase(text.find_last_not_of(' ') + 1);
  size_t letters = text.find_first_not_of("0123456789", 1);
  if (letters != std::string::npos && text.find(marker, letters) != std::string::npos) return;
  if (text.size() + 1 > static_cast<size_t>(kLineBytes)) return;
  text.push_back(marker);
  PutLine(line, text);
}

int VisitEntries::ShowItemLines(int n, int value) {
  const char kind = static_cast<char>(state_.CurrentKind);
  const int first = FindPointer(kind, n, chart_.pointers);
  const int summary = SummaryLineOf(first);
  if (first < 0 || summary < 0) return 0;

  const ItemTable& table = TableOfKind(kind);
  bool narcotic = false, biologic = false;
  for (int line = first; line < summary; ++line) {
    std::string text(LineText(chart_.recordLines[line], kRecordLineWidth));
    std::string name(NameOf(text));
    int record = FindInTable41(name.c_str(), table.records, table.count, 0);
    if (record >= 0) {
      char classLetter = table.records[record][ItemRecord::kClassColumn];
      if (classLetter == 'w' || classLetter == 'x') narcotic = true;
      if (classLetter == 'b') biologic = true;
    }
    char shown[160];
    if (line == first && !state_.PriceOnlyMode) std::snprintf(shown, sizeof shown, "%c%d  %s", kind, n, text.c_str());
    else std::snprintf(shown, sizeof shown, "     %s", text.c_str());
    window_.ListEntryLine(shown);
  }
  if (narcotic) AddSummaryMarker(summary, kMarkerNarcotic);
  if (biologic) AddSummaryMarker(summary, kMarkerBiologic);
  // Counted before the technique fee below, so that the fee listed is the
  // fee the item is written with.
  if (narcotic) ++state_.NarcoticCount;
  if (biologic) ++state_.BiologicCount;

  const std::string summaryText(LineText(chart_.recordLines[summary], kRecordLineWidth));
  const int points = SummaryPoints(chart_.recordLines[summary]);
  char shown[200];
  if (kind == 'p' || kind == 's') {
    if (value != 0) state_.CurrentDays = value;
    const int days = state_.CurrentDays;
    const char* unit = kind == 'p' ? "日" : "回";
    // An item counts days 0 as one day; so does what it adds here.
    const int counted = days == 0 ? 1 : days;
    size_t b = summaryText.find('b', 1);
    if (b != std::string::npos) {
      std::snprintf(shown, sizeof shown, "       (%s) %d 点 %d %s分", summaryText.c_str() + b + 1, points, days, unit);
    } else {
      std::snprintf(shown, sizeof shown, "            %s 点　%d %s分", summaryText.c_str(), days, unit);
    }
    window_.ListEntryLine(shown);
    // A damaged chart can hold any points and days: the sums stay bounded.
    const long long total = static_cast<long long>(points) * counted;
    return total > kMostGroupPoints ? kMostGroupPoints : static_cast<int>(total);
  }
  if (kind == 'x') {
    int imaging = summary + 1 < kRecordLineCount ? SummaryPoints(chart_.recordLines[summary + 1]) : 0;
    std::snprintf(shown, sizeof shown, "               %d  点", points + imaging);
    window_.ListEntryLine(shown);
    return points + imaging;
  }
  std::snprintf(shown, sizeof shown, "               %s  点", summaryText.c_str());
  window_.ListEntryLine(shown);
  if (kind == 'q' && summary + 1 < kRecordLineCount) {
    std::string technique(NameOf(LineText(chart_.recordLines[summary + 1], kRecordLineWidth)));
    std::snprintf(shown, sizeof shown, "      %s", technique.c_str());
    window_.ListEntryLine(shown);
  }
  if (kind == 'm' || kind == 'v' || kind == 'q') {
    int fee = InjectionTechniqueFee(kind, kind == 'q' ? TechniqueGroupPointsAfter(summary) : 0);
    std::snprintf(shown, sizeof shown, "      手技料        %d  点", fee);
    window_.ListEntryLine(shown);
    return fee;
  }
  return points;
}

// ---- procedures

// A marker in header line 23 (the spare field): at the first place the
// marker character stands, or at the line's end, followed by the flag; the
// line ends right after it.
void VisitEntries::WriteHeaderMarker(char marker, char flag) {
  WritableChartHeader header(chart_);
  std::string text(header.Trimmed(HeaderLine::SpareFlags));  // a blank-filled line ends at its text
  size_t at = sjis::FindChar(text, marker);
  if (at == std::string::npos) at = text.size();
  text.resize(at);
  text.push_back(marker);
  text.push_back(flag);
  // Without room for the mark the line stays as it was.
  (void)header.Set(HeaderLine::SpareFlags, text);
}

int VisitEntries::RequireDiagnosisKind(char kind) {
  for (int i = 0; i < kDiseaseCount; ++i) {
    DiseaseRecord disease(chart_.diseases[i]);
    if (disease.IsEnd() || chart_.diseases[i][0] == '\0') break;
    if (disease.Kind() == kind) return 0;
  }
  MessageBox(window_.MessageOwner(), "適合する病名がありません。", ApplicationBoxCaption(), MB_OK);
  return -1;
}

// An operation or treatment whose table record carries a class letter is
// done on a body part, which the first line then names between "<" and ">".
void VisitEntries::AskBodyPart(int firstLine) {
  char* line = chart_.recordLines[firstLine];
  std::string text(LineText(line, kRecordLineWidth));
  if (text.find('<') != std::string::npos) return;
  std::string name(text.substr(0, text.find_first_of(" /")));
  const ItemTable& table = TableOfKind(static_cast<char>(state_.CurrentKind));
  int record = FindTableItem(name.c_str(), table, state_.LateElderly, 0);
  if (record < 0 || IsBlank(table.records[record][ItemRecord::kClassColumn]) ||
      table.records[record][ItemRecord::kClassColumn] == '\0')
    return;
  std::string disease(DiseaseRecord(chart_.diseases[0]).Name());
  char answer[kBodyPartLimit] = {};
  OneLineQuestion question{"部位を入れて下さい。", disease.c_str(), kBodyPartLimit, 0};
  if (AskOneLine(window_.MessageOwner(), question, answer) != IDOK || answer[0] == '\0') return;
  PutLine(line, std::string(NameOf(text)) + "<" + answer + ">");
}

void VisitEntries::AppendProcedureItem() {
  const char kind = static_cast<char>(state_.CurrentKind);
  const ItemTable& table = TableOfKind(kind);
  state_.TableCount = table.count - 1;
  DoCodeParts group;
  int n = ParseDoCode(state_.ReusedGroup, group) ? group.ordinal : 0;
  if (!Append("#" + std::string(1, kind) + std::to_string(n) + ":")) return;

  const int first = FindPointer(kind, n, chart_.pointers);
  const int summary = SummaryLineOf(first);
  if (!state_.PriceOnlyMode && first >= 0 && summary >= 0) {
    for (int line = first; line < summary; ++line) {
      std::string text(LineText(chart_.recordLines[line], kRecordLineWidth));
      if (!text.empty() && text[0] == '*') continue;
      // A procedure line's marker letters start at its class letter.
      std::string letters = text.size() > ItemRecord::kClassColumn ? text.substr(ItemRecord::kClassColumn) : std::string();
      char type = text.size() > ItemRecord::kTypeColumn ? text[ItemRecord::kTypeColumn] : ' ';
      bool excludes = kind == 'o' || (kind == 't' && type != 'g') ||
                      (kind == 'h' && letters.find('h') != std::string::npos) || (kind == 'e' && type == 'p');
      if (excludes && state_.ManagementExcluded == 0) state_.ManagementExcluded = 1;
      if (letters.find('j') != std::string::npos) ++state_.NoFeeLines;
      if (letters.find('k') != std::string::npos) ++state_.NoConsultationItems;
      if (kind == 'h') {
        if (!letters.empty() && !IsBlank(letters[0]) && (state_.ComprehensiveFlag & 2)) state_.ComprehensiveFlag = '0';
        if (letters.find('l') != std::string::npos && (state_.ComprehensiveFlag & 1)) state_.ComprehensiveFlag = '0';
        if (sjis::Contains(text, "在宅時医学総合")) {
          state_.HomeComprehensive = '1';
          WriteHeaderMarker('+', state_.HomeComprehensive);
        }
        if (sjis::Contains(text, "在宅自己注射指導管理")) state_.SelfInjectionGuidance = 1;
      }
      if (kind == 'a') {
        if (sjis::Contains(text, "慢性疼痛")) {
          // Without its disease the item stays without points.
          if (RequireDiagnosisKind('p') < 0) return;
          state_.ComprehensiveFlag = '8';
        }
        WriteHeaderMarker('*', state_.ComprehensiveFlag);
      }
      if (sjis::Contains(text, "薬剤情報")) ++state_.DrugInfoLines;
    }
  }
  if ((kind == 'o' || kind == 't') && first >= 0) AskBodyPart(first);
  (void)Append(std::to_string(summary >= 0 ? SummaryPoints(chart_.recordLines[summary]) : 0));
}

int VisitEntries::AppendTableItem() {
  const char kind = static_cast<char>(state_.CurrentKind);
  DoCodeParts group;
  int n;
  if (state_.ReusedGroup[0] != '\0' && ParseDoCode(state_.ReusedGroup, group)) {
    n = group.ordinal;
    (void)window_.ComputeItemPoints(kind, n, 0);
  } else {
    n = CountPointers(kind, chart_.pointers);
  }
  if (!Append(std::string(1, kind) + std::to_string(n) + ";" + std::to_string(GroupSummaryPoints(kind, n)))) return 0;
  return ShowItemLines(n, 0);
}

int VisitEntries::CountGroupReferences(char kind, int n, const char* text) const {
  int count = 0;
  const int end = length_ < kRecordTextSize ? length_ : kRecordTextSize;
  for (int i = 0; i < end; ++i) {
    if (text[i] != kind) continue;
    // The number as the number reader takes it (a run of digits and "-"),
    // never read past the text's length.
    std::string run;
    for (int j = i + 1; j < end && ((text[j] >= '0' && text[j] <= '9') || text[j] == '-'); ++j) run.push_back(text[j]);
    if (!run.empty() && std::atol(run.c_str()) == n) ++count;
  }
  return count;
}
