// The procedure entry dialog run by the daily-record window on the demo
// clinic's chart k1 (its groups p1, i1 and a1 stand in record lines 0 to 6),
// in a visit on Sunday 13 December 2026: what set-up lists, what the picks
// fill in and refuse, and the record lines, pointer entries and record text
// that OK writes, byte for byte.
#include "entry/procedure_dialog.h"

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/fee_lookup.h"
#include "entry/entry_files.h"
#include "entry/entry_registration.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/visit_time.h"
#include "resources/daily_record_ids.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/entry/open_visit_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace procedure_dialog;

namespace {

std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

class ProcedureDialog : public OpenVisitTest {
protected:
  void SetUp() override {
    OpenVisitTest::SetUp();
    OthDialog::WheelRest = 0;
    OpenVisit(EntryDialogKind::kProcedures, 13, kDayTypeHoliday);  // a Sunday
  }

  // Opens the dialog of a kind through the window's launcher and works it;
  // work returns the code the dialog ends with when it did not close itself.
  // boxes: the texts of the message boxes the work brings up, in order.
  void Enter(char kind, const std::function<int(DialogDriver&, OthDialog&)>& work,
             const std::vector<std::string>& boxes = {}) {
    client->CurrentKind = kind;
    modals.OnDialogOf(kDialogId, work, boxes);
    client->EnterProcedures();
  }

  static void Pick(DialogDriver& dd, int list, const std::string& row) { dd.Select(list, RowIndex(dd, list, row)); }
  // The record of a name in the kind's table, for a pick made directly.
  static int RecordOf(char kind, const std::string& name) {
    const ItemTable& table = TableOfKind(kind);
    return FindInTable41(name.c_str(), table.records, table.count, 0);
  }

