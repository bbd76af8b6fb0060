// The chart's page: which template its category letter has, on which
// paper, and the texts the template's fields take from the chart.
#include "receipts/runs/chart_print.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/page_sheet.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace {

// In bytes; a longer name is cut, not refused.
constexpr size_t kTemplateNameMax = 15;

// Header line n of the chart, "" for a number that names no line.
std::string HeaderText(const ChartBuffers& chart, int n) {
  HeaderLine line;
  // The number comes from a template field, so it is checked here before it is used as a
  // HeaderLine.
  if (!ChartHeader::LineOfNumber(n, line)) return "";
  return std::string(ChartHeader(chart).Text(line));
}

// "令和 8 年 12 月 3 日" of a date text; "" when it is no date.
std::string EraDateText(std::string_view text, int referenceYear) {
  DateYmd date;
  if (ParseEraDate(text, date, referenceYear, 1) <= 0) return "";
  char era[16] = "";
  // The date is printed only after this call, so that its year belongs to the era name beside it.
  if (ToEraYear(date, era, sizeof era, false) <= 0) return "";
  char out[64];
  std::snprintf(out, sizeof out, "%s %d 年 %d 月 %d 日", era, date.year, date.month, date.day);
  return out;
}

// A field whose template line gives a size of its own is drawn in it; the
// size here is the form's choice for a field that gives none.
void Put(PageSheet& page, int field, const std::string& text, int size) {
  if (text.empty()) return;
  // AddItem is not told the field, so CurrentField must be set before it is called.
  page.CurrentField = field;
  const int own = FieldOwnSize(page.FieldTable[field]);
  (void)page.AddItem(text.c_str(), own > 0 ? own : size);
}

}  // namespace

std::string ChartTemplateName(const std::string& chartMok, const std::string& typedName) {
  char letter = 0;
  // Walks back over the trailing digits: "k12" gives "k". A name of digits alone leaves letter 0
  // and so gets no template.
  for (size_t i = typedName.size(); i-- > 0;)
    if (typedName[i] < '0' || typedName[i] > '9') {
      letter = typedName[i];
      break;
    }
  if (letter < 'a' || letter > 'z') return "";
  const size_t wanted = size_t(letter - 'a' + 1);  // line 2 (index 1) for "a"
  size_t at = 0;
  // The <= lets an empty last line count as a line; the break at the list's end stops the loop.
  for (size_t line = 0; at <= chartMok.size(); ++line) {
    size_t end = chartMok.find('\n', at);
    if (end == std::string::npos) end = chartMok.size();
    if (line == wanted) {
      std::string_view text(chartMok.data() + at, end - at);
      // The name ends at the first blank, tab, line end or 0x1A byte; what follows on the line is
      // ignored.
      size_t stop = text.find_first_of(" \r\t\x1A");
      text = text.substr(0, stop);
      return sjis::Cut(text, kTemplateNameMax);
    }
    if (end == chartMok.size()) break;
    at = end + 1;
  }
  return "";
}

int ChartPaperKind(const std::string& templateText) {
  size_t at = 0;
  while (at < templateText.size()) {
    size_t end = templateText.find('\n', at);
    if (end == std::string::npos) end = templateText.size();
    std::string_view line(templateText.data() + at, end - at);
    // The first line with a quote decides alone, and an "A" anywhere in it is enough. Later lines
    // are not looked at.
    if (line.find('"') != std::string_view::npos) return line.find('A') != std::string_view::npos ? 0 : 3;
    at = end + 1;
  }
  return 3;
}

void FillChartPage(PageSheet& page, const ChartBuffers& chart, const std::vector<std::string>& listing,
                   bool headerOnly) {
  TodayInfo today;
  GetToday(today);
  const int count = std::min(page.FieldCount, kMaxTemplateFields);
  // Put looks up a field's own size in FieldTable, so the template's fields are copied there
  // before any text is placed.
  for (int i = 0; i < count; ++i) page.FieldTable[i] = page.TemplateFields[size_t(i)];
  bool cutNames = false;
  // One y field anywhere on the form shortens every disease name, also those placed before it, so
  // this needs a pass of its own.
  for (int i = 0; i < count; ++i) cutNames = cutNames || page.FieldTable[i].FieldCode == 'y';

  for (int i = 0; i < count; ++i) {
    const FieldDescriptor& f = page.FieldTable[i];
    const int n = f.FieldNumber;
    switch (f.FieldCode) {
      case '*':
        if (n >= 0 && n < kTextTableSlots) Put(page, i, page.StarTexts[n], 20);
        break;
      case 'H': {
        if (n < 0 || n >= kHeaderLines) break;
        std::string text = HeaderText(chart, n);
        if (text.empty()) break;
        if (n == 0) {
          // A blank goes in after the third byte: "1234567" becomes "123 4567". Texts of three
          // bytes or fewer stay as they are.
          if (text.size() > 3) text.insert(3, " ");
          Put(page, i, text, 20);
        } else if ((n >= 1 && n <= 8) || (n >= 16 && n <= 23)) {
          Put(page, i, text, n == 2 ? 24 : 20);
        } else if (n == 9 || n == 10 || n == 15) {
          Put(page, i, EraDateText(text, n == 10 ? today.year + 10 : today.year), 18);
        } else if (n >= 11 && n <= 13) {
          Put(page, i, text, 22);
        } else if (n == 14) {
          int tenths = std::atoi(text.c_str());
          char ratio[16];
          // "3" prints as "3 割"; "0" or a text without a leading number prints as "10 割". An empty
          // line has already left the case and prints nothing.
          std::snprintf(ratio, sizeof ratio, "%d 割", tenths == 0 ? 10 : tenths);
          Put(page, i, ratio, 18);
        }
        break;
      }
      case 'R':
        // Fields beyond the end of the listing stay empty. The sign is tested first, since the
        // cast would turn a negative number into a huge one.
        if (n >= 0 && size_t(n) < listing.size()) Put(page, i, listing[size_t(n)], 20);
        break;
      case 'd': {
        if (headerOnly || n < 0 || n >= kDiseaseCount) break;
        DiseaseRecord record(chart.diseases[n]);
        if (record.IsEnd()) break;
        std::string_view name = record.Name();
        // Keeps the name up to its first blank; without one, find gives npos and min falls back to
        // the whole length.
        if (cutNames) name = name.substr(0, std::min(name.size(), name.find(' ')));
        Put(page, i, std::string(name), 20);
        break;
      }
      case 'y': {
        if (headerOnly || n < 0 || n >= kDiseaseCount) break;
        DiseaseRecord record(chart.diseases[n]);
        // An empty entry is passed over here as well, so no start date is read from it.
        if (record.IsEnd() || chart.diseases[n][0] == '\0') break;
        Put(page, i, EraDateText(record.StartText(), today.year), 20);
        break;
      }
      default:
        break;
    }
  }
  // Set last, once every field has been gone through.
  page.PageReady = 1;
}
