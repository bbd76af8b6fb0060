// The drug and injection dialog run by the daily-record window over the demo
// clinic's tables: what set-up lists, what the picks, buttons and keys do to
// the rows and do rows, the table switch, and what OK leaves in the chart.
// The groups OK writes are drug_groups_test's; here the dialog hands them
// over.
#include "entry/drug_dialog.h"

#include "core/settings.h"
#include "entry/entry_registration.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "record/entry_dialogs.h"
#include "resources/daily_record_ids.h"
#include "tests/common/temp_folder.h"
#include "tests/entry/drug_visit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace drug_dialog;

namespace {

using Rows = std::vector<std::string>;

class DrugDialog : public DrugVisitTest {
protected:
  void SetUp() override {
    DrugVisitTest::SetUp();
    previousMaker_ = SetEntryDialogMaker(EntryDialogKind::kDrugs, nullptr);
    RegisterEntryDialogs();
    YakDialog2::WheelRest = 0;
    std::snprintf(Settings.extra, sizeof Settings.extra, "\r\nyouh=@分3毎食後,,@頓用\r\ngyouh=@1日2回塗布\r\n");
  }
  void TearDown() override {
    SetEntryDialogMaker(EntryDialogKind::kDrugs, previousMaker_);
    DrugVisitTest::TearDown();
  }

  // Opens the dialog of a kind through the window's launcher and works it;
  // work returns the code the dialog ends with when it did not close itself.
  // boxes: the texts of the message boxes the work brings up, in order.
  void Enter(char kind, const std::function<int(DialogDriver&, YakDialog2&)>& work,
             const std::vector<std::string>& boxes = {}) {
    client->CurrentKind = kind;
    modals.OnDialogOf(kDialogId, work, boxes);
    client->EnterDrugs();
  }

  static void Pick(DialogDriver& dd, const std::string& drug) { dd.Select(kDrugList, RowIndex(dd, kDrugList, drug)); }
  static void Ctrl(DialogDriver& dd, unsigned key) { dd.SendKey(key, MK_CONTROL); }

  // peros.sub: the header and the first three drugs of peros.yak.
  void WriteSubTable() {
    std::string yak;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "peros.yak", yak));
    size_t end = 0;
    for (int line = 0; line < 4; ++line) end = yak.find("\r\n", end) + 2;
    std::string sub = yak.substr(0, end) + "\x1A";
    sub.replace(0, 9, "peros.sub");
    Write("peros.sub", sub);
  }

private:
  EntryDialogMaker previousMaker_ = nullptr;
};

const char* const kDrug2 = "酸化ﾏｸﾞﾈｼｳﾑ錠330mg｢tx｣";  // 5.70 yen
const char* const kDrug5 = "ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣";    // 10.10 yen

// ---- set-up

TEST_F(DrugDialog, SetUpListsTheTableTheUsageTextsAndThisMonthsGroups) {
  Group(client->Chart, 'p', 0, {"ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t", "*食後に"}, " 2b分3毎食後");
  Group(client->Chart, 'p', 3, {"旧薬  1t"}, " 1");  // in neither peros.yak nor peros.sub
  Group(client->Chart, 'p', 5, {"ﾜｰﾌｧﾘﾝ錠1mg  2t"}, " 2z");
  Write("peros.sub", "peros.sub\r\n");
  Enter('p', [](DialogDriver& dd, YakDialog2&) {
    Rows drugs = dd.Rows(kDrugList);
    EXPECT_EQ(drugs.size(), 41u);  // every record but the end record
    EXPECT_EQ(drugs.front(), "peros.yak");
    EXPECT_EQ(dd.Rows(kNameCombos[15]), (Rows{"@分3毎食後", "@頓用"}));
    EXPECT_EQ(dd.Rows(kQuantityCombos[0]).size(), 17u);
    EXPECT_EQ(dd.Rows(kQuantityCombos[0]).back(), "56");
    // The stale group keeps its number but is not listed.
    EXPECT_EQ(dd.Rows(kDoList), (Rows{"p1", "  ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t", "  *食後に", "   2 点 (分3毎食後)", "p3",
                                      "  ﾜｰﾌｧﾘﾝ錠1mg  2t", "   2z 点"}));
    EXPECT_EQ(dd.Rows(kDaysCombos[6]).size(), 16u);
    EXPECT_FALSE(dd.Rows(kCommentList).empty());
    return IDCANCEL;
  });
  EXPECT_EQ(client->DialogGroupCount, 3);

  // A file that cannot be read lets every name pass; external drugs take
  // their own usage texts.
  Remove("peros.sub");
  Enter('p', [](DialogDriver& dd, YakDialog2&) {
    EXPECT_EQ(dd.Rows(kDoList).size(), 10u);
    return IDCANCEL;
  });
  Enter('c', [](DialogDriver& dd, YakDialog2&) {
    EXPECT_EQ(dd.Rows(kNameCombos[0]), (Rows{"@1日2回塗布"}));
    EXPECT_TRUE(dd.Rows(kDoList).empty());
    return IDCANCEL;
  });
  EXPECT_EQ(Items(), "");  // Cancel writes nothing
}