  std::vector<std::string> Pointers() const {
    std::vector<std::string> entries;
    for (int i = 0; i < kPointerCount && client->Chart.pointers[i][0] != ' '; ++i)
      entries.emplace_back(client->Chart.pointers[i]);
    return entries;
  }
};

// ---- set-up

TEST_F(ProcedureDialog, SetUpListsItemsDrugsThisMonthsGroupsAndComments) {
  Enter('a', [](DialogDriver& dd, OthDialog&) {
    std::vector<std::string> items = dd.Rows(kItemList);
    EXPECT_EQ(items.front(), "guide.yak");  // the header record too
    EXPECT_EQ(items.size(), 21u);
    EXPECT_TRUE(dd.Rows(kDrugList).empty());
    // k1's guidance group, under its code.
    EXPECT_EQ(dd.Rows(kDoList), (std::vector<std::string>{"a1", "    " + Padded("(特)", 33), "     225点"}));
    EXPECT_EQ(dd.Rows(kQuantityCombos[11]).size(), 15u);
    EXPECT_EQ(dd.Rows(kQuantityCombos[0]).front(), "0.25");
    std::vector<std::string> comments;
    EXPECT_TRUE(ReadOwnFolderLines("comment.yak", kCommentLineLimit, comments));
    EXPECT_EQ(dd.Rows(kCommentList).size(), comments.size());
    return IDCANCEL;
  });
  EXPECT_EQ(client->DialogGroupCount, 1);

  Enter('t', [](DialogDriver& dd, OthDialog&) {
    EXPECT_TRUE(dd.Rows(kDoList).empty());
    EXPECT_EQ(dd.Rows(kDrugList), (std::vector<std::string>{"液体酸素･定置式液化酸素貯槽(", "ｷｼﾛｶｲﾝｾﾞﾘｰ2%",
                                                              "ｹﾞﾝﾀｼﾝ軟膏0.1%1mg", "ﾕﾍﾞﾗ軟膏"}));
    // The wheel over the item list moves it, not the page.
    dd.Wheel(kItemList, -240);
    return IDCANCEL;
  });
  EXPECT_EQ(client->DialogGroupCount, 0);
  EXPECT_EQ(Visit(), "");  // Cancel writes nothing
}

// ---- picks

TEST_F(ProcedureDialog, PicksFillTheFirstFreeRowAndTheButtonsClearTheLast) {
  Enter('t', [](DialogDriver& dd, OthDialog& d) {
    Pick(dd, kItemList, "創傷処置(100cm2未)");
    EXPECT_EQ(dd.GetText(kItemEdits[0]), "創傷処置(100cm2未)");
    EXPECT_EQ(dd.GetText(kQuantityCombos[0]), "");
    // The quantity is typed next, into the row just filled.
    EXPECT_EQ(dd.FocusedId(), kQuantityCombos[0]);
    dd.Type("2");
    EXPECT_EQ(dd.GetText(kQuantityCombos[0]), "2");
    dd.SetText(kQuantityCombos[0], "");
    Pick(dd, kDrugList, "ﾕﾍﾞﾗ軟膏");
    EXPECT_EQ(d.Rows().Mark(1), 1);  // a drug
    EXPECT_EQ(dd.FocusedId(), kQuantityCombos[1]);
    EXPECT_GT(d.Rows().TableIndex(1), 0);
    dd.Select(kCommentList, 0);
    std::string comment = dd.Rows(kCommentList)[0];
    EXPECT_EQ(dd.GetText(kItemEdits[2]), "*" + comment);
    EXPECT_EQ(d.Rows().TableIndex(2), -1);

    dd.Press(kDeleteLastRow);
    EXPECT_EQ(dd.GetText(kItemEdits[2]), "");
    dd.Press(kDeleteLastRow);
    dd.Press(kDeleteLastRow);
    dd.Press(kDeleteLastRow);  // every row empty: nothing happens
    EXPECT_EQ(d.Rows().LastFilled(), -1);
    return IDCANCEL;
  });
}

// A set fills a row for each member, with the quantity the set gives it;
// its OK then writes the treatment and the drug as groups of their own.
TEST_F(ProcedureDialog, ASetFillsItsMembersIntoRows) {
  ScopedOneLineAnswers bodyPart({"右手"});  // the treatment's class letter asks for it
  Enter('t', [](DialogDriver& dd, OthDialog&) {
    Pick(dd, kItemList, "熱傷処置(100cm2未)ｾｯﾄ");
    EXPECT_EQ(dd.GetText(kItemEdits[0]), "熱傷処置(100cm2未)");
    EXPECT_EQ(dd.GetText(kQuantityCombos[0]), "");
    EXPECT_EQ(dd.GetText(kItemEdits[1]), "ｹﾞﾝﾀｼﾝ軟膏0.1%1mg");
    EXPECT_EQ(dd.GetText(kQuantityCombos[1]), "1");
    EXPECT_EQ(dd.GetText(kItemEdits[2]), "");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  // The adult's treatment takes no addition on a Sunday below the threshold
  // JTR (150); the drug group of 11 yen keeps its 1 point, as it was not
  // picked from the drug list.
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{"熱傷処置(100cm2未)<右手>", " 135",
                                                             "ｹﾞﾝﾀｼﾝ軟膏0.1%1mg  1g", " 1"}));
  EXPECT_EQ(Pointers(), (std::vector<std::string>{"p0", "i3", "a5", "t7", "t9"}));
  EXPECT_EQ(Visit(), "#t1:135t2;1");
}

// A set whose sub-table or member is missing is a fault of the tables; in
// drug mode a member that is no drug stops the set, the members before it
// staying.
TEST_F(ProcedureDialog, SetsThatStopPartWay) {
  const std::string end(" ");  // a record beginning with a blank ends a set's members
  Table('y', {Record("ﾕﾍﾞﾗ軟膏", ' ', "", "    6"), Record("創傷処置", ' ', ""), end, Record("謎の処置", ' ', ""), end});
  Table('t', {Record("創傷処置", ' ', "      52"), Record("ﾕﾍﾞﾗ軟膏", 'g', "    2.50"),
              Record("ｾｯﾄA", 'y', "       1"), Record("ｾｯﾄB", 'y', "       4"), Record("ｾｯﾄC", 'y', "       1", "", '3')});
  struct Case {
    const char* set;
    unsigned char drugMode;
    const char* message;
    const char* firstRow;  // what stays in row 1
  } cases[] = {
      {"ｾｯﾄB", 0, "err テーブルに間違いがあります。", ""},  // a member the kind's table lacks
      {"ｾｯﾄC", 0, "err テーブルに間違いがあります。", ""},  // no sub-table for class "3"
      {"ｾｯﾄA", 1, "薬剤入力 やり直して下さい。", "ﾕﾍﾞﾗ軟膏"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sjis::ToUtf8(c.set));
    Enter(
        't',
        [&](DialogDriver& dd, OthDialog& d) {
          client->DrugPickMode = c.drugMode;
          d.PickItem(RecordOf('t', c.set));
          EXPECT_EQ(dd.GetText(kItemEdits[0]), c.firstRow);
          EXPECT_EQ(dd.GetText(kItemEdits[1]), "");
          return IDCANCEL;
        },
        {c.message});
  }
}

// The tests of a pick, each refusing with its message and entering nothing.
TEST_F(ProcedureDialog, PicksThatAreRefused) {
  Table('h', {Record("在宅酸素療法指導管理料", '1', "    2400", "", 'l'), Record("在宅自己注射指導管理料", '1', "    1230", "", 'l'),
              Record("訪問看護指示料", ' ', "     300")});
  Table('a', {Record("生活習慣病指導(高血圧症)", ' ', "     333"), Record("診療情報提供料(1)", ' ', "1    250"),
              Record("鎮痛指導", 's', "     130")});
  // The month already holds a home-care management group (h1), a referral
  // taken twice (a2) and a guidance group of another item (a3).
  Group(client->Chart, 'h', 7, {"在宅酸素療法指導管理料        1l"}, " 2400");
  Group(client->Chart, 'a', 9, {"診療情報提供料(1)"}, " 250");
  std::string taken = "#h1:2400#a2:250#a2:250";
  std::memcpy(client->Chart.recordText + client->StreamLength, taken.data(), taken.size());
  client->StreamLength += static_cast<int>(taken.size());

  struct Case {
    char kind;
    const char* item;
    unsigned char drugMode;
    char comprehensive;
    unsigned char firstVisit;
    const char* message;
  } cases[] = {
      {'h', "在宅自己注射指導管理料", 0, '0', 0, "在宅療養指導管理料は月一回一種類のみです。"},
      {'h', "訪問看護指示料", 1, '0', 0, "薬剤ではありません。やり直して下さい。"},
      {'a', "診療情報提供料(1)", 0, '0', 0, "この項目には回数制限があります。"},  // taken twice, limit 1
      {'a', "鎮痛指導", 0, '8', 0, "これは使えません。"},
      // k1's diseases are 高血圧症 and 脂質異常症.
      {'a', "生活習慣病指導(高血圧症)", 0, '0', 1, "この生活習慣病指導管理料は 高血圧症 の時で初診月以外の時しかとれません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sjis::ToUtf8(c.item));
    client->ComprehensiveFlag = c.comprehensive;
    client->FirstVisit = c.firstVisit;
    Enter(
        c.kind,
        [&](DialogDriver& dd, OthDialog& d) {
          client->DrugPickMode = c.drugMode;
          d.PickItem(RecordOf(c.kind, c.item));
          EXPECT_EQ(dd.GetText(kItemEdits[0]), "");
          return IDCANCEL;
        },
        {c.message});
  }
  // Not the first visit: the lifestyle fee of a named disease is taken.
  client->FirstVisit = 0;
  client->ComprehensiveFlag = '0';
  Enter('a', [](DialogDriver& dd, OthDialog&) {
    Pick(dd, kItemList, "生活習慣病指導(高血圧症)");
    EXPECT_EQ(dd.GetText(kItemEdits[0]), "生活習慣病指導(高血圧症)");
    return IDCANCEL;
  });
}

TEST_F(ProcedureDialog, ADoListPickEntersTheGroupsCode) {
  Group(client->Chart, 't', 7, {"創傷処置(100cm2未)"}, " 52");
  Group(client->Chart, 't', 9, {"ﾕﾍﾞﾗ軟膏  6.4g"}, " 2");
  Group(client->Chart, 't', 11, {"旧処置"}, " 20");  // in neither treat.yak nor treat.sub
  Enter('t', [](DialogDriver& dd, OthDialog&) {
    EXPECT_EQ(dd.Rows(kDoList), (std::vector<std::string>{"t1", "    創傷処置(100cm2未)", "     52点", "t2",
                                                        "    ﾕﾍﾞﾗ軟膏  6.4g", "     2点"}));
    dd.Select(kDoList, 2);  // any line of the group
    dd.Select(kDoList, 4);  // a drug group: priced, "y" in front
    dd.Select(kDoList, 0);
    EXPECT_EQ(dd.GetText(kDoBoxes[0]), "t1");
    EXPECT_EQ(dd.GetText(kDoBoxes[1]), "yt2");
    EXPECT_EQ(dd.GetText(kDoBoxes[2]), "t1");
    dd.Press(kDeleteDoNumber);
    EXPECT_EQ(dd.GetText(kDoBoxes[2]), "");
    return IDCANCEL;
  });
  EXPECT_EQ(client->DialogGroupCount, 3);  // the stale group counts
}

// ---- OK

// An operation on a newborn on a Sunday: the newborn addition (JOB, 300 %)
// and the holiday addition (JHH, 80 %) of its 530 points, both from the
// item's own points.
TEST_F(ProcedureDialog, AnOperationTakesTheNewbornAndSundayAdditions) {
  ASSERT_TRUE(WritableChartHeader(client->Chart).Set(HeaderLine::BirthDate, "r8 12 1"));
  // Through the window's button, as the doctor opens it.
  modals.OnDialog(kDialogId, [](TDialog& d) {
    EXPECT_STREQ(d.GetCaption(), "佐藤　和夫 様");
    DialogDriver dd(d);
    Pick(dd, kItemList, "創傷処理(浅)(5cm未)");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  DialogDriver(*frame).Press(CM_ENTRY_SURGERY);
  EXPECT_EQ(client->CurrentKind, 'o');
  const std::string item = Padded("創傷処理(浅)(5cm未)", 33);  // columns 0 to 32 of its record
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{item, " 2544hj"}));
  EXPECT_EQ(Pointers(), (std::vector<std::string>{"p0", "i3", "a5", "o7"}));
  EXPECT_EQ(Visit(), "#o1:2544");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"o1  " + item, "                2544hj  点"}));
  EXPECT_EQ(client->ManagementExcluded, 1);
  EXPECT_EQ(client->DialogGroupCount, 1);
}

