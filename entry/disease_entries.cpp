/*
 * Turns what the disease dialogs hold into the chart's fixed-width records, and back.
 * ReadDiseaseLine or ReadDiseaseRow fills a DiseaseEntry, DiseasePieces cuts it into record-sized
 * pieces, and WriteDiseasePieces sorts the pieces of the whole list and replaces the buffer;
 * PieceOfRecord goes the other way for a record that is carried over. The dialogs code a name
 * before they have it read, since coding can change it: CodeTypedName takes the code from the
 * call's return value and the chosen text from the shared CodingResult.
 */
#include "entry/disease_entries.h"

#include "core/disease_coding.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kFullWidthBlank[] = "　";

// 5 March 2024 becomes 20240305, so comparing the numbers compares the dates; a date of zeros
// sorts first.
long DateKey(const DateYmd& d) { return long(d.year) * 10000 + d.month * 100 + d.day; }

// strchr also finds the NUL that closes the set, so without the first test an outcome of 0 would
// pass as a letter.
bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// The position of the first "@" or "_" that stands as a character of its
// own at or after pos, or the text's size.
size_t NextMark(std::string_view text, size_t pos, const char* marks) {
  while (pos < text.size() && !IsOneOf(text[pos], marks)) pos = sjis::NextChar(text, pos);
  return pos;
}

// The parts after a name's base name, each with its mark: a modifier "@"
// runs to the next "@" or "_", a supplement "_" to the next "@". A text that
// does not begin with a mark has none.
std::vector<std::string> MarkedParts(std::string_view tail) {
  // "@A_B@C" gives "@A", "_B" and "@C", while "_B_C" stays one part because a supplement ends only
  // at "@". The search starts one past the mark, so even a lone mark moves the loop on.
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < tail.size() && IsOneOf(tail[at], "@_")) {
    const size_t end = NextMark(tail, at + 1, tail[at] == '@' ? "@_" : "@");
    parts.emplace_back(tail.substr(at, end - at));
    at = end;
  }
  return parts;
}

}  // namespace

std::vector<std::string> CutDiseaseName(std::string_view name) {
  std::vector<std::string> pieces;
  std::string rest(name);
  while (!rest.empty()) {
    const bool first = pieces.empty();
    const std::string text = first ? rest : "=" + rest;
    // The added "=" counts in the fit but was never in rest, so one byte less is taken off. With
    // 80 single-byte letters the pieces take 38, 37 and 5 of them. The min keeps a fit of 0 from
    // wrapping below zero.
    const size_t fit = DiseaseRecord::NameFit(text);
    const size_t taken = first ? fit : fit - std::min<size_t>(fit, 1);
    if (taken == 0) break;  // only half a character is left
    pieces.push_back(text.substr(0, fit));
    rest.erase(0, taken);
  }
  return pieces;
}

std::vector<DiseasePiece> DiseasePieces(const DiseaseEntry& entry) {
  std::vector<DiseasePiece> out;
  for (std::string& name : CutDiseaseName(entry.name)) {
    DiseasePiece piece;
    piece.name = std::move(name);
    piece.start = entry.start;
    // Only the first piece finds the list empty, so a continuation keeps a blank kind and no
    // outcome. An entry without a name leaves no piece at all, whatever its dates say.
    if (out.empty()) {
      piece.kind = entry.kind;
      piece.outcome = entry.outcome;
      piece.end = entry.end;
    }
    out.push_back(std::move(piece));
  }
  return out;
}

DiseasePiece PieceOfRecord(const char* record, const DateYmd& defaultDate) {
  const DiseaseRecord r(record);
  DiseasePiece piece;
  piece.name = std::string(r.Name());
  piece.kind = IsOneOf(r.Kind(), "cep") ? r.Kind() : ' ';
  piece.start = DateOrDefault(r.StartText(), defaultDate);
  // An outcome other than h, s or d is dropped together with its end date. The end text stops
  // before the outcome column, because h and s are also era letters and must not reach the date
  // parser.
  if (r.HasOutcome() && IsOneOf(r.Outcome(), "hsd")) {
    piece.outcome = r.Outcome();
    piece.end = DateOrDefault(std::string_view(record + DiseaseRecord::kEndColumn,
                                               DiseaseRecord::kOutcomeColumn - DiseaseRecord::kEndColumn),
                              defaultDate);
  }
  return piece;
}

