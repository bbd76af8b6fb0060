// The main frame's "記録d" and "薬価y" open the daily record's windows,
// started on a copy of the demo clinic.
#include "record/record_commands.h"

#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/mok_client.h"
#include "core/mok_window.h"
#include "platform/clock.h"
#include "platform/control_bar.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "record/points_memo.h"
#include "resources/kan_input_ids.h"
#include "resources/visit_time_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_main_commands.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The member order matters: the clinic copy must exist before `here` takes its path, and
// destruction runs backwards, so `here` is gone before the folder it points to. The frame is a
// plain pointer that TearDown deletes first, while these members are still alive.
class RecordCommands : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(MOK_DEMO, clinic.path(), std::filesystem::copy_options::recursive);
    // A failed assertion here ends SetUp and GoogleTest skips the test body. TearDown still runs,
    // and deleting the frame is then harmless because it starts as null.
    ASSERT_TRUE(RegisterRecordCommands());
    frame = new MokWindow(nullptr, "MOK MAIN", new MokClient(nullptr, ""), true);
    ASSERT_TRUE(frame->SettingsRead() && frame->Create());
  }
  void TearDown() override { delete frame; }

  ScopedMainCommands commands;
  ScopedSettings settings;
  ScopedReferenceTables tables;
  ScopedProgramState state;
  TempFolder clinic;
  ScopedCurrentFolder here{clinic.path()};
  clock_source::ScopedPin clock{2026, 12, 15, 10, 0};  // the demo clinic's month
  ScopedModals modals;
  MokWindow* frame = nullptr;
};

// Each daily-record window asks for its patient and the visit's day as it
// opens.
void ChoosePatient(ScopedModals& modals) {
  modals.OnDialog(kKanInputDialogId, [](TDialog& d) {
    DialogDriver(d).SetText(kKanNameEdit, "k1");
    DialogDriver(d).Press(IDOK);
    return IDOK;
  });
  modals.OnDialog(kVisitTimeDialogId, [](TDialog& d) {
    DialogDriver(d).Press(IDOK);
    return IDOK;
  });
}

TEST_F(RecordCommands, OpenTheirWindowsByButtonAndKey) {
  // Two rounds of answers, one for each daily record opened below; the memo window opened later is
  // given none.
  ChoosePatient(modals);
  ChoosePatient(modals);
  SendKeyTo(*frame, 'D');  // "d"
  frame->ToolBar1()->GadgetCommand(CM_DAILYRECORD);
  TWindow* first = FindFrameByCaption(*frame, "記録");
  ASSERT_NE(first, nullptr);
  int dailyRecords = 0;
  for (TWindow* child : frame->GetChildren()) {
    auto* window = dynamic_cast<DwWindow*>(child);
    // A YakkaWindow is left out of the count even if it also passes the DwWindow cast, so the 2
    // expected below stands for daily records alone.
    if (!window || dynamic_cast<YakkaWindow*>(child)) continue;
    ++dailyRecords;
    auto* client = dynamic_cast<DwWindowCl*>(window->Client());
    ASSERT_NE(client, nullptr);
    EXPECT_STREQ(client->GetCaption(), "DW");
    EXPECT_EQ(client->ControlsBuilt, 1);
    EXPECT_TRUE(window->IsWindowVisible());
  }
  EXPECT_EQ(dailyRecords, 2);  // each command opens a window of its own

  SendKeyTo(*frame, 'Y');  // "y"
  auto* memo = dynamic_cast<YakkaWindow*>(FindFrameByCaption(*frame, "点数覚書"));
  ASSERT_NE(memo, nullptr);
  auto* client = dynamic_cast<YakkaWindowCl*>(memo->Client());
  ASSERT_NE(client, nullptr);
  EXPECT_STREQ(client->GetCaption(), "YAKKA");
  EXPECT_GT(client->Memo().count, 0);  // the demo clinic's mok.ykk
  EXPECT_EQ(client->PriceOnlyMode, 1);
}

// SetUp has already registered the commands, so the call in the test body is the second one and
// must return false.
TEST_F(RecordCommands, AreRegisteredOnce) { EXPECT_FALSE(RegisterRecordCommands()); }

}  // namespace