TEST_F(ProcedureDialog, AdditionsFollowTheItemsClassAndTheInfantsAge) {
  struct Case {
    const char* birth;
    char kind;
    const char* item;
    int dayType;
    const char* summary;
  } cases[] = {
      {"r7 6 1", 'o', "創傷処理(浅)(5cm未)", 0, " 1060b"},  // under two: JOJ 100 %
      {"s33 4 21", 'o', "創傷処理(浅)(5cm未)", 8, " 742e"},  // after hours: JTE 40 %
      {"s33 4 21", 'o', "創傷処理(浅)(5cm未)", 9, " 954n"},  // late night: JHN 80 %
      {"r8 12 1", 'o', "結膜異物除去", 7, " 100"},          // class "h": no addition
      {"r8 12 1", 't', "関節穿刺(片)(処置)", 7, " 120"},     // below JTR, and no class "g"
      {"s33 4 21", 't', "絆創膏固定術", 7, " 900h"},          // above JTR (150): JHH 80 %
  };
  int groups = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(sjis::ToUtf8(c.item));
    ASSERT_TRUE(WritableChartHeader(client->Chart).Set(HeaderLine::BirthDate, c.birth));
    client->DayType = c.dayType;
    int first = CountUsedLines(client->Chart.recordLines);
    ScopedOneLineAnswers bodyPart;
    if (std::string(c.item) == "結膜異物除去") bodyPart.Answer({"<cancel>"});  // class "h" asks for it
    Enter(c.kind, [&](DialogDriver& dd, OthDialog&) {
      Pick(dd, kItemList, c.item);
      dd.Press(IDOK);
      return IDCANCEL;
    });
    ++groups;
    EXPECT_EQ(Line(first + 1), c.summary);
  }
  EXPECT_EQ(static_cast<int>(Pointers().size()), 3 + groups);
}

