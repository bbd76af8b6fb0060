#include "admin/table_window.h"

#include "core/fee_lookup.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "platform/recording_dc.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

class TableWindowTest : public TablesTest {
protected:
  void Open() {
    UseDemo();
    std::filesystem::copy(std::string(MOK_FIXTURES) + "/masters", dir_.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    client = new TableWindowCl();
    frame = std::make_unique<TableWindow>(nullptr, client);
    ASSERT_TRUE(frame->Create());
  }
  void Paint() {
    TRecordingDC dc;
    client->Paint(dc, true, {0, 0, 1000, 700});
  }
  std::unique_ptr<TableWindow> frame;
  TableWindowCl* client = nullptr;
};

TEST_F(TableWindowTest, NewThenKindRunsTheActionOnceAndListsTheNewTable) {
  Open();
  ScopedCurrentFolder here(dir_.path());
  ScopedModals modals;
  ScopedOneLineAnswers answers({"exams.txt"});
  modals.ExpectBox("exams.new　ができました。");
  frame->Press(CM_TW_NEW);
  EXPECT_TRUE(frame->ActionPending());
  frame->Press(CM_TW_NEW);  // a second action waits for the kind
  frame->Press(CM_TW_KIND_I);
  EXPECT_FALSE(frame->ActionPending());
  Paint();
  Paint();  // scrolling draws again without running the action again
  ASSERT_EQ(client->ListedRows().size(), 37u);
  EXPECT_EQ(client->ListedRows()[0], "inspect.yak                              123456789");
  std::string built;
  EXPECT_TRUE(files::ReadFile("exams.new", built));
}

TEST_F(TableWindowTest, AddRowsStoresTheTableAndReloadsIt) {
  Open();
  ScopedCurrentFolder here(dir_.path());
  ScopedModals modals;
  // A row the table holds already stays one row, whatever the answer.
  ScopedOneLineAnswers answers({"ｔｅｓｔ処置,,12,140000001", "ｔｅｓｔ処置,,12,140000001", ""});
  modals.ExpectBox("同じ薬名がすでに登録されています。", IDNO);
  frame->Press(CM_TW_ADD);
  frame->Press(CM_TW_KIND_T);
  int i = FindTableItem("test処置", TableOfKind('t'), 0, 0);
  ASSERT_GT(i, 0);
  EXPECT_STREQ(TableOfKind('t').ClaimCode(i), "140000001");
  std::string stored;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "treat.yak", stored));
  EXPECT_EQ(stored.back(), '\x1a');
  EXPECT_EQ(client->ListedRows().size(), 33u);
}

TEST_F(TableWindowTest, ShowListsTheKindFromMemoryWithItsBlanks) {
  Open();
  frame->Press(CM_TW_SHOW);
  frame->Press(CM_TW_KIND_P);
  std::vector<std::string> rows = client->ListedRows();
  ASSERT_EQ(rows.size(), 41u);
  EXPECT_EQ(rows[1].substr(30, 1), "g");
  // The table in memory keeps the loader's cut.
  EXPECT_GT(FindTableItem(TableOfKind('p').Record(1), TableOfKind('p'), 0, 0), 0);
}

}  // namespace

namespace {

TEST_F(TableWindowTest, TheRevisionRunsAtOnceAndListsItsReport) {
  Open();
  ScopedCurrentFolder here(dir_.path());
  ScopedModals modals;
  ScopedOneLineAnswers answers({"inspect.yak"});
  frame->Press(CM_TW_NEW);
  ASSERT_TRUE(frame->ActionPending());
  frame->SendMessage(WM_COMMAND, CM_TW_REVISION, 0);
  EXPECT_FALSE(frame->ActionPending());
  std::vector<std::string> rows = client->ListedRows();
  ASSERT_EQ(rows.size(), 37u);
  std::string report;
  EXPECT_TRUE(files::ReadFile("inspect.ref", report));
  EXPECT_TRUE(files::ReadFile("inspect.ren", report));
}

}  // namespace

namespace {

// The keys of the window: an action letter, then a kind letter. Letters that
// name the daily record's entries without a table here (s, v, q, b, j) do
// nothing, and none of them reaches the inherited entry handlers, which
// need controls this client has not.
TEST_F(TableWindowTest, KeysChooseTheActionThenTheKindAndTheOtherEntryLettersDoNothing) {
  Open();
  ScopedModals modals;
  SendKeyTo(*frame, 'D');  // 表示
  EXPECT_TRUE(frame->ActionPending());
  for (unsigned key : {'S', 'V', 'Q', 'B', 'J'}) SendKeyTo(*frame, key);
  EXPECT_TRUE(frame->ActionPending());
  SendKeyTo(*frame, 'P');
  EXPECT_FALSE(frame->ActionPending());
  EXPECT_EQ(client->KindLetter, 'p');
  EXPECT_EQ(client->ListedRows().size(), 41u);
  SendKeyTo(*frame, 'X');  // a kind key without a pending action
  EXPECT_EQ(client->KindLetter, 'p');
}

TEST_F(TableWindowTest, HelpOpensTheWindowsOwnPage) {
  Open();
  ScopedModals modals;
  frame->SendMessage(WM_COMMAND, CM_TW_HELP, 0);
  EXPECT_EQ(modals.HelpContexts(), std::vector<unsigned>{kTableWindowHelpContext});
}

// 病名 after 新規 builds diag.ref from the masters and lists the names the
// program codes from now on; without a pending action it lists them.
TEST_F(TableWindowTest, DiseaseButtonAfterNewBuildsDiagRefAndListsItsNames) {
  Open();
  ScopedCurrentFolder here(dir_.path());
  ScopedModals modals;
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "diag.ref"));
  FreeReferenceTables();
  ASSERT_EQ(LoadReferenceTables(nullptr, TableList::Read), kTablesLoaded);
  frame->SendMessage(WM_COMMAND, CM_TW_DIAGNOSES, 0);
  EXPECT_TRUE(client->ListedRows().empty()) << "no diag.ref yet";
  modals.ExpectBox("新しい diag.ref が出来ました。");
  frame->Press(CM_TW_NEW);
  frame->SendMessage(WM_COMMAND, CM_TW_DIAGNOSES, 0);
  EXPECT_FALSE(frame->ActionPending());
  std::vector<std::string> rows = client->ListedRows();
  ASSERT_GT(rows.size(), 2u);
  EXPECT_TRUE(files::FileExists(dir_.folder() + "diag.ref"));
  EXPECT_EQ(DiseaseNameList[kDiagRef].count, static_cast<int>(rows.size()) + 1);
}

// The two outside programs: a missing one is told with the system's error
// number; the editor button does nothing without the setting.
TEST_F(TableWindowTest, OutsideProgramsAreStartedOrToldAndTheEditorNeedsItsSetting) {
  Open();
  ScopedModals modals;
  modals.ExpectBox("プログラムは実行できません。 ErrNo=2");
  frame->SendMessage(WM_COMMAND, CM_TW_DOWNLOAD, 0);
  Settings.extra[0] = '\0';
  frame->SendMessage(WM_COMMAND, CM_TW_EDIT_DIAG, 0);
  EXPECT_EQ(modals.Boxes().size(), 1u);
  std::snprintf(Settings.extra, sizeof Settings.extra, "editor=/nonexistent/editor -n\r\n");
  modals.ExpectBox("プログラムは実行できません。 ErrNo=2");
  frame->SendMessage(WM_COMMAND, CM_TW_EDIT_DIAG, 0);
  EXPECT_EQ(modals.Boxes().size(), 2u);
}

}  // namespace
