// The disease table opened on the daily record's chart (here a plain dialog
// standing in for the entry side's table), and the list beside the visit
// filled again.
#include "record/disease_display.h"

#include "core/chart_file.h"
#include "platform/dialog.h"
#include "platform/modal_driver.h"
#include "record/disease_dialogs.h"
#include "record/dw_window.h"
#include "record/right_list.h"
#include "resources/carry_over_ids.h"
#include "resources/daily_record_ids.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class DiseaseTable : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    client = new DwWindowCl(kDailyRecordTitle);
    // The patient's choice that the window's set-up begins with is left out.
    client->SelectionReady = 0;
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", bytes));
    ASSERT_EQ(ParseChartFile(bytes, client->Chart), ChartSection::None);
    client->VisitDate[0] = 2024;
    client->VisitDate[1] = 6;
    client->VisitDate[2] = 12;
    previous = SetDiseaseTableMaker([](TWindow* parent, DiseaseRecords& diseases, const DateYmd& visit,
                                       const char* patient) -> TDialog* {
      given = &diseases;
      visitDate = visit;
      patientName = patient;
      return new TDialog(parent, carry_over::kGroupDialogId);
    });
  }
  void TearDown() override {
    SetDiseaseTableMaker(previous);
    ItemTablesTest::TearDown();
  }

  static DiseaseRecords* given;
  static DateYmd visitDate;
  static std::string patientName;
  DiseaseTableMaker previous = nullptr;
  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};

DiseaseRecords* DiseaseTable::given = nullptr;
DateYmd DiseaseTable::visitDate;
std::string DiseaseTable::patientName;

TEST_F(DiseaseTable, OpensOnTheChartsDiseasesAndListsThemAgain) {
  // A visit already begun and holding an item: no question afterwards.
  PutRecordText(client->Chart, "?00000000!12 10 0 #p1*28;84:11");
  client->StoredEnd = 9;
  client->StreamLength = 30;
  modals.OnDialog(carry_over::kGroupDialogId, [](TDialog&) {
    std::memset((*given)[0], ' ', kDiseaseWidth);
    PutText((*given)[0], "胃潰瘍                                  c24 6  1  ");
    return IDCANCEL;
  });
  client->SendMessage(WM_COMMAND, CM_DIAGNOSIS);
  EXPECT_EQ(given, &client->Chart.diseases);
  EXPECT_EQ(visitDate.year * 10000 + visitDate.month * 100 + visitDate.day, 20240612);
  EXPECT_EQ(sjis::ToUtf8(patientName), sjis::ToUtf8(std::string(client->Chart.header[2])));
  ASSERT_GE(client->DiseaseList->GetCount(), 1);
  char line[128];
  client->DiseaseList->GetString(line, 0, sizeof line);
  EXPECT_EQ(sjis::ToUtf8(line), sjis::ToUtf8("胃潰瘍\t特\t24 6  1 \t "));
}

// The open visit is the last "!" at or after where the stored month ends:
// on the month's first visit the month's year and month stand before it.
TEST_F(DiseaseTable, AVisitWithoutItemsMayEndWithTheDiseaseChangeAlone) {
  struct Case {
    const char* why;
    std::string text;
    int storedEnd;
  } cases[] = {
      {"a visit of a month that has visits", "?0000000026 12!2 10 0 ?00000000\x04!12 10 0 ", 31},
      {"the first visit of a month", "?0000000026 12!12 10 0 ", 9},
      {"the first visit of a public-expense patient", "?0000000026 12!12 10 0 #K", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PutRecordText(client->Chart, c.text);
    client->StoredEnd = c.storedEnd;
    client->StreamLength = static_cast<int>(c.text.size());
    modals.OnDialog(carry_over::kGroupDialogId, [](TDialog&) { return IDCANCEL; });
    modals.ExpectBox("病名変更だけで終わりますか。", IDNO);
    client->SendMessage(WM_COMMAND, CM_DIAGNOSIS);
    EXPECT_EQ(modals.Boxes().back().caption, "");
    EXPECT_EQ(std::string(client->Chart.recordText, c.text.size() + 1), c.text + "\x1A") << "no: the visit goes on";
  }
}

}  // namespace