// The demo clinic's mok.ini gives the name rows their usage texts: usage
// rows (each beginning with "@") short enough for the slip, one list for
// oral and as-needed drugs, another for external ones.
TEST_F(DrugDialog, TheDemoClinicsSettingsGiveUsageTextsToEveryKind) {
  std::string extra;
  {
    SettingsRecord fixture = Settings;
    ScopedCurrentFolder demo(MOK_DEMO);  // mok.ini is read from the folder the program starts in
    ASSERT_TRUE(LoadIniFile(nullptr));
    extra = Settings.extra;
    Settings = fixture;
  }
  ASSERT_TRUE(sjis::CopyBounded(Settings.extra, sizeof Settings.extra, extra));
  Rows oral, external;
  Enter('p', [&oral](DialogDriver& dd, YakDialog2&) {
    oral = dd.Rows(kNameCombos[0]);
    return IDCANCEL;
  });
  Enter('c', [&external](DialogDriver& dd, YakDialog2&) {
    external = dd.Rows(kNameCombos[0]);
    return IDCANCEL;
  });
  ASSERT_GE(oral.size(), 3u);
  ASSERT_GE(external.size(), 3u);
  EXPECT_EQ(oral.front(), "@分3毎食後");
  EXPECT_EQ(external.front(), "@1日2回塗布");
  for (const Rows* list : {&oral, &external}) {
    for (const std::string& text : *list) {
      EXPECT_EQ(text[0], '@') << text;
      EXPECT_LE(text.size() - 1, 29u) << text;  // what the slip's usage question keeps
    }
  }
}

// ---- rows

TEST_F(DrugDialog, APickOfTheHeaderRecordFillsNoRow) {
  Enter('p', [](DialogDriver& dd, YakDialog2&) {
    dd.Select(kDrugList, 0);
    EXPECT_EQ(dd.GetText(kNameCombos[0]), "");
    return IDCANCEL;
  });
}

TEST_F(DrugDialog, PicksFillTheFirstFreeRowAndTheButtonsAndCtrlDClearTheLast) {
  Enter('p', [](DialogDriver& dd, YakDialog2& d) {
    Pick(dd, kDrug2);
    EXPECT_EQ(dd.GetText(kNameCombos[0]), kDrug2);
    EXPECT_EQ(d.Rows().TableIndex(0), 2);
    EXPECT_EQ(d.Rows().Mark(0), 't');
    EXPECT_EQ(dd.Rows(kQuantityCombos[0]).size(), 26u);
    EXPECT_EQ(dd.FocusedId(), kQuantityCombos[0]);
    dd.Select(kCommentList, 0);
    EXPECT_EQ(dd.GetText(kNameCombos[1]), "*" + dd.Rows(kCommentList)[0]);
    Pick(dd, kDrug5);
    EXPECT_EQ(dd.GetText(kNameCombos[2]), kDrug5);

    dd.Press(kDeleteLastRow);
    EXPECT_EQ(dd.GetText(kNameCombos[2]), "");
    EXPECT_EQ(d.Rows().TableIndex(2), 0);
    EXPECT_EQ(dd.Rows(kQuantityCombos[2]).size(), 16u);  // the days again, without 35
    Ctrl(dd, 'D');
    EXPECT_EQ(dd.GetText(kNameCombos[1]), "");
    // The Ctrl press is used up: a plain "e" after it is no OK.
    dd.SendKey('E');
    Ctrl(dd, 'D');
    Ctrl(dd, 'D');  // every row empty: nothing happens
    EXPECT_EQ(d.Rows().LastFilled(), -1);

    // With all 16 rows filled a pick has nowhere to go.
    for (int row = 0; row < kRowCount; ++row) Pick(dd, kDrug2);
    Pick(dd, kDrug5);
    EXPECT_EQ(dd.GetText(kNameCombos[15]), kDrug2);
    return IDCANCEL;
  });
}

