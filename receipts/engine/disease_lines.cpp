// The diseases of a receipt: the marks the form does not print taken out,
// the order (cured ones dropped, the main disease first), the ones that do
// not fit the form's disease slots written as remark lines, and each
// disease drawn in its slot with its start date.
#include "receipts/engine/receipt_engine.h"

#include "core/claim_mode.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A record's date as "%02d %d" and "%02d %d %d" write it, for the date
// readers: the year's last two digits, the month and the day.
std::string NumericDate(int year, int month) {
  std::string text;
  digits::Append(text, year, 2, '0');
  text += ' ';
  digits::Append(text, month);
  return text;
}

std::string NumericDate(int year, int month, int day) {
  std::string text = NumericDate(year, month);
  text += ' ';
  digits::Append(text, day);
  return text;
}

// The records in use: up to the first that begins with a blank (or NUL).
int UsedDiseases(const ChartBuffers& chart) {
  int n = 0;
  while (n < kDiseaseCount && chart.diseases[n][0] != ' ' && chart.diseases[n][0] != '\0') ++n;
  return n;
}

bool IsContinuation(const ChartBuffers& chart, int i) {
  return i >= 0 && i < kDiseaseCount && chart.diseases[i][0] == '=';
}

// The name of record i as the form prints it: its text up to the first
// blank (a continuation's after its "="), the first "@" opening the
// modifier's bracket and further ones separating, the bracket closed before
// a comma and at the end unless the next record goes on with the name.
std::string PrintedName(const ChartBuffers& chart, int i) {
  const char* record = chart.diseases[i];
  const bool continuation = record[0] == '=';
  std::string_view text(record, strnlen(record, DiseaseRecord::kNameWidth));
  if (continuation) text.remove_prefix(1);
  text = text.substr(0, text.find(' '));
  std::string out;
  bool atSeen = continuation;  // a continuation only ever separates
  bool open = false;
  for (size_t k = 0; k < text.size(); k = sjis::NextChar(text, k)) {
    const size_t len = sjis::CharLength(text, k);
    const std::string_view c = text.substr(k, len);
    if (c == "@") {
      out += atSeen ? "," : "(";
      open = open || !atSeen;
      atSeen = true;
    } else if (open && c == ",") {
      out += "),";
      open = false;
    } else if (open && c == "、") {
      out += ")、";
      open = false;
    } else {
      out += c;
    }
  }
  if (open && !IsContinuation(chart, i + 1)) out += ")";
  return out;
}

// The ordinal a record is printed with: the records up to it that do not
// go on with a name before them.
int DiseaseOrdinal(const ChartBuffers& chart, int i) {
  int n = 0;
  for (int k = 0; k <= i && k < kDiseaseCount; ++k)
    if (chart.diseases[k][0] != '=') ++n;
  return n;
}

void BlankRecord(char (&record)[kDiseaseWidth]) {
  std::memset(record, ' ', kDiseaseWidth - 1);
  record[kDiseaseWidth - 1] = '\0';
}

}  // namespace

std::string ReceiptEngine::FormatEraDate(std::string_view text) const {
  DateYmd date;
  if (ParseEraDate(text, date, state_.Claim.Year, 1) <= 0) return std::string();
  char era[8] = {};
  (void)ToEraYear(date, era, sizeof era, false);
  // "%s%2d年%2d月%2d日", put together without the formatter: every
  // disease line and remark of every receipt dates itself so.
  auto width2 = [](std::string& out, int v) {
    if (v < 0 || v > 99) {
      char wide[16];
      digits::Into(wide, v, 2);
      out += wide;
      return;
    }
    out += v < 10 ? ' ' : static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
  };
  std::string out(era);
  out.reserve(out.size() + 15);
  width2(out, static_cast<int>(date.year));
  out += "年";
  width2(out, static_cast<int>(date.month));
  out += "月";
  width2(out, static_cast<int>(date.day));
  out += "日";
  return out;
}

