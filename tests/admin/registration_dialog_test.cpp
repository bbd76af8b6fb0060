// The registration dialog driven as a clerk drives it: fields typed and
// created, refusals, the field keys, the town list and the eligibility file.
#include "admin/registration_dialog.h"

#include "core/chart_hed.h"
#include "core/chart_header.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "resources/pick_list_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace registration_dialog;

class RegistrationDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings.SetWorkFolder(0, folder.folder()));
    ASSERT_TRUE(files::CopyFile(std::string(MOK_DEMO) + "/chart.hed", folder.folder() + "chart.hed"));
    ASSERT_TRUE(ReadChartHed());
    std::memset(header, 0, sizeof header);
  }

  // Runs the dialog over the header; work drives it and returns the code
  // the dialog ends with when it did not close itself.
  int Run(std::function<int(DialogDriver&, ChwDialog&)> work, bool existing = false) {
    if (existing) (void)WritableChartHeader(header).Set(HeaderLine::ChartName, "k\\k1");
    modals.OnDialogOf<ChwDialog>(kDialogId, work);
    ChwDialog dialog(nullptr, header, state);
    return dialog.Execute();
  }
  std::string Line(HeaderLine line) const { return std::string(ChartHeader(header).Text(line)); }

  TempFolder folder;
  ScopedSettings settings;
  ScopedProgramState programState;  // the pick list's picked line
  clock_source::ScopedPin clock{2026, 12, 15};
  ScopedModals modals;
  char header[kHeaderLines][kHeaderWidth];
  registration::EntryState state;
};