// A set fills a row for each member, with the quantity the set gives it,
// and asks for the quantity of the row after them; a set that does not
// fit the free rows is refused whole, a faulty one shows its message.
TEST_F(DrugDialog, ASetFillsItsMembersIntoRows) {
  const std::string end(" ");  // a record beginning with a blank ends a set's members
  Table('y', {Record("錠A", ' ', "", "    3"), Record("散C", ' ', "", "  1.5"), Record("錠B", ' ', "", "    2"), end,
              Record("謎の錠", ' ', ""), end});
  Table('p', {Record("錠A", 't', "4.06"), Record("錠B", 't', "10.95"), Record("散C", 'g', "5.00"),
              Record("ｾｯﾄA", 'y', "       1"), Record("ｾｯﾄB", 'y', "       5")});
  Enter(
      'p',
      [](DialogDriver& dd, YakDialog2& d) {
        Pick(dd, "ｾｯﾄA");
        EXPECT_EQ(dd.GetText(kNameCombos[1]), "散C");
        EXPECT_EQ(dd.GetText(kQuantityCombos[1]), "1.5");
        EXPECT_EQ(d.Rows().Mark(1), 'g');
        EXPECT_EQ(dd.GetText(kQuantityCombos[2]), "2");
        EXPECT_EQ(dd.FocusedId(), kQuantityCombos[3]);
        EXPECT_EQ(dd.Rows(kQuantityCombos[3]).size(), 26u);
        Pick(dd, "ｾｯﾄB");  // 謎の錠 is no drug of the table
        EXPECT_EQ(dd.GetText(kNameCombos[3]), "");
        dd.SetText(kQuantityCombos[3], "7");
        for (int row = 4; row < kRowCount - 2; ++row) dd.SetText(kNameCombos[row], "*");
        Pick(dd, "ｾｯﾄA");  // three members, two free rows
        EXPECT_EQ(dd.GetText(kNameCombos[14]), "");
        for (int row = 4; row < kRowCount - 2; ++row) dd.SetText(kNameCombos[row], "");
        dd.Press(IDOK);
        return IDCANCEL;
      },
      {"mk テーブルに間違いがあります。"});
  // 12.18 + 7.50 + 21.90 yen: 4 points.
  EXPECT_EQ(RecordLines(), (Lines{"錠A  3t", "散C  1.5g", "錠B  2t", " 4"}));
  EXPECT_EQ(Items(), "#p1*7;28:11");
}

