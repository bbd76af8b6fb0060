// Patients of programmes that charge a fixed amount a visit (a welfare row
// whose burden, above ten, is yen), written into a clinic's folder with the
// co-payments the daily record charges them. Each is the demo's b4, a
// four-year-old of 社保 paying 2 tenths ("8(2)"), with a programme's payer
// in place of the city's 88, visiting on days 4, 11 and 18. The chart is
// stored without its "#l" items and the daily record works them out, visit
// by visit, as it does when a chart's insurance changed within the month
// (the same computation as at the counter, the visit limit read from the
// "#l" items already stored before each visit).
//
// The visits' points, as the daily record sums them (the numbers after ":"
// and ";"), and their share at 2 tenths:
//   day 4, a first visit: the drug 5 + 11, the first-visit fee 366 (an
//     infant's), the prescription 42 = 424 points, 848 yen;
//   day 11: the drug 16, the revisit 113 (an infant's), 42 = 171 points,
//     342 yen;
//   day 18: the revisit alone, 113 points, 226 yen.
// With a public part (51 in the first payer's line, the programme in the
// second's): day 4 opens with "#K" and is cut at 公費外 before its drug, so
// its public part is 366 + 42 = 408 points (816 yen) and the drug after
// "#G" (5 points) is charged by the programme (at the insurance's 2 tenths
// below its amount), "#l10"; day 11 opens with "#K" too; day 18 is outside
// the part. The programme's law does not open a part: it pays for the whole
// month, all three visits and day 4's part after "#G".
//
// The programmes: the demo's 8913 (200 yen a visit, visit limit 0), and two
// rows added for these patients: 8613 (200 yen, visit limit 1) and 9013
// (500 yen, visit limit 5). A visit pays nothing once the month's "#l"
// items before it exceed the limit: with limit 0 only the first visit
// pays, with limit 1 the first two "#l" items.
#pragma once

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "tests/common/welfare_rows.h"
#include "record/dw_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fixed_amount {

struct Patient {
  const char* chart;
  const char* firstPayer;
  const char* secondPayer;  // "" for none
  const char* visits;       // the month's visits, without "#l"
  const char* charged;      // the visits as the daily record stores them
  long yen;                 // what the programme charged over the month, as the counter took it
  int row;                  // the page's row and KO that carry it: 1 公費①, 2 公費②
  const char* why;
  const char* benefit = nullptr;  // header line 14 in place of b4's "8(2)"
  const char* birth = nullptr;    // header line 9 in place of b4's
  const char* insurer = nullptr;  // header line 11 in place of b4's
};

constexpr char kVisits[] =
    "!4 10 0 #p1*5;5:11#f4:366#b0:42?00000000"
    "!11 10 0 #p2*5;5:11#r5:113#b0:42?00000000"
    "!18 10 0 #r5:113?00000000";
constexpr char kPartVisits[] =
    "!4 10 0 #K#f4:366#b0:42?00000000\x04#G#p1*5;5:0?00000000"
    "!11 10 0 #K#p2*5;5:11#r5:113#b0:42?00000000"
    "!18 10 0 #r5:113?00000000";

inline const std::vector<Patient>& Patients() {
  static const std::vector<Patient> patients = {
      {"b\\b5", "89130017", "", kVisits,
       "!4 10 0 #p1*5;5:11#f4:366#b0:42#l200?00000000"
       "!11 10 0 #p2*5;5:11#r5:113#b0:42?00000000"
       "!18 10 0 #r5:113?00000000",
       200, 1,
       "8913, the visit limit reached: day 4 pays 200 (848 is more); days 11 and 18 find one \"#l\" before "
       "them, more than the limit 0, and pay nothing. Not 200 x 3 days = 600."},
      {"b\\b6", "86130010", "", kVisits,
       "!4 10 0 #p1*5;5:11#f4:366#b0:42#l200?00000000"
       "!11 10 0 #p2*5;5:11#r5:113#b0:42#l200?00000000"
       "!18 10 0 #r5:113?00000000",
       400, 1,
       "8613, the visit limit not reached on day 11 (one \"#l\" before it, not more than 1): 200 + 200; "
       "day 18 finds two and pays nothing. Not 600."},
      {"b\\b7", "90130014", "", kVisits,
       "!4 10 0 #p1*5;5:11#f4:366#b0:42#l500?00000000"
       "!11 10 0 #p2*5;5:11#r5:113#b0:42#l342?00000000"
       "!18 10 0 #r5:113#l226?00000000",
       1070, 1,
       "9013, shares below the amount: 500 (848 is more), then 342 and 226, each below 500 and taken "
       "at the counter as 340 and 230: 500 + 340 + 230 = 1070. Not 500 x 3 = 1500."},
      {"b\\b8", "51136018", "86130010", kPartVisits,
       "!4 10 0 #K#f4:366#b0:42#l200?00000000\x04#G#p1*5;5:0#l10?00000000"
       "!11 10 0 #K#p2*5;5:11#r5:113#b0:42?00000000"
       "!18 10 0 #r5:113?00000000",
       210, 2,
       "51 and 8613 with a public part: day 4's public part pays 200, its part after \"#G\" 10 by the "
       "programme (5 points x 2 tenths, below 200; one \"#l\" before it, not more than 1); day 11 finds "
       "those two \"#l\" of the month before it, more than 1, and pays nothing (the part's own text holds "
       "one); day 18 likewise: 200 + 10. Not 200 x the part's 2 days = 400."},
      {"b\\b9", "51136018", "90130014", kPartVisits,
       "!4 10 0 #K#f4:366#b0:42#l500?00000000\x04#G#p1*5;5:0#l10?00000000"
       "!11 10 0 #K#p2*5;5:11#r5:113#b0:42#l342?00000000"
       "!18 10 0 #r5:113#l226?00000000",
       1080, 2,
       "51 and 9013 with a public part: 500 for day 4's public part (816 is more), 10 for its part after "
       "\"#G\" (5 points x 2 tenths), 342 and 226 for days 11 and 18 (340 and 230 at the counter); the "
       "programme pays for day 4's part after \"#G\" and day 18 outside the part as well: 1080. Not 500 x "
       "the part's 2 days = 1000, nor the part's 840."},
  };
  return patients;
}

