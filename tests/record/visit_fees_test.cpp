// "計算" on the daily-record window: visits of the demo clinic priced whole,
// with the points and yen worked out by hand from its const.cst:
//   JR 75, JRP 52, JRHP 260, JRGK 6, JRHK 20, JF 291, JFN 480, JFGK 6,
//   JFHK 20, JB 40, JTU 34, JTB 125, JTC 144, JCI 225, JD 42, JDPP 29,
//   JDP 11, JDTYK 56, JIN 18000 (the late elderly's monthly cap, in yen).
#include "core/chart_file.h"
#include "core/disease_record.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "record/right_list.h"
#include "record/visit_time.h"
#include "resources/daily_record_ids.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/record/item_tables.h"
#include "tests/record/open_visit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWednesday = 3;

class VisitFees : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    client = new DwWindowCl(kDailyRecordTitle);
    // The chart is put into the window by the test; the patient's choice
    // that its set-up begins with is left out.
    client->SelectionReady = 0;
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    frame->Show();
  }

  void OpenDemo(const char* place) { ASSERT_TRUE(OpenChartInWindow(*client, dir_.folder() + place)); }
  void OpenCrafted(const std::string& bytes) { ASSERT_TRUE(PutChartInWindow(*client, bytes)); }

  // "計算" with the questions answered in the order they are asked.
  void Compute(std::initializer_list<std::pair<const char*, int>> answers) {
    for (const auto& [text, answer] : answers) modals.ExpectBox(text, answer);
    DialogDriver(*frame).Press(CM_COMPUTE);
  }
  // The visit as it will be stored: the computed tail included.
  std::string ComputedVisit() const {
    return std::string(client->Chart.recordText + client->ComputeBegin - VisitLength(),
                       client->ComputeEnd - client->ComputeBegin + VisitLength());
  }
  int VisitLength() const {
    int start = client->ComputeBegin;
    while (start > 0 && client->Chart.recordText[start - 1] != '!') --start;
    return client->ComputeBegin - start + 1;
  }
  std::string Box(TEdit* box) const {
    char text[128] = {};
    box->GetText(text, sizeof text);
    return text;
  }
  std::vector<std::string> AutoRows() const { return DialogDriver(*frame).Rows(IDC_AUTO_LIST); }

  ScopedCurrentFolder here_{dir_.path()};  // the statement files go into the current folder
  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};

const std::pair<const char*, int> kNoManagement{"外来管理加算をとりますか？", IDNO};
const std::pair<const char*, int> kNoInfectionControl{"外来感染対策向上加算(再診)をとりますか？", IDNO};
const std::pair<const char*, int> kNoFeverRevisit{"発熱患者等対応加算（再診）をとりますか？", IDNO};

// A 3-割 patient's revisit on a Wednesday morning with nothing entered:
// the revisit fee alone, 75 points, 225 yen stored and 230 shown.
TEST_F(VisitFees, PlainRevisitOfAThreeTenthsPatient) {
  OpenDemo("k\\k1");
  BeginVisitInWindow(*client, 16, 10, 0, kWednesday, 0);
  Compute({kNoManagement, kNoInfectionControl, kNoFeverRevisit});
  EXPECT_EQ(ComputedVisit(), "!16 10 0 #r0:75#l225?00100002\x04");
  EXPECT_EQ(client->Totals[kTotalPoints], 75);
  EXPECT_EQ(client->Totals[kCopaymentYen], 225);
  EXPECT_EQ(Box(client->HeaderBoxes[10]), " 75 点");
  EXPECT_EQ(Box(client->HeaderBoxes[11]), " 230 円");
  EXPECT_EQ(Box(client->CategoryBoxes[0]), "75");
  EXPECT_TRUE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  // The computed tail is not yet part of the text.
  EXPECT_EQ(client->StreamLength, client->ComputeBegin);
}

}  // namespace