// A fee code missing from const.cst is told (by the look-up) and adds
// nothing: it never takes points off. Without the threshold JTR no
// treatment takes a time addition.
TEST_F(ProcedureDialog, AMissingAdditionCodeAddsNothing) {
  std::string cst;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "const.cst", cst));
  for (const char* code : {"JHH   ", "JTR   "}) {
    size_t at = cst.find(std::string("\r\n") + code);
    ASSERT_NE(at, std::string::npos);
    cst.erase(at, cst.find("\r\n", at + 2) - at);
  }
  Write("const.cst", cst);
  ASSERT_EQ(Load(), kTablesLoaded);
  Enter(
      'o',
      [](DialogDriver& dd, OthDialog&) {
        Pick(dd, kItemList, "創傷処理(浅)(5cm未)");
        dd.Press(IDOK);
        return IDCANCEL;
      },
      {"JHH は CONST.CST にありません。"});
  Enter(
      't',
      [](DialogDriver& dd, OthDialog&) {
        Pick(dd, kItemList, "絆創膏固定術");
        dd.Press(IDOK);
        return IDCANCEL;
      },
      {"JTR は CONST.CST にありません。"});
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{Padded("創傷処理(浅)(5cm未)", 33), " 530",
                                                             Padded("絆創膏固定術", 33), " 500"}));
  EXPECT_EQ(Visit(), "#o1:530#t1:500");
}

