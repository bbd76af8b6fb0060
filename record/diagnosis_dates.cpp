// What the diseases' dates tell the fee computation about the open visit:
// a first visit, another visit of this month before it, and chronic
// diseases diagnosed at least a month ago. Diseases that ended before this
// month leave the chart here.
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "record/consultation_fee.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"

#include <cstring>
#include <string_view>

namespace {

constexpr long kNoStart = 100000000;  // an ended disease starts after every date
using visit_stream::kEndMarker;

// A two-digit year of a disease in the hundred years of the visit.
long FullYear(int year2, int visitYear) {
  int century = visitYear / 100 * 100;
  return year2 > visitYear % 100 ? century - 100 + year2 : century + year2;
}

long DateKey(long year, long month, long day) { return year * 10000 + month * 100 + day; }

}  // namespace

int DwWindowCl::CheckDiagnosisDates() {
  FirstVisit = 0;
  OtherVisitThisMonth = 0;
  ChronicDiseaseAged = 0;
  // Counted afresh: the computation may run more than once in a visit.
  SpecificDiseaseCount = 0;
  DateYmd visit{VisitDate[0], VisitDate[1], VisitDate[2]};
  DateYmd today{Today.year, Today.month, Today.day};
  AgeClass = static_cast<unsigned char>(ClassifyAge(Chart.header, visit, today));
  const long v = DateKey(VisitDate[0], VisitDate[1], VisitDate[2]);
  const long monthStart = DateKey(VisitDate[0], VisitDate[1], 1);
  const char* text = Chart.recordText;
  const int length = StreamLength;

  // Where the month's block begins: one block, no 0x04 before the length.
  int blockEnd = 0;
  for (int i = length - 1; i > 0 && blockEnd == 0; --i)
    if (text[i] == kEndMarker) blockEnd = i;

  long smallest = kNoStart, greatest = 0;
  int ended = 0, started = 0;
  int used = CountUsedLines(&Chart.diseases[0][0], kDiseaseCount, kDiseaseWidth);
  for (int i = 0; i < used;) {
    DiseaseRecord disease(Chart.diseases[i]);
    long start = DateKey(FullYear(disease.StartYear(), VisitDate[0]), disease.StartMonth(), disease.StartDay());
    char endDigit = Chart.diseases[i][DiseaseRecord::kEndColumn];
    if (endDigit >= '0' && endDigit <= '9') {
      long end = DateKey(FullYear(disease.EndYear(), VisitDate[0]), disease.EndMonth(), disease.EndDay());
      if (blockEnd == 0 && end < monthStart) {
        // Over before this month: it has no place on this month's chart.
        std::memmove(Chart.diseases[i], Chart.diseases[i + 1], sizeof Chart.diseases[0] * (kDiseaseCount - 1 - i));
        BlankLines(Chart.diseases[kDiseaseCount - 1], 1, kDiseaseWidth);
        --used;
        continue;
      }
      start = kNoStart;
      ++ended;
      if (end > greatest) greatest = end;
    } else {
      ++started;
    }
    if (start < smallest) smallest = start;
    if (disease.Kind() == 'c') ++SpecificDiseaseCount;
    ++i;
  }

  if (smallest != kNoStart && smallest > v) {
    MessageBox(this, "病名開始日に間違いがあります。", ApplicationBoxCaption(), MB_OK);
    return -1;
  }
  if (smallest != kNoStart && SpecificDiseaseCount != 0) {
    long year = smallest / 10000, month = smallest / 100 % 100 + 1;
    if (month > 12) month = 1, ++year;
    if (v >= DateKey(year, month, smallest % 100)) ++ChronicDiseaseAged;
  }

  // The visits of this month's block: the open one and those before it.
  int openers = 0, previousOpener = -1, lastOpener = -1;
  for (int i = blockEnd; i < length; ++i) {
    if (text[i] != '!') continue;
    ++openers;
    previousOpener = lastOpener;
    lastOpener = i;
  }
  if (openers > 1) ++OtherVisitThisMonth;

  // No "#f" among the visits of the visit's own day.
  bool firstVisitToday = false;
  for (int i = blockEnd; i < length; ++i) {
    if (text[i] != '!') continue;
    size_t at = static_cast<size_t>(i) + 1;
    long day = ReadDigits(std::string_view(text, static_cast<size_t>(length)), at, 99);
    int next = i + 1;
    while (next < length && text[next] != '!') ++next;
    if (day == VisitDate[2] && std::string_view(text + i, static_cast<size_t>(next - i)).find("#f") != std::string_view::npos)
      firstVisitToday = true;
  }

  long previousVisit = monthStart;
  if (previousOpener >= 0) {
    size_t at = static_cast<size_t>(previousOpener) + 1;
    previousVisit = DateKey(VisitDate[0], VisitDate[1], ReadDigits(std::string_view(text, static_cast<size_t>(length)), at, 99));
  }

  bool othersStartToday = true;
  for (int i = 0; i < used; ++i) {
    DiseaseRecord disease(Chart.diseases[i]);
    char endDigit = Chart.diseases[i][DiseaseRecord::kEndColumn];
    if (endDigit >= '0' && endDigit <= '9') continue;
    if (DateKey(FullYear(disease.StartYear(), VisitDate[0]), disease.StartMonth(), disease.StartDay()) != v)
      othersStartToday = false;
  }

  if ((smallest >= v && OtherVisitThisMonth == 0) ||
      (smallest == v && OtherVisitThisMonth != 0 && ended > 0 && othersStartToday && !firstVisitToday) ||
      (started == 0 && greatest >= previousVisit && v != greatest))
    ++FirstVisit;
  return 0;
}
