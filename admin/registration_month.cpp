/*
 * Works on one month's record text in two forms: the stored one, closed by an end marker and 0x1A,
 * and the shorter one held in memory. Functions that need the visits rebuild the closing bytes in
 * ReadableText and let the record reader parse the result. Its offsets then cut the in-memory
 * text. SplitMonth therefore depends on a visit list from ReadVisits and a key from MonthKey, both
 * taken from the very text it splits.
 */
#include "admin/registration_month.h"

#include "core/era_date.h"
#include "core/text_convert.h"

#include <cstring>

namespace registration {

namespace {

using visit_stream::kEndMarker;

// The text as the record reader takes it: with its end marker and 0x1A.
std::string ReadableText(std::string_view month) {
  std::string text(month);
  // Both additions go on the end, so an offset the reader reports is also valid in the month
  // passed in.
  if (HasVisit(month)) text += kEndMarker;
  text += kEofByte;
  return text;
}

}  // namespace

std::string MonthText(const char* recordText) {
  size_t length = 0;
  while (length < static_cast<size_t>(kRecordTextSize) && recordText[length] != kEofByte && recordText[length] != '\0')
    ++length;
  std::string text(recordText, length);
  // Just the one closing marker is dropped; a marker further inside belongs to a visit and stays.
  if (!text.empty() && text.back() == kEndMarker) text.pop_back();
  return text;
}

bool StoredText(std::string_view month, char (&recordText)[kRecordTextSize]) {
  std::string text = ReadableText(month);
  // A text that exactly fills the buffer still fits. On false the buffer has not been touched.
  if (text.size() > sizeof recordText) return false;
  std::memcpy(recordText, text.data(), text.size());
  return true;
}

bool HasVisit(std::string_view month) { return month.find('!') != std::string_view::npos; }

// The day part is left at 00 so that adding a visit's day gives a comparable date: May 2024 gives
// 20240500, and day 20 makes it 20240520. A text of nine bytes or fewer holds no more than the "?"
// and flags, hence -1.
long MonthKey(std::string_view month, int thisYear) {
  if (month.size() <= 9) return -1;
  std::string_view yearMonth = month.substr(9, month.find('!') == std::string_view::npos ? std::string_view::npos
                                                                                         : month.find('!') - 9);
  DateYmd date;
  if (ParseEraDate(yearMonth, date, thisYear, 1) <= 0) return -1;
  return date.year * 10000L + date.month * 100L;
}

int MonthHeaderYear(std::string_view month) {
  if (month.size() <= 9 || month[9] < '0' || month[9] > '9') return -1;
  size_t at = 9;
  return static_cast<int>(ReadDigits(month, at, 9999));
}

std::string MonthHeader(std::string_view month) { return std::string(month.substr(0, month.find('!'))); }

std::string EmptyMonth(std::string_view month) { return std::string(month.substr(0, 1 + visit_stream::kFlagCount)); }

// The list is emptied first, so after a failure it holds no visits of an earlier text.
bool ReadVisits(std::string_view month, std::vector<MonthVisit>& visits, visit_stream::StreamResult& why) {
  visits.clear();
  const std::string text = ReadableText(month);
  visit_stream::VisitRecord record;
  why = visit_stream::ReadVisitRecord(text.data(), text.size(), record);
  if (!why.ok()) return false;
  for (const visit_stream::MonthBlock& block : record.blocks)
    for (const visit_stream::StreamVisit& visit : block.visits)
      visits.push_back({static_cast<int>(visit.day.value), visit.offset, visit.offset + visit.length});
  return true;
}

// With key 20240500, date 20240515 and visits on days 3, 10 and 20, before becomes 2: earlier gets
// the header with days 3 and 10, later the header with day 20. Neither half carries the closing
// bytes.
MonthSplit SplitMonth(std::string_view month, const std::vector<MonthVisit>& visits, long key, long date) {
  MonthSplit split;
  split.total = static_cast<int>(visits.size());
  // Counted in order, as the month was kept: the first visit from the date
  // on ends the count.
  while (split.before < split.total && visits[split.before].day + key < date) ++split.before;
  split.earlier = split.later = MonthHeader(month);
  for (int i = 0; i < split.total; ++i) {
    // The offsets must come from this same text; those of another month would cut visits in the
    // wrong place.
    std::string_view visit = month.substr(visits[i].begin, visits[i].end - visits[i].begin);
    (i < split.before ? split.earlier : split.later) += visit;
  }
  return split;
}

bool HasRevisitNine(std::string_view month) {
  const std::string text = ReadableText(month);
  visit_stream::VisitRecord record;
  // A text that does not read gives the same answer as one without such an item.
  if (!visit_stream::ReadVisitRecord(text.data(), text.size(), record).ok()) return false;
  for (const visit_stream::MonthBlock& block : record.blocks)
    for (const visit_stream::StreamVisit& visit : block.visits)
      for (const visit_stream::VisitPart& part : visit.parts)
        for (const visit_stream::StreamItem& item : part.items)
          if (item.kind == 'r' && item.codes.find('9') != std::string::npos) return true;
  return false;
}

bool InsertIntoLastVisit(std::string& month, std::string_view item) {
  size_t closing = month.rfind('?');
  // Position 0 holds the header's own "?", so a match that early means no visit has been closed.
  if (closing == std::string::npos || closing <= 9) return false;
  // The end marker and the 0x1A still have to follow.
  if (month.size() + item.size() + 2 > static_cast<size_t>(kRecordTextSize)) return false;
  month.insert(closing, item);
  return true;
}

// The date appears as the clerk typed it, not in the form it was parsed to.
std::string PublicPayerRemark(int which, std::string_view typedDate) {
  return "第" + std::to_string(which) + "公費 " + std::string(typedDate) + " より";
}

std::string CardRemark(std::string_view oldSymbol, std::string_view oldNumber, std::string_view newSymbol,
                       std::string_view newNumber) {
  return "注記　記号番号" + std::string(oldSymbol) + "　" + std::string(oldNumber) + "から" + std::string(newSymbol) +
         "　" + std::string(newNumber) + "に変更";
}

std::string InsurerRemark(std::string_view oldInsurer, std::string_view newInsurer) {
  return "注記　保険者番号" + std::string(oldInsurer) + "から" + std::string(newInsurer) + "に変更";
}

}  // namespace registration