bool WriteDiseasePieces(std::vector<DiseasePiece> pieces, DiseaseRecords& buffer) {
  if (pieces.size() > size_t(kDiseaseCount)) return false;
  // The sort has to be stable: a "=" piece has the same start date as its head and belongs to it
  // only by standing right after it.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const DiseasePiece& a, const DiseasePiece& b) { return DateKey(a.start) < DateKey(b.start); });
  DiseaseRecords out;
  // The blanks also end the list: the dialogs stop reading at the first record whose first byte is
  // a blank.
  std::memset(out, ' ', sizeof out);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const DiseasePiece& p = pieces[i];
    if (!DiseaseRecord::WriteHead(out[i], p.name, p.kind, p.start.year % 100, p.start.month, p.start.day))
      return false;
    if (p.outcome && !DiseaseRecord::WriteOutcome(out[i], p.end.year % 100, p.end.month, p.end.day, p.outcome))
      return false;
  }
  // Reached only when each piece has been written into the local copy, so a refusal halfway leaves
  // the caller's buffer untouched.
  std::memcpy(buffer, out, sizeof out);
  return true;
}

// ---- dates

bool IsDateStartAllowed(std::string_view text) {
  // Only the first character is tested. A text that passes may still fail to parse and then gives
  // the default date, whereas one that begins with a blank is refused here.
  return text.empty() || (text[0] >= '0' && text[0] <= '9') || IsOneOf(text[0], "cepmtshr");
}

DateYmd DateOrDefault(std::string_view text, const DateYmd& defaultDate) {
  return DateOrDefault(text, defaultDate, nullptr);
}

DateYmd DateOrDefault(std::string_view text, const DateYmd& defaultDate, size_t* end) {
  // A window without a visit has no default date: two-digit years then
  // fall into the hundred years that end with this one.
  int referenceYear = defaultDate.year;
  if (referenceYear <= 0) {
    TodayInfo today;
    GetToday(today);
    referenceYear = today.year;
  }
  DateYmd date;
  int at = ParseEraDate(text, date, referenceYear, 1);
  // The parser answers with a position, with 0, or with a negative number on failure. Callers of
  // this function take 0 in *end as failure, so the parser's own 0 is turned into the text's size.
  if (end) *end = at > 0 ? size_t(at) : at == 0 ? text.size() : 0;
  return at < 0 ? defaultDate : date;
}