// "作成" converts the half-width lines and takes the rest as typed; the
// correction box goes to the opener.
TEST_F(RegistrationDialog, CreateConvertsAndCloses) {
  int result = Run([](DialogDriver& dd, ChwDialog&) {
    dd.SetText(FieldEditId(1), "０３－１２３４－５６７８");
    dd.SetText(FieldEditId(2), "山田　花子");
    dd.SetText(FieldEditId(3), "ﾔﾏﾀﾞ ﾊﾅｺ");
    dd.SetText(FieldEditId(7), "本人");
    dd.SetText(FieldEditId(9), "Ｓ４５．３．１２");
    dd.SetText(FieldEditId(11), "０１１３　００１２");
    dd.SetText(FieldEditId(12), "７０１４０２３");
    dd.SetText(FieldEditId(13), "１５６");
    dd.SetText(FieldEditId(14), "７");
    dd.SetCheck(kCorrectionOnlyBox, true);
    dd.Press(kCreateButton);
    return IDCANCEL;
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Line(HeaderLine::Telephone), "03-1234-5678");
  EXPECT_EQ(Line(HeaderLine::PatientName), "山田　花子");
  EXPECT_EQ(Line(HeaderLine::BirthDate), "S45.3.12");
  EXPECT_EQ(Line(HeaderLine::InsurerNumber), "01130012");  // the blanks the half width left are removed too
  EXPECT_EQ(Line(HeaderLine::CardSymbol), "７０１４０２３");  // the symbol is kept as typed
  EXPECT_EQ(Line(HeaderLine::CardNumber), "156");
  EXPECT_EQ(Line(HeaderLine::Benefit), "7");
  EXPECT_TRUE(state.correctionOnly);
}

// A refused entry keeps the dialog open with the texts as typed; Enter never
// creates; "中止" leaves the header as it was.
TEST_F(RegistrationDialog, RefusalsKeepItOpenAndCancelChangesNothing) {
  (void)WritableChartHeader(header).Set(HeaderLine::Benefit, "7(3)");
  int result = Run([this](DialogDriver& dd, ChwDialog& d) {
    dd.SetText(FieldEditId(9), "s45 3 12");
    dd.SetText(FieldEditId(14), "６");
    modals.ExpectBox("給付割合に誤りがあります。");
    dd.Press(kCreateButton);
    EXPECT_FALSE(d.HasEnded());
    EXPECT_EQ(dd.GetText(FieldEditId(14)), "６");
    EXPECT_EQ(Line(HeaderLine::Benefit), "6");  // converted, not accepted
    dd.SetText(FieldEditId(14), "7");
    dd.Focus(FieldEditId(14));
    dd.SendKey(VK_RETURN);
    EXPECT_FALSE(d.HasEnded());
    dd.Press(IDCANCEL);
    return IDOK;
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Line(HeaderLine::Benefit), "7(3)");
  EXPECT_EQ(Line(HeaderLine::BirthDate), "");
}

// Down commits the field the keys stand on and completes it; Up goes back;
// Ctrl+E creates.
TEST_F(RegistrationDialog, FieldKeysCommitAndComplete) {
  int result = Run([this](DialogDriver& dd, ChwDialog& d) {
    dd.SendKey(VK_DOWN);  // the telephone, empty
    dd.SetText(FieldEditId(2), "山田　花子");
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(Line(HeaderLine::PatientName), "山田　花子");
    EXPECT_EQ(dd.GetText(FieldEditId(7)), "山田　花子");
    dd.SendKey(VK_DOWN);
    dd.SetText(FieldEditId(4), "w");
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(dd.GetText(FieldEditId(4)), "女");
    EXPECT_EQ(Line(HeaderLine::Sex), "女");
    dd.SendKey(VK_DOWN);
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(state.currentField, 7);
    EXPECT_EQ(dd.FocusedId(), FieldEditId(7));
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(dd.GetText(FieldEditId(7)), "本人");
    dd.SendKey(VK_DOWN);
    dd.SetText(FieldEditId(9), "r6 1 1");
    dd.SendKey(VK_DOWN);
    dd.SendKey(VK_DOWN);
    dd.SetText(FieldEditId(11), "01130012");
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(dd.GetText(FieldEditId(14)), "8");  // a small child
    dd.SendKey(VK_UP);
    EXPECT_EQ(state.currentField, 11);
    for (int i = 0; i < 20; ++i) dd.SendKey(VK_DOWN);
    EXPECT_EQ(state.currentField, 23);
    for (int i = 0; i < 30; ++i) dd.SendKey(VK_UP);
    EXPECT_EQ(state.currentField, 1);
    dd.SetText(FieldEditId(12), "7014023");
    dd.SetText(FieldEditId(13), "156");
    dd.SendKey(VK_CONTROL);
    dd.SendKey('E', MK_CONTROL);
    EXPECT_TRUE(d.HasEnded());
    return IDCANCEL;
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Line(HeaderLine::Insured), "本人");
  EXPECT_EQ(Line(HeaderLine::Benefit), "8");
}

// A changed chart's insured person is not completed from the name.
TEST_F(RegistrationDialog, ChangedChartKeepsItsInsuredPerson) {
  (void)Run([](DialogDriver& dd, ChwDialog& d) {
    EXPECT_TRUE(d.ExistingChart);
    dd.SendKey(VK_DOWN);
    dd.SetText(FieldEditId(2), "山田　花子");
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(dd.GetText(FieldEditId(7)), "");
    return IDCANCEL;
  }, true);
}

// A refused Ctrl+E leaves the keys working, from the field at fault.
TEST_F(RegistrationDialog, RefusedCtrlEKeepsTheKeys) {
  (void)Run([this](DialogDriver& dd, ChwDialog& d) {
    dd.SetText(FieldEditId(14), "3");
    modals.ExpectBox("年月日に誤りがあります。");  // no birth date
    dd.SendKey(VK_CONTROL);
    dd.SendKey('E', MK_CONTROL);
    EXPECT_FALSE(d.HasEnded());
    EXPECT_EQ(dd.FocusedId(), FieldEditId(9));
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(state.currentField, 10);
    return IDCANCEL;
  });
}

TEST_F(RegistrationDialog, F1OpensTheFocusedFieldsHelp) {
  (void)Run([](DialogDriver& dd, ChwDialog&) {
    dd.Focus(FieldEditId(5));
    dd.SendKey(VK_F1);
    dd.Focus(FieldEditId(24));
    dd.SendKey(VK_F1);
    dd.Press(kHelpButtonId);
    return IDCANCEL;
  });
  EXPECT_EQ(modals.HelpContexts(), (std::vector<unsigned>{51505, 5151, 5151}));
  EXPECT_EQ(registration::HelpContextOf(kCreateButton), 5155);
  EXPECT_EQ(registration::HelpContextOf(kTownListButton), 5156);
  EXPECT_EQ(registration::HelpContextOf(kCorrectionOnlyBox), 51524);
  EXPECT_EQ(registration::HelpContextOf(FieldEditId(23)), 51523);
}

// "参照" inserts the picked line at the caret of the field the keys stand
// on: field 1 as the dialog opens, the address once Down has moved there.
// The heading is never inserted.
TEST_F(RegistrationDialog, TownListInsertsAtTheCurrentField) {
  ASSERT_TRUE(files::ReplaceFile(folder.folder() + "town.whp",
                                 "住所一覧\r\n東京都杉並区高円寺北 ２丁目\r\n\r\n東京都中野区中野\r\n"));
  auto pick = [this](int row, int answer) {
    modals.OnDialog(kPickListDialogId, [row, answer](TDialog& d) {
      DialogDriver pickDriver(d);
      EXPECT_STREQ(d.GetCaption(), "希望の行を選択（クリック）してください。");
      EXPECT_EQ(pickDriver.Rows(kPickListId).size(), 4u);
      pickDriver.Select(kPickListId, row);
      if (answer == IDOK) pickDriver.Press(IDOK);
      return answer;
    });
  };
  (void)Run([&](DialogDriver& dd, ChwDialog&) {
    pick(1, IDOK);
    dd.Press(kTownListButton);
    EXPECT_EQ(dd.GetText(FieldEditId(1)), "東京都杉並区高円寺北");  // cut at its first blank
    for (int i = 0; i < 4; ++i) dd.SendKey(VK_DOWN);
    dd.SetText(FieldEditId(5), "住所 ");
    pick(3, IDOK);
    dd.Press(kTownListButton);
    EXPECT_EQ(dd.GetText(FieldEditId(5)), "住所 東京都中野区中野");
    EXPECT_EQ(dd.FocusedId(), FieldEditId(5));
    pick(0, IDOK);
    dd.Press(kTownListButton);
    pick(3, IDCANCEL);
    dd.Press(kTownListButton);
    EXPECT_EQ(dd.GetText(FieldEditId(5)), "住所 東京都中野区中野");
    return IDCANCEL;
  });
}

TEST_F(RegistrationDialog, MissingTownListSaysSo) {
  (void)Run([this](DialogDriver& dd, ChwDialog&) {
    modals.ExpectBox("town.whp ファイルはありません。");
    dd.Press(kTownListButton);
    EXPECT_EQ(dd.GetText(FieldEditId(1)), "");
    return IDCANCEL;
  });
}

// "オンライン資格": the file chosen, its values shown, and on Yes the fields
// filled; the header lines change only when the fields are committed.
TEST_F(RegistrationDialog, EligibilityFileFillsTheFields) {
  const std::string ons = folder.folder() + "patient.ons";
  ASSERT_TRUE(files::ReplaceFile(ons, "山田　花子\r\nﾔﾏﾀﾞ ﾊﾅｺ\r\n女\r\n東京都杉並区\r\n本人\r\n全国健康保険協会\r\n"
                                      "S45.3.12\r\n01130012\r\n7014023\r\n156\r\n01\r\n3\r\n"));
  (void)Run([&](DialogDriver& dd, ChwDialog&) {
    modals.ExpectOpenFile("");  // cancelled
    dd.Press(kEligibilityButton);
    modals.ExpectOpenFile(folder.folder() + "nothing.ons");  // cannot be read: nothing, no word
    dd.Press(kEligibilityButton);
    modals.ExpectOpenFile(ons).ExpectBox("以下の内容を読み込みます\n氏名：山田　花子", IDNO);
    dd.Press(kEligibilityButton);
    EXPECT_EQ(dd.GetText(FieldEditId(2)), "");
    modals.ExpectOpenFile(ons).ExpectBox("枝番号：01\n負担割：3", IDYES);
    dd.Press(kEligibilityButton);
    EXPECT_EQ(dd.GetText(FieldEditId(2)), "山田　花子");
    EXPECT_EQ(dd.GetText(FieldEditId(13)), "156_01");
    EXPECT_EQ(dd.GetText(FieldEditId(14)), "3");
    EXPECT_EQ(Line(HeaderLine::PatientName), "");
    return IDCANCEL;
  });
  EXPECT_EQ(modals.Boxes().at(0).caption, "読込み内容");
}

}  // namespace