TEST_F(DrugDialog, DoListPicksFillTheDoBoxesAndTheFirstDaysGoDown) {
  Group(client->Chart, 'p', 0, {"ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣  1t"}, " 2");
  Group(client->Chart, 'p', 2, {"ﾜｰﾌｧﾘﾝ錠1mg  2t"}, " 2");
  Enter('p', [](DialogDriver& dd, YakDialog2&) {
    dd.Select(kDoList, 2);  // any line of the group
    dd.Select(kDoList, 3);
    EXPECT_EQ(dd.GetText(kDoBoxes[0]), "p1");
    EXPECT_EQ(dd.GetText(kDoBoxes[1]), "p2");
    dd.Select(kDaysCombos[0], 10);
    EXPECT_EQ(dd.GetText(kDaysCombos[0]), "14");
    EXPECT_EQ(dd.GetText(kDaysCombos[1]), "14");
    EXPECT_EQ(dd.GetText(kDaysCombos[2]), "");  // its do box is empty
    dd.SetText(kDaysCombos[3], "7");
    dd.Press(kDeleteDoRow);  // the days alone fill a do row
    EXPECT_EQ(dd.GetText(kDaysCombos[3]), "");
    dd.Press(kDeleteDoRow);
    EXPECT_EQ(dd.GetText(kDoBoxes[1]), "");
    EXPECT_EQ(dd.GetText(kDaysCombos[1]), "");
    EXPECT_EQ(dd.GetText(kDoBoxes[0]), "p1");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(Items(), "#p1*14;14:11");  // priced again: 10.10 yen
  EXPECT_EQ(client->ChosenGroup, 0);
}

// ---- moving through the drug list

TEST_F(DrugDialog, KanaButtonsTheWheelAndTheLatinAndKanjiJumpsMoveTheDrugList) {
  std::vector<std::string> records;
  // Far more drugs than the list shows at once: ｱ 1 to 20, ﾛ 21 to 40,
  // kanji 41 to 50, ｶ 51 to 70, and more after them.
  for (const char* initial : {"ｱ", "ﾛ", "漢方", "ｶ", "ｻ", "ﾀ", "ﾊ"})
    for (int i = 0; i < (std::string(initial) == "漢方" ? 10 : 20); ++i)
      records.push_back(Record((initial + std::to_string(i)).c_str(), 't', "5.00"));
  Table('p', records);
  Enter('p', [](DialogDriver& dd, YakDialog2& d) {
    TListBox& list = *d.DrugList();
    EXPECT_EQ(list.GetCount(), 131);
    dd.Press(203);  // ロ
    EXPECT_EQ(list.GetTopIndex(), 21);
    dd.Press(184);  // ヌ: no drug begins with it
    EXPECT_EQ(list.GetTopIndex(), 21);
    dd.Press(kJumpAlpha);
    EXPECT_EQ(list.GetTopIndex(), 1);
    dd.Press(207);  // フ stands apart from the other ids
    EXPECT_EQ(list.GetTopIndex(), 1);
    dd.Press(167);  // カ
    EXPECT_EQ(list.GetTopIndex(), 51);
    dd.Wheel(kDrugList, -240);
    EXPECT_EQ(list.GetTopIndex(), 53);
    dd.Wheel(kDrugList, 60);
    dd.Wheel(kDrugList, 60);
    EXPECT_EQ(list.GetTopIndex(), 52);
    dd.Press(kJumpKanji);
    EXPECT_EQ(list.GetTopIndex(), 41);
    return IDCANCEL;
  });
}

// ---- the table switch

TEST_F(DrugDialog, ADrugPickedFromTheSubTableIsStoredFromTheSubFile) {
  WriteSubTable();
  Enter('p', [](DialogDriver& dd, YakDialog2& d) {
    dd.Press(kSwitchTable);
    Rows drugs = dd.Rows(kDrugList);
    EXPECT_EQ(drugs.size(), 4u);
    EXPECT_EQ(drugs.front(), "peros.sub");
    Pick(dd, kDrug2);
    EXPECT_EQ(d.Rows().TableIndex(0), -2);
    dd.SetText(kQuantityCombos[0], "3");
    dd.SetText(kNameCombos[1], "@頓用");
    dd.SetText(kQuantityCombos[1], "2");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(RecordLines(), (Lines{std::string(kDrug2) + "  3t", " 2b頓用"}));  // 17.10 yen
  EXPECT_EQ(Items(), "#p1*2;4:11");
  // OK switched the kind back to its ".yak" table.
  EXPECT_EQ(client->TableVariantSwitched, 0);
  EXPECT_STREQ(TableOfKind('p').records[0], "peros.yak");
}

TEST_F(DrugDialog, WithoutASubFileTheSwitchLeavesTheList) {
  Enter(
      'p',
      [](DialogDriver& dd, YakDialog2&) {
        dd.Press(kSwitchTable);
        EXPECT_EQ(dd.Rows(kDrugList).front(), "peros.yak");
        return IDCANCEL;
      },
      {"    peros.sub がありません。"});
  EXPECT_EQ(client->TableVariantSwitched, 0);
}

// ---- OK

// Ctrl+E runs OK; when OK refuses, the dialog stays open and its Ctrl keys
// go on working.
TEST_F(DrugDialog, CtrlEStoresTheGroupAndARefusedOkKeepsTheKeys) {
  Enter(
      'p',
      [](DialogDriver& dd, YakDialog2&) {
        Pick(dd, kDrug2);
        dd.SetText(kQuantityCombos[0], "1");
        Pick(dd, kDrug5);
        dd.SetText(kQuantityCombos[1], "1");
        Ctrl(dd, 'E');  // no usage row
        Ctrl(dd, 'D');
        dd.SetText(kNameCombos[1], "@分3毎食後");
        dd.SetText(kQuantityCombos[1], "7");
        Ctrl(dd, 'E');
        return IDCANCEL;
      },
      {"記入が不正です"});
  EXPECT_EQ(RecordLines(), (Lines{std::string(kDrug2) + "  1t", " 1b分3毎食後"}));
  EXPECT_EQ(Items(), "#p1*7;7:11");
  // Through the window's button, as the doctor opens it.
  modals.OnDialog(kDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_TRUE(dd.Rows(kDoList).empty());  // the oral group is no group of this kind
    Ctrl(dd, 'Z');
    return IDOK;
  });
  DialogDriver(*frame).Press(CM_ENTRY_AS_NEEDED);
  EXPECT_EQ(client->CurrentKind, 's');
  EXPECT_EQ(Items(), "#p1*7;7:11");
}

// The procedure dialog's drug-list mode does not reach this dialog: a
// group of one point is an oral group like any other.
TEST_F(DrugDialog, TheProcedureDialogsDrugModeIsLeftBehind) {
  client->DrugPickMode = 1;
  Enter('p', [](DialogDriver& dd, YakDialog2&) {
    dd.Select(kDrugList, 0);  // the header record is no drug, and is not refused
    dd.Press(kDeleteLastRow);
    Pick(dd, kDrug2);
    dd.SetText(kQuantityCombos[0], "1");
    dd.SetText(kQuantityCombos[1], "5");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(client->DrugPickMode, 0);
  EXPECT_EQ(RecordLines(), (Lines{std::string(kDrug2) + "  1t", " 1"}));
  EXPECT_EQ(Items(), "#p1*5;5:11");
}

}  // namespace