void ReceiptEngine::ClearDiseaseMarks() {
  ChartBuffers& chart = state_.Chart;
  for (int i = 0; i < UsedDiseases(chart); ++i) {
    char* record = chart.diseases[i];
    const size_t length = strnlen(record, kDiseaseWidth);
    // Neither "*" nor "+" is ever the second byte of a double-byte
    // character: a record without the byte has nothing to clear, and most
    // have none.
    if (std::memchr(record, '*', length)) {
      for (size_t k = 0; k < length; k = sjis::NextChar(std::string_view(record, length), k))
        if (record[k] == '*' && sjis::CharLength(std::string_view(record, length), k) == 1) record[k] = ' ';
    }
    if (ElectronicClaimMode) continue;  // the claim run reads the "+" of a name kept as text
    // The name closes up over its "+" within the name's columns, so the
    // kind and the dates after it stay where they are read.
    const size_t nameLength = std::min<size_t>(length, DiseaseRecord::kNameWidth);
    const std::string_view name(record, nameLength);
    if (name.find('+') == std::string_view::npos) continue;
    std::string kept;
    for (size_t k = 0; k < name.size(); k = sjis::NextChar(name, k)) {
      const size_t len = sjis::CharLength(name, k);
      if (!(len == 1 && name[k] == '+')) kept.append(name.substr(k, len));
    }
    std::memset(record, ' ', nameLength);
    std::memcpy(record, kept.data(), kept.size());
  }
}

int ReceiptEngine::OrderDiseases(std::string& out) {
  ReceiptState& s = state_;
  ChartBuffers& chart = s.Chart;
  const int used = UsedDiseases(chart);
  // A disease with the names that go on from it.
  struct Group {
    int first, count;
  };
  std::vector<Group> groups;
  for (int i = 0; i < used; ++i) {
    if (chart.diseases[i][0] == '=' && !groups.empty()) ++groups.back().count;
    else groups.push_back({i, 1});
  }
  std::vector<Group> kept;
  for (const Group& g : groups) {
    const DiseaseRecord record(chart.diseases[g.first]);
    if (record.Outcome() == 'h') {
      const long cured = ParseYearMonth(NumericDate(record.EndYear() % 100, record.EndMonth()).c_str());
      if (cured > 0 && cured < s.Totals.TreatmentYearMonth) continue;
    }
    kept.push_back(g);
  }
  const char package = s.Totals.PackageKind;
  const char mark = ElectronicClaimMode ? '@' : package == '8' ? 'p' : package == '4' ? 'e' : 'c';
  size_t main = kept.size();
  for (size_t k = 0; k < kept.size() && main == kept.size(); ++k)
    if (chart.diseases[kept[k].first][DiseaseRecord::kKindColumn] == mark) main = k;
  if (main == kept.size() && ((package & 2) || (package & 8)) && package != '2') {
    out += "病名と指導料が適合しません。";
    return -1;
  }
  if (main != kept.size()) {
    const Group g = kept[main];
    kept.erase(kept.begin() + static_cast<long>(main));
    kept.insert(kept.begin(), g);
  }
  char ordered[kDiseaseCount][kDiseaseWidth];
  int n = 0;
  for (const Group& g : kept)
    for (int k = 0; k < g.count; ++k) std::memcpy(ordered[n++], chart.diseases[g.first + k], kDiseaseWidth);
  for (; n < kDiseaseCount; ++n) BlankRecord(ordered[n]);
  std::memcpy(chart.diseases, ordered, sizeof ordered);
  return 0;
}