// A treatment of class "g" takes the infant addition JTG (55 %) as "g".
TEST_F(ProcedureDialog, AnInfantsTreatmentOfClassGTakesItsAddition) {
  ASSERT_TRUE(WritableChartHeader(client->Chart).Set(HeaderLine::BirthDate, "r7 1 10"));
  client->DayType = 3;
  ScopedOneLineAnswers bodyPart({""});
  Enter('t', [](DialogDriver& dd, OthDialog&) {
    Pick(dd, kItemList, "熱傷処置(100cm2未)");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{Padded("熱傷処置(100cm2未)", 30) + " g ", " 209g"}));
  EXPECT_EQ(Visit(), "#t1:209");
}

// A paper handed over on the day takes the date form, and the comment rows
// after an item are the item's.
TEST_F(ProcedureDialog, AnItemOfTheDateFormAndItsComment) {
  Enter('a', [](DialogDriver& dd, OthDialog&) {
    Pick(dd, kItemList, "傷病手当金意見書交付料");
    dd.Select(kCommentList, 0);
    dd.Press(IDOK);
    return IDCANCEL;
  });
  std::vector<std::string> comments;
  ASSERT_TRUE(ReadOwnFolderLines("comment.yak", kCommentLineLimit, comments));
  std::string comment = "*" + comments[0].substr(0, comments[0].find(','));
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{"傷病手当金意見書交付料/13日交付", comment, " 100"}));
  EXPECT_EQ(Pointers().back(), "a7");
  EXPECT_EQ(Visit(), "#a2:100");
  EXPECT_EQ(ChartHeader(client->Chart).Text(HeaderLine::SpareFlags), "*0");  // a guidance group's mark
}

TEST_F(ProcedureDialog, AHomeCareRunAndATimeAddition) {
  Enter('h', [](DialogDriver& dd, OthDialog&) {
    Pick(dd, kItemList, "在宅酸素療法指導管理料(その");
    Pick(dd, kItemList, "酸素濃縮装置加算");
    Pick(dd, kItemList, "患家診療時間加算(往診料)");
    dd.SetText(kQuantityCombos[2], "90");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(LinesFrom(kFirstFree),
            (std::vector<std::string>{Padded("在宅酸素療法指導管理料(その", 30) + "1l", Padded("酸素濃縮装置加算", 30) + "2 ",
                                      " 6400", Padded("患家診療時間加算(往診料) 90分", 33), " 200"}));
  EXPECT_EQ(Pointers(), (std::vector<std::string>{"p0", "i3", "a5", "h7", "h10"}));
  EXPECT_EQ(Visit(), "#h1:6400#h2:200");
}

// A group of drugs of 15 yen is worth 1 point: picked from the drug list it
// is refused and the rest of the entry is written; at 16 yen it is 2 points.
TEST_F(ProcedureDialog, ADrugGroupOfFifteenYenIsRefusedAndOfSixteenYenTakesTwoPoints) {
  auto enter = [this](const char* quantity, const std::vector<std::string>& boxes) {
    Enter(
        't',
        [&](DialogDriver& dd, OthDialog&) {
          Pick(dd, kItemList, "創傷処置(100cm2未)");
          Pick(dd, kDrugList, "ﾕﾍﾞﾗ軟膏");  // 2.50 yen a gram
          dd.SetText(kQuantityCombos[1], quantity);
          dd.Press(IDOK);
          return IDCANCEL;
        },
        boxes);
  };
  enter("6", {"１５円以下で薬剤料はとれません。"});
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{Padded("創傷処置(100cm2未)", 33), " 52"}));
  EXPECT_EQ(Visit(), "#t1:52");

  enter("6.4", {});
  EXPECT_EQ(LinesFrom(kFirstFree + 2),
            (std::vector<std::string>{Padded("創傷処置(100cm2未)", 33), " 52", "ﾕﾍﾞﾗ軟膏  6.4g", " 2"}));
  EXPECT_EQ(Pointers(), (std::vector<std::string>{"p0", "i3", "a5", "t7", "t9", "t11"}));
  // The drugs join the treatment's item.
  EXPECT_EQ(Visit(), "#t1:52#t2:52t3;2");
  std::vector<std::string> listed = Listed();
  EXPECT_EQ(listed.back(), "                2  点");
  EXPECT_EQ(listed[listed.size() - 2], "t3  ﾕﾍﾞﾗ軟膏  6.4g");
}