// The two rows of const.cst these patients add to the demo's, for the
// scope's life.
class ScopedRows {
public:
  ScopedRows() : saved_(WelfareBurdenRows) {
    AddWelfareRow(WelfareBurdenRow{8613, 200, 0, 1, 0, {0, 0, 0, 0}});
    AddWelfareRow(WelfareBurdenRow{9013, 500, 0, 5, 0, {0, 0, 0, 0}});
  }
  ~ScopedRows() { WelfareBurdenRows = saved_; }
  ScopedRows(const ScopedRows&) = delete;
  ScopedRows& operator=(const ScopedRows&) = delete;

private:
  WelfareBurdenTable saved_;
};

// The chart's programme of a fixed amount a visit, as the daily record and
// the receipt find a chart's row (the first in the table's order whose
// number stands in a payer's line); null when its programme has none.
inline const WelfareBurdenRow* FixedAmountRowOf(const ChartBuffers& chart) {
  const ChartHeader header(chart);
  const std::string_view first = header.Trimmed(HeaderLine::FirstPayer);
  const std::string_view second = header.Trimmed(HeaderLine::SecondPayer);
  for (int i = 0; i < WelfareBurdenRows.count; ++i) {
    const WelfareBurdenRow& row = WelfareBurdenRows.rows[i];
    const std::string number = std::to_string(row.programme);
    if (first.find(number) != std::string_view::npos || second.find(number) != std::string_view::npos)
      return row.burden > 10 ? &row : nullptr;
  }
  return nullptr;
}

// The month's record text of a stored chart, from its month block to its
// end marker.
inline std::string MonthText(const char* recordText) {
  const std::string text(recordText, static_cast<size_t>(RecordTextEnd(recordText)));
  return text.substr(0, text.rfind('\x04'));
}

// The patient's chart made from the demo's b4 in folder (the work folder
// holding it): its header lines, then the month with the patient's visits
// as they are given.
inline void ChartBytes(const std::string& folder, const Patient& p, std::string& bytes) {
  std::string b4;
  ASSERT_TRUE(files::ReadFile(folder + "b\\b4", b4));
  std::vector<std::string> lines;
  size_t at = 0;
  for (int n = 0; n < kHeaderFileLines; ++n) {
    const size_t end = b4.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(b4.substr(at, end - at));
    at = end + 2;
  }
  lines[0] = p.chart;
  lines[16] = p.firstPayer;
  lines[17] = "7654320";
  lines[19] = p.secondPayer;
  lines[20] = *p.secondPayer ? "1234566" : "";
  if (p.benefit) lines[14] = p.benefit;
  if (p.birth) lines[9] = p.birth;
  if (p.insurer) lines[11] = p.insurer;
  bytes.clear();
  for (const std::string& line : lines) bytes += line + "\r\n";
  const size_t month = b4.find("?0000000026 12", at);
  ASSERT_NE(month, std::string::npos);
  bytes += b4.substr(at, month + 14 - at) + p.visits + "\x04\x1A";
}

// Writes the patient's chart into folder with its visits exactly as given,
// "#l" items and all: a month the counter charged (the clerk's corrections
// included) under the tables and payers of its day. path is the chart's
// file below the folder, where its name line carries a mark.
inline void WriteAsStored(const std::string& folder, const Patient& p, const std::string& path = "") {
  std::string bytes;
  ASSERT_NO_FATAL_FAILURE(ChartBytes(folder, p, bytes));
  ASSERT_TRUE(files::ReplaceFile(folder + (path.empty() ? std::string(p.chart) : path), bytes));
}

// Writes the patient's chart into folder (the work folder holding the
// demo's b4), then stores it with the "#l" items the daily record works
// out. The stored month's visits go into stored.
inline void Write(const std::string& folder, const Patient& p, std::string& stored) {
  std::string bytes;
  ASSERT_NO_FATAL_FAILURE(ChartBytes(folder, p, bytes));

  // The daily record's window, which works the charges out when it opens
  // such a chart.
  struct Charging : DwWindowCl {
    Charging() : DwWindowCl("") {}
    using DwWindowCl::RecomputeCopayments;
  } window;
  ASSERT_EQ(ParseChartFile(bytes, window.Chart), ChartSection::None);
  window.Today.year = 2026;
  window.RecomputeCopayments();
  const std::string recomputed = MonthText(window.Chart.recordText);
  stored = recomputed.substr(14);
  bytes.resize(bytes.find("?0000000026 12"));
  ASSERT_TRUE(files::ReplaceFile(folder + p.chart, bytes + recomputed + "\x04\x1A"));
}

// The yen of the "#l" items of a month's visits, both parts of a visit cut
// at "#G" (the programmes of a fixed amount pay for the whole month: the
// part after "#G" is charged by the programme too), each as the counter
// took it: rounded to 10 yen, half up.
inline long ChargedInMonth(const std::string& visits) {
  long yen = 0;
  for (size_t i = 0; i + 1 < visits.size(); ++i)
    if (visits[i] == '#' && visits[i + 1] == 'l') yen += (std::atol(visits.c_str() + i + 2) + 5) / 10 * 10;
  return yen;
}

}  // namespace fixed_amount