std::string HalfWidth(std::string_view text) {
  // The copy supplies the closing NUL that a string_view need not have; the output is then cut at
  // its first NUL.
  const std::string source(text);
  std::string out(source.size() + 1, '\0');
  ToHalfWidth(source.c_str(), &out[0], out.size(), true);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string WithSingleByteBlanks(std::string_view text) {
  std::string out;
  // Stepping by characters matters: in Shift-JIS the full-width blank is 81 40 in hex, and a
  // character ending in 81 followed by "@" (40) would look the same to a byte search.
  for (size_t at = 0; at < text.size();) {
    size_t next = sjis::NextChar(text, at);
    std::string_view c = text.substr(at, next - at);
    if (c == kFullWidthBlank) out += "  ";
    else out.append(c);
    at = next;
  }
  return out;
}

// ---- what the dialogs read

bool ReadDiseaseLine(std::string_view text, const DateYmd& defaultDate, DiseaseEntry& entry) {
  entry = DiseaseEntry();
  // A byte search is enough here, since no second byte of a Shift-JIS character is as low as a
  // blank.
  const size_t blank = text.find(' ');
  entry.name = std::string(text.substr(0, blank));
  entry.start = defaultDate;
  if (blank == std::string_view::npos) return true;
  const std::string rest = HalfWidth(text.substr(blank));
  size_t at = rest.find_first_not_of(' ');
  // A name followed by nothing but blanks is refused, while a name with no blank after it was
  // accepted above with the default date.
  if (at == std::string::npos || !IsDateStartAllowed(std::string_view(rest).substr(at))) return false;
  // The kind letter is stepped over so that the date parser does not see it. If nothing follows,
  // the start text is empty and the default date stands.
  if (IsOneOf(rest[at], "cep")) entry.kind = rest[at++];
  size_t after = 0;
  const std::string_view startText = std::string_view(rest).substr(at);
  entry.start = DateOrDefault(startText, defaultDate, &after);
  if (after == 0) return true;
  const std::string_view endText = startText.substr(after);
  size_t endAfter = 0;
  const DateYmd end = DateOrDefault(endText, defaultDate, &endAfter);
  if (endAfter == 0) return true;
  // Blanks may stand between the end date and its letter. Without one of the three letters the
  // date just parsed is dropped and the line still counts as read.
  const size_t letter = endText.find_first_not_of(' ', endAfter);
  if (letter != std::string_view::npos && IsOneOf(endText[letter], "hsd")) {
    entry.outcome = endText[letter];
    entry.end = end;
  }
  return true;
}

namespace {

bool Holds(const std::string& text, const char* word) { return ContainsOnCharacters(text, word); }

}  // namespace

RowDateFault ReadDiseaseRow(const DiseaseRowTexts& row, const DateYmd& defaultDate, DiseaseEntry& entry) {
  entry = DiseaseEntry();
  entry.name = WithSingleByteBlanks(row.name);
  if (row.thisMonth) entry.name += '*';
  const std::string start = HalfWidth(row.start);
  if (!IsDateStartAllowed(start)) return RowDateFault::kStart;
  entry.start = DateOrDefault(start, defaultDate);
  if (!row.outcome.empty()) {
    // The words are searched for, not compared, so a box may hold more text around them. A text
    // with none of them gives no outcome; the end box must still begin like a date, but its date
    // is not kept.
    entry.outcome = Holds(row.outcome, "治癒") ? 'h' : Holds(row.outcome, "中止") ? 's' : Holds(row.outcome, "死亡") ? 'd' : 0;
    const std::string end = HalfWidth(row.end);
    if (!IsDateStartAllowed(end)) return RowDateFault::kEnd;
    entry.end = entry.outcome ? DateOrDefault(end, defaultDate) : DateYmd();
  }
  entry.kind = Holds(row.kind, "特定") ? 'c' : Holds(row.kind, "習慣") ? 'e' : Holds(row.kind, "疼痛") ? 'p' : ' ';
  return RowDateFault::kNone;
}

// ---- coding

bool IsCodable(std::string_view name) { return !name.empty() && name.back() != '+' && name.front() != '='; }

std::string ChosenNameWithTypedParts(std::string_view chosen, std::string_view typed) {
  // Whole parts are compared, mark included, so "@A" in the chosen text does not hide a typed
  // "@AB". Parts that are added keep the order in which they were typed.
  const std::vector<std::string> chosenParts = MarkedParts(chosen.substr(TypedBaseName(chosen).size()));
  std::string out(chosen);
  for (const std::string& part : MarkedParts(typed.substr(TypedBaseName(typed).size()))) {
    // A modifier the user chose again in the dialog stands there already.
    if (part[0] == '@' && std::find(chosenParts.begin(), chosenParts.end(), part) != chosenParts.end()) continue;
    out += part;
  }
  return out;
}

CodedName CodeTypedName(TWindow* owner, const std::string& typed, const char* patientName) {
  ModifierCodes modifiers;
  char supplement[128];
  const long code = CodeDiseaseName(owner, typed.c_str(), modifiers, supplement, sizeof supplement, patientName);
  // Read straight after the call, because the next coding uses the same shared buffer; the length
  // is bounded in case no NUL closes it.
  const std::string result(CodingResult, strnlen(CodingResult, sizeof CodingResult));
  CodedName coded;
  coded.name = typed;
  if (code == kUncodedDisease) {
    coded.coding = result == "+" ? NameCoding::kTextForGood : NameCoding::kText;
    return coded;
  }
  coded.coding = NameCoding::kCoded;
  // An empty result means there is no chosen text to take over, so the typed name set above stays.
  if (!result.empty() && result != "+") coded.name = ChosenNameWithTypedParts(result, typed);
  return coded;
}