// A quantity typed full width is no number the pricing reads: the drug is
// refused with the entry, never dropped as a group of 15 yen.
TEST_F(ProcedureDialog, AQuantityThatIsNoPlainNumberIsRefused) {
  for (const char* quantity : {"６．４", "6.4g", "0"}) {
    Enter(
        't',
        [&](DialogDriver& dd, OthDialog&) {
          Pick(dd, kItemList, "創傷処置(100cm2未)");
          Pick(dd, kDrugList, "ﾕﾍﾞﾗ軟膏");
          dd.SetText(kQuantityCombos[1], quantity);
          dd.Press(IDOK);
          return IDCANCEL;
        },
        {"記入が不正です"});
    EXPECT_EQ(Visit(), "") << quantity;
  }
}

// Oxygen is priced at 1.3 times its price and stored with the sum written
// out; a home-use drug marks its group "z".
TEST_F(ProcedureDialog, OxygenAndAHomeUseDrug) {
  Enter('t', [](DialogDriver& dd, OthDialog&) {
    Pick(dd, kDrugList, "液体酸素･定置式液化酸素貯槽(");
    dd.SetText(kQuantityCombos[0], "600");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{"酸素 (600 x 単価0.19円 x 補正率1.3)", " 15"}));
  EXPECT_EQ(Visit(), "#tt1;15");

  Enter('h', [](DialogDriver& dd, OthDialog&) {
    Pick(dd, kDrugList, "ﾋｭｰﾏﾛｸﾞ注ﾐﾘｵﾍﾟﾝ300単位");
    dd.SetText(kQuantityCombos[0], "1");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(LinesFrom(kFirstFree + 2), (std::vector<std::string>{"ﾋｭｰﾏﾛｸﾞ注ﾐﾘｵﾍﾟﾝ300単位  1 z", " 118z"}));
  EXPECT_EQ(Visit(), "#tt1;15#hh1;118");
}

// Repeated groups: a plain box is priced again at its table points (a visit
// keeps what it was priced at); a "y" box joins the plain box before it, or
// begins an item of its own.
TEST_F(ProcedureDialog, RepeatedGroupsByTheirDoNumbers) {
  Group(client->Chart, 't', 7, {"創傷処置(100cm2未)"}, " 60h");
  Group(client->Chart, 't', 9, {"ﾕﾍﾞﾗ軟膏  6.4g"}, " 2");
  auto repeat = [this](std::vector<const char*> codes) {
    Enter('t', [&](DialogDriver& dd, OthDialog&) {
      for (size_t i = 0; i < codes.size(); ++i) dd.SetText(kDoBoxes[i], codes[i]);
      dd.Press(IDOK);
      return IDCANCEL;
    });
  };
  repeat({"t1", "yt2"});
  EXPECT_EQ(Visit(), "#t1:52t2;2");
  EXPECT_EQ(Line(8), " 52");
  repeat({"yt2", "t1"});
  EXPECT_EQ(Visit(), "#t1:52t2;2#tt2;2#t1:52");
  EXPECT_EQ(LinesFrom(kFirstFree).size(), 4u);  // no group stored

  Group(client->Chart, 'h', 11, {"往診料"}, " 900e");
  Enter('h', [](DialogDriver& dd, OthDialog&) {
    dd.SetText(kDoBoxes[0], "h1");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(Line(12), " 900e");  // a visit keeps its own pricing
  EXPECT_EQ(Visit(), "#t1:52t2;2#tt2;2#t1:52#h1:900");
}

// Nothing is written until every do-number and row has passed: a refusal in
// the middle of OK leaves the visit as it was, so the OK after the
// correction writes each group once.
TEST_F(ProcedureDialog, ARefusalInTheMiddleOfOkWritesNothing) {
  Group(client->Chart, 't', 7, {"創傷処置(100cm2未)"}, " 60h");
  const std::vector<std::string> before = LinesFrom(0);
  Enter('t', [this, &before](DialogDriver& dd, OthDialog&) {
    dd.SetText(kDoBoxes[0], "t1");
    dd.SetText(kDoBoxes[1], "t9");
    Pick(dd, kItemList, "鼻処置");
    dd.Press(IDOK);
    EXPECT_EQ(Visit(), "");
    EXPECT_EQ(LinesFrom(0), before);
    dd.SetText(kDoBoxes[1], " 1");
    dd.Press(IDOK);
    EXPECT_EQ(Visit(), "");
    dd.SetText(kDoBoxes[1], "");
    dd.Press(IDOK);
    return IDCANCEL;
  }, {"t9 はありません。", "do番号エラー"});
  // The repeated group is priced again at its table points (the letters of
  // its earlier pricing dropped); the new group follows it.
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{"創傷処置(100cm2未)", " 52", Padded("鼻処置", 33), " 16"}));
  EXPECT_EQ(Visit(), "#t1:52#t2:16");
  EXPECT_EQ(client->ChosenGroup, 1);
}

// Rows the dialog cannot write are refused before anything is written: a
// typed name no table holds, rows below an empty row, a drug without its
// quantity; a typed name the table holds is written as that item.
TEST_F(ProcedureDialog, TypedRowsAreTheItemsTheyName) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> rows;  // item text, quantity
    const char* message;
  } cases[] = {
      {{{"謎の処置", ""}}, "謎の処置 はありません。"},
      {{{"鼻処置", ""}, {"", ""}, {"耳処置", ""}}, "記入が不正です"},
      {{{"鼻処置", ""}, {"", "2"}}, "記入が不正です"},
      {{{"ﾕﾍﾞﾗ軟膏", ""}}, "薬剤の数量記入なし 再入力して下さい"},
      {{{"treat.yak", ""}}, "treat.yak はありません。"},
  };
  for (const Case& c : cases) {
    Enter(
        't',
        [&](DialogDriver& dd, OthDialog&) {
          for (size_t i = 0; i < c.rows.size(); ++i) {
            dd.SetText(kItemEdits[i], c.rows[i].first);
            dd.SetText(kQuantityCombos[i], c.rows[i].second);
          }
          dd.Press(IDOK);
          return IDCANCEL;
        },
        {c.message});
  }
  EXPECT_EQ(Visit(), "");
  Enter('t', [](DialogDriver& dd, OthDialog&) {
    dd.SetText(kItemEdits[0], "鼻処置");
    dd.SetText(kItemEdits[1], "*左");  // a typed comment
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(LinesFrom(kFirstFree), (std::vector<std::string>{Padded("鼻処置", 33), "*左", " 16"}));
  EXPECT_EQ(Visit(), "#t1:16");
}

TEST_F(ProcedureDialog, OkWithNothingEnteredWritesNothing) {
  Enter('e', [](DialogDriver& dd, OthDialog&) {
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(Visit(), "");
  EXPECT_EQ(Pointers().size(), 3u);
}

// Without room for every group nothing is written.
TEST_F(ProcedureDialog, WithoutRoomForTheGroupsNothingIsWritten) {
  for (int i = kFirstFree; i < kRecordLineCount - 2; ++i) PutText(client->Chart.recordLines[i], "x 1");
  Enter(
      't',
      [](DialogDriver& dd, OthDialog&) {
        Pick(dd, kItemList, "鼻処置");
        dd.Select(kCommentList, 1);  // three lines for two free ones
        dd.Press(IDOK);
        return IDCANCEL;
      },
      {""});
  EXPECT_EQ(Visit(), "");
  EXPECT_EQ(Pointers().size(), 3u);
  EXPECT_EQ(modals.Box(0).caption, "エラー");
}

}  // namespace
