// The points of the month's first-visit and revisit items, worked out again
// from the fee table for a clinic that takes the pediatric package fee: an
// item's points may have been written under another fee table or another
// package state than the receipt's. Only the engine's working copy of the
// record text changes; it is never stored.
//
// The points are written in the form the daily record writes them: the fee
// with the additions that go with it, then the management additions, then
// the time additions, each ":%d" (the last two only when not 0). So a
// receipt carries each amount once, whatever read it.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/text_convert.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool EndsItem(char c) { return c == '#' || c == '?' || c == '!' || c == 0x04 || c == kEofByte; }

struct Amounts {
  int fee = 0, management = 0, time = 0;
};

// The points of the fee codes, each looked up once for the chart: a month
// of many visits asks the same few codes again and again. A code the table
// lacks is looked up (and told) each time, as before.
class PointSource {
public:
  PointSource(ReceiptEngine& engine, int rates) : engine_(engine), rates_(rates) {}
  int operator()(const char* code) const {
    for (const Known& k : known_)
      if (std::strcmp(k.code, code) == 0) return k.points;
    const int points = engine_.FeePoints(code, rates_);
    if (points < 0) return 0;
    known_.push_back(Known{code, points > 0 ? points : 0});
    return known_.back().points;
  }

private:
  struct Known {
    const char* code;
    int points;
  };
  ReceiptEngine& engine_;
  int rates_;
  mutable std::vector<Known> known_;
};

Amounts FirstVisitAmounts(std::string_view codes, bool infant, const PointSource& points) {
  Amounts a;
  a.fee = points(codes.find('d') != std::string_view::npos ? "JFDF" : "JF");
  for (char c : codes) {
    switch (c) {
      case '1': a.fee += points(infant ? "JFEP" : "JFE"); break;
      case '2': a.fee += points(infant ? "JFHP" : "JFH"); break;
      case '3': a.fee += points(infant ? "JFNP" : "JFN"); break;
      case '4': a.fee += points("JFJ"); break;
      case '6': a.fee += points("JFYS"); break;
      case '7': a.fee += points("JFEP"); break;
      case '8': a.fee += points("JFHP"); break;
      case '9': a.fee += points("JFNP"); break;
      case 'g': a.fee += points("JFGK"); break;
      case 'i': a.fee += points("JFKT"); break;
      case 'h': a.management += points("JFHK"); break;
      default: break;  // 0 and 5: the fee alone
    }
  }
  return a;
}

Amounts RevisitAmounts(std::string_view codes, bool infant, const PointSource& points) {
  Amounts a;
  a.fee = points("JR");
  for (size_t i = 0; i < codes.size(); ++i) {
    const char c = codes[i];
    const bool child = infant || (i + 1 < codes.size() && codes[i + 1] == '6');
    switch (c) {
      case '1': a.management += points("JRP"); break;
      case '2': a.time += points(child ? "JREP" : "JRE"); break;
      case '3': a.time += points(child ? "JRHP" : "JRH"); break;
      case '4': a.time += points(child ? "JRNP" : "JRN"); break;
      case '5': a.fee += points("JRB"); break;
      case '9': a.time += points("JRYS"); break;
      case 'k': a.management += points("JRCK"); break;
      case 'j': a.management += points("JRMS"); break;
      case 'g': a.management += points("JRGK"); break;
      case 'h': a.management += points("JRHK"); break;
      case 'i': a.management += points("JRKT"); break;
      default: break;  // 0, 6 (the child's mark), 8 (by telephone)
    }
  }
  return a;
}

}  // namespace

void ReceiptEngine::RewriteConsultationPoints() {
  ReceiptState& s = state_;
  const ChartHeader header(s.Chart);
  if (header.SpareFlags().find("*0") != std::string_view::npos) return;
  if (FeePoints("JCKF", s.ElderlyRates) <= 0) return;
  const PointSource points(*this, s.ElderlyRates);
  char* text = s.Chart.recordText;
  const int month = s.Totals.TreatmentYearMonth;
  int day = 0;
  // The end moves only where an item is rewritten; the stream is walked a
  // byte at a time to it.
  int end = StreamEnd(s.StreamPos);
  for (int pos = s.StreamPos; pos < end; ++pos) {
    if (text[pos] == '!') {
      size_t at = static_cast<size_t>(pos + 1);
      day = static_cast<int>(ReadDigits(std::string_view(text, kRecordTextSize), at, 99));
      continue;
    }
    if (text[pos] != '#' || pos + 1 >= kRecordTextSize || (text[pos + 1] != 'f' && text[pos + 1] != 'r')) continue;
    const bool revisit = text[pos + 1] == 'r';
    int codesEnd = pos + 2;
    while (codesEnd < kRecordTextSize && text[codesEnd] != ':' && !EndsItem(text[codesEnd])) ++codesEnd;
    const std::string_view codes(text + pos + 2, static_cast<size_t>(codesEnd - pos - 2));
    // An item without a code digit (the package fee's own visit) has no fee
    // of its own to work out.
    bool anyDigit = false;
    for (char c : codes) anyDigit = anyDigit || IsDigit(c);
    if (!anyDigit) continue;
    int itemEnd = codesEnd;
    while (itemEnd < kRecordTextSize && !EndsItem(text[itemEnd])) ++itemEnd;
    const bool infant = YearsSince(header.BirthDate(), DateYmd{month / 100, month % 100, day}) < 6;
    const Amounts a = revisit ? RevisitAmounts(codes, infant, points) : FirstVisitAmounts(codes, infant, points);
    std::string amounts = ":" + std::to_string(a.fee);
    if (a.management != 0) amounts += ":" + std::to_string(a.management);
    if (a.time != 0) amounts += ":" + std::to_string(a.time);
    const int oldLength = itemEnd - codesEnd;
    if (std::string_view(text + codesEnd, static_cast<size_t>(oldLength)) == amounts) continue;
    const char* eof = RecordTextEof(text);
    const int used = eof ? static_cast<int>(eof - text) + 1 : kRecordTextSize;
    const int grow = static_cast<int>(amounts.size()) - oldLength;
    if (used + grow > kRecordTextSize) {
      Report(std::string(ChartHeader(s.Chart).NameCaption()) + " の記録がいっぱいで診察料の点数を直せません。");
      return;
    }
    // The whole tail moves, so a closing mark after the 0x1A stays right
    // behind it.
    const int tail = kRecordTextSize - itemEnd - (grow > 0 ? grow : 0);
    std::memmove(text + itemEnd + grow, text + itemEnd, static_cast<size_t>(tail));
    if (grow < 0) std::memset(text + kRecordTextSize + grow, 0, static_cast<size_t>(-grow));
    std::memcpy(text + codesEnd, amounts.data(), amounts.size());
    pos = codesEnd + static_cast<int>(amounts.size()) - 1;
    end = StreamEnd(pos + 1);
  }
}