void ReceiptEngine::WriteDiseaseOverflow() {
  ReceiptState& s = state_;
  const ChartBuffers& chart = s.Chart;
  const PageSheet& page = *page_;
  int slots = 0;
  int width = 0;
  for (const FieldDescriptor& f : page.TemplateFields) {
    if (f.FieldCode == 'd') ++slots;
    if (f.FieldCode == 'R' && f.FieldNumber == 0 && width == 0) width = f.FieldX2;
  }
  // The remark lines hold 71 characters; a wider row of the template
  // cannot be filled, and a row too narrow for a date is read as a wide one.
  if (width <= 0 || width > kRemarkLineWidth) width = kDefaultRemarkWidth;
  if (width < 24) width = 24;
  s.RemarkText.Width = width;

  const int used = UsedDiseases(chart);
  if (used <= slots) return;
  bool fits = true;
  auto add = [&](const std::string& line) { fits = s.RemarkText.Add(line.c_str()) && fits; };
  for (int i = slots; i < used; ++i) {
    const bool continuation = chart.diseases[i][0] == '=';
    std::string line;
    if (continuation) {
      line = "  " + PrintedName(chart, i);
    } else {
      char head[32];
      std::snprintf(head, sizeof head, "病名%d)", DiseaseOrdinal(chart, i));
      line = head + PrintedName(chart, i) + "  ";
    }
    if (IsContinuation(chart, i + 1)) {
      add(line);
      continue;
    }
    const DiseaseRecord record(chart.diseases[i]);
    const std::string started = FormatEraDate(record.StartText()) + "開始";
    if (static_cast<int>(line.size() + started.size()) <= width - 1) {
      add(line + started);
    } else {
      add(sjis::Cut(line, 37));
      // Right-aligned so that the whole line ends two columns before the
      // row's end.
      const std::string lead = "　　　";
      const int pad = width - 2 - static_cast<int>(lead.size() + started.size());
      add(lead + std::string(pad > 0 ? static_cast<size_t>(pad) : 0, ' ') + started);
    }
    const char outcome = record.Outcome();
    if (outcome == 'h' || outcome == 's' || outcome == 'd') {
      const std::string end = NumericDate(record.EndYear() % 100, record.EndMonth(), record.EndDay());
      add("   　               " + FormatEraDate(end) + (outcome == 'h' ? "治癒" : outcome == 's' ? "中止" : "死亡"));
    }
  }
  add(std::string(static_cast<size_t>(width - 1), '\xA5'));  // "･" half-width
  if (!fits) Report("摘要欄がいっぱいで病名を書ききれません。");
}

void ReceiptEngine::DrawDiseaseName(int n) {
  ReceiptState& s = state_;
  const ChartBuffers& chart = s.Chart;
  if (n < 0 || n >= kDiseaseCount || chart.diseases[n][0] == ' ' || chart.diseases[n][0] == '\0') return;
  const DiseaseRecord record(chart.diseases[n]);
  const bool continuation = record.IsContinuation();
  if (!continuation) {
    const long month = ParseYearMonth(NumericDate(record.StartYear() % 100, record.StartMonth()).c_str());
    if (month > s.Totals.TreatmentYearMonth) return;  // a disease of a later month
  }
  const bool labour = s.Form.RosaiReceipt != 0;
  const bool automobile = s.Form.JibaiReceipt != 0;
  const int ordinal = DiseaseOrdinal(chart, n);
  std::string text;
  if (continuation) {
    text = "    " + PrintedName(chart, n);
  } else {
    text = digits::Text(ordinal);
    text += ") ";
    text += PrintedName(chart, n);
  }
  if (labour || automobile) {
    const size_t blank = text.find(' ');
    text = blank == std::string::npos ? text : text.substr(blank + 1);
  }
  Place(text, 20);
  if (continuation || labour) return;
  const std::string date = FormatEraDate(record.StartText());
  FieldDescriptor& field = Field();
  if (automobile) {
    field.FieldY = field.FieldX2;
    field.FieldX = field.FieldX3;
    Place(date, 20);
    return;
  }
  field.FieldX = field.FieldX3;
  std::string line = digits::Text(ordinal);
  line += ") ";
  line += date;
  if (line.size() > 63) line.resize(63);  // where the line's buffer cut it
  Place(line, 20);
}
