// What the diseases' dates and the month's visits say about the open visit.
#include "core/chart_file.h"
#include "core/disease_record.h"
#include "core/text_convert.h"
#include "platform/clock.h"
#include "record/dw_window.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Years are two digits here, as the disease lines take them, while the window's VisitDate takes
// 2026 in full. The cases use kind 'c' for a specific disease and a blank for an ordinary one.
struct Disease {
  char kind;
  int y, m, d;
  int endY = -1, endM = 0, endD = 0;  // no outcome when endY is -1
};

// Blanks the whole table first, so that every line past the given diseases starts with a blank;
// the count at the end of the test stops there. A failed ASSERT leaves only this helper, and the
// calling test runs on.
void PutDiseases(ChartBuffers& chart, const std::vector<Disease>& diseases) {
  BlankLines(chart.diseases);
  for (size_t i = 0; i < diseases.size(); ++i) {
    const Disease& d = diseases[i];
    ASSERT_TRUE(DiseaseRecord::WriteHead(chart.diseases[i], "病名" + std::to_string(i), d.kind, d.y, d.m, d.d));
    if (d.endY >= 0) {
      ASSERT_TRUE(DiseaseRecord::WriteOutcome(chart.diseases[i], d.endY, d.endM, d.endD, 'h'));
    }
  }
}

// The window reads the chart-header labels of the demo clinic.
class DiagnosisDates : public ItemTablesTest {
protected:
  void SetUp() override { LoadDemo(); }
};

// The visit of 15 December 2026 (a visit begun, its opener at the end).
TEST_F(DiagnosisDates, FirstVisitOtherVisitAndChronicDiseases) {
  clock_source::ScopedPin clock(2026, 12, 15);
  const std::string alone = "?0000000026 12!15 10 0 ";
  const std::string second = "?0000000026 12!2 10 15 #r01:75?00000000!15 10 0 ";
  // The earlier visit is on the 15th too, at 9:00, and holds #f0 where the visit in `second` holds
  // #r01. That difference alone turns the expected first visit of the case before into a revisit.
  const std::string secondFirst = "?0000000026 12!15 9 0 #f0:288?00000000!15 10 0 ";
  struct Case {
    const char* why;
    std::string text;
    std::vector<Disease> diseases;
    int result, first, other, aged, specific;
    // Disease lines still filled after the check, which may be fewer than were put in: the case
    // "gone" puts two and expects one.
    int diseasesLeft;
  } cases[] = {
      {"no disease: a first visit", alone, {}, 0, 1, 0, 0, 0, 0},
      {"a disease begun before: a revisit", alone, {{' ', 26, 12, 1}}, 0, 0, 0, 0, 0, 1},
      {"a disease begun today: a first visit", alone, {{' ', 26, 12, 15}}, 0, 1, 0, 0, 0, 1},
      {"a disease that starts after the visit", alone, {{' ', 26, 12, 20}}, -1, 0, 0, 0, 0, 1},
      {"a specific disease of October", alone, {{'c', 26, 10, 1}}, 0, 0, 0, 1, 1, 1},
      {"a specific disease of less than a month", alone, {{'c', 26, 11, 20}}, 0, 0, 0, 0, 1, 1},
      {"another visit this month", second, {{' ', 26, 12, 15}}, 0, 0, 1, 0, 0, 1},
      {"every disease ended since the visit before", second, {{' ', 26, 10, 1, 26, 12, 10}}, 0, 1, 1, 0, 0, 1},
      {"ended before this month: gone", alone, {{' ', 26, 10, 1, 26, 11, 20}, {' ', 26, 12, 1}}, 0, 0, 0, 0, 0, 1},
      {"a new disease today after one ended", second, {{' ', 26, 10, 1, 26, 12, 10}, {' ', 26, 12, 15}}, 0, 1, 1, 0,
       0, 2},
      {"... but not when today's visit was a first visit", secondFirst,
       {{' ', 26, 10, 1, 26, 12, 10}, {' ', 26, 12, 15}}, 0, 0, 1, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScopedModals modals;
    // Announced before the check runs, since the box comes up during the call.
    if (c.result < 0) modals.ExpectBox("病名開始日に間違いがあります。");
    DwWindowCl window("");
    PutDiseases(window.Chart, c.diseases);
    PutRecordText(window.Chart, c.text);
    window.StreamLength = static_cast<int>(c.text.size());
    window.VisitDate[0] = 2026, window.VisitDate[1] = 12, window.VisitDate[2] = 15;
    // Not zero on purpose: the cases that expect 0 would pass without any reset if the count
    // started at 0.
    window.SpecificDiseaseCount = 5;  // left from an earlier computation of the visit
    EXPECT_EQ(window.CheckDiagnosisDates(), c.result);
    EXPECT_EQ(window.FirstVisit, c.first);
    EXPECT_EQ(window.OtherVisitThisMonth, c.other);
    EXPECT_EQ(window.ChronicDiseaseAged, c.aged);
    // After a refused date the count is left open; only the flags above are held to their values.
    if (c.result == 0) {
      EXPECT_EQ(window.SpecificDiseaseCount, c.specific);
    }
    // Stops at the first blank line, so a gap counts as a loss: had the ended disease in "gone"
    // been blanked without moving the next one up, this would give 0, not 1.
    int left = 0;
    while (left < kDiseaseCount && window.Chart.diseases[left][0] != ' ') ++left;
    EXPECT_EQ(left, c.diseasesLeft);
  }
}

}  // namespace
