// Changes of a registration: a new insurer in the middle of the month splits
// it between the old number and a new one, a new public payer is noted as a
// remark, a late-elderly insurer has the month's co-payments worked out
// again, a corrected name keeps the chart, a chart of another year is
// numbered anew.
#include "core/chart_hed.h"
#include "tests/admin/registration_clinic.h"

#include <string>

namespace {

using namespace registration_window;

// December 2026 with visits on the 3rd and the 20th; the revisit of the 3rd
// carries a "9".
const std::string kMonth = "?0000000026 12!3 10 0 #r9:75#l225?00000001!20 10 0 #r01:75:52#l381?00000002";

class RegistrationChange : public RegistrationClinic {
protected:
  // "変更ｏ" of the chart name, with the answers to the questions it asks.
  void Change(std::initializer_list<std::string> answers) {
    ScopedOneLineAnswers asked(answers);
    SendKeyTo(*frame, 'O');
  }
  bool InBook(const std::string& text) {
    return FileText(own.folder() + "bangobo26.txt").find(text) != std::string::npos;
  }
};

// A new insurer from the 15th: the old number keeps the visit of the 3rd
// under the old header; a new number of the category gets the visit of the
// 20th, the new header, the remark of the change and "c" for the revisit
// taken before it. Every work folder holds both.
TEST_F(RegistrationChange, InsurerChangedMidMonthSplitsTheMonth) {
  SetMonth("k\\k1", kMonth + "\x04");
  const std::string name = NextName('k');
  Open();
  CreateWith(ChartFields("k\\k1", {{11, "138057"}}));
  modals.ExpectBox(Question(name), IDYES);
  Change({"k1", "r8.12.15"});
  EXPECT_TRUE(frame->IsClosed());

  Stored renumbered = Read(own.folder() + Place(name));
  ASSERT_TRUE(renumbered.read);
  EXPECT_EQ(renumbered.Line(HeaderLine::ChartName), Place(name) + "(k\\k1)");
  EXPECT_EQ(renumbered.Line(HeaderLine::InsurerNumber), "138057");
  EXPECT_EQ(renumbered.Line(HeaderLine::SpareFlags), "c");
  EXPECT_EQ(renumbered.record, "?0000000026 12!20 10 0 #r01:75:52#l381#g1?00000002\x04\x1A");
  const std::string k2 = FileText(own.folder() + Place(name));
  // 24 full-width characters a line.
  EXPECT_NE(k2.find("注記　保険者番号１３１１５１から１３８０５７に変\r\n更\r\n *"), std::string::npos);

  Stored kept = Read(own.folder() + "k\\k1");
  ASSERT_TRUE(kept.read);
  EXPECT_EQ(kept.Line(HeaderLine::ChartName), "k\\k1");
  EXPECT_EQ(kept.Line(HeaderLine::InsurerNumber), "131151");
  EXPECT_EQ(kept.Line(HeaderLine::SpareFlags), "");
  EXPECT_EQ(kept.record, "?0000000026 12!3 10 0 #r9:75#l225?00000001\x04\x1A");
  EXPECT_EQ(FileText(own.folder() + "k\\k1").find("注記"), std::string::npos);

  ExpectEverywhere("k\\k1");
  ExpectEverywhere(Place(name));
  EXPECT_TRUE(InBook(name + "    k1      "));
}

// A new public payer from the 15th, the category the same: the last visit
// notes it, and the chart keeps its number.
TEST_F(RegistrationChange, PublicPayerChangedMidMonthIsNoted) {
  SetMonth("d\\d1", kMonth + "\x04");
  const std::string hed = FileText(own.folder() + "chart.hed");
  Open();
  CreateWith(ChartFields("d\\d1", {{16, "12136016"}}));
  Change({"d1", "r8.12.15"});
  Stored d1 = Read(own.folder() + "d\\d1");
  EXPECT_EQ(d1.Line(HeaderLine::ChartName), "d\\d1");
  EXPECT_EQ(d1.Line(HeaderLine::FirstPayer), "12136016");
  EXPECT_EQ(d1.record, "?0000000026 12!3 10 0 #r9:75#l225?00000001!20 10 0 #r01:75:52#l381#g1?00000002\x04\x1A");
  EXPECT_NE(FileText(own.folder() + "d\\d1").find("第１公費　ｒ８．１２．１５　より\r\n *"), std::string::npos);
  EXPECT_EQ(FileText(own.folder() + "chart.hed"), hed);  // no new number
  ExpectEverywhere("d\\d1");
}

// A late-elderly insurer from the 1st: the new number of its category takes
// the whole month with every co-payment worked out again at one tenth; the
// old chart keeps an empty month.
TEST_F(RegistrationChange, LateElderlyInsurerRecomputesTheCopayments) {
  const std::string name = NextName('c');
  Open();
  CreateWith(ChartFields("k\\k1", {{11, "39131156"}, {14, "9(1)"}}));
  modals.ExpectBox(Question(name), IDYES);
  Change({"k1", "r8.12.1"});
  Stored c2 = Read(own.folder() + Place(name));
  EXPECT_EQ(c2.Line(HeaderLine::ChartName), Place(name) + "(k\\k1)");
  EXPECT_EQ(c2.record,
            "?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#r01:75:52#i41:40#i44:144#a1:225#b06:98#l792?00100001"
            "!9 10 30 #r01:75:52#a1:225#l352?00100002\x04\x1A");
  EXPECT_EQ(Read(own.folder() + "k\\k1").record, "?00000000\x1A");
  EXPECT_TRUE(InBook(name + "    k1      "));
  ExpectEverywhere(Place(name));
  ExpectEverywhere("k\\k1");
}

// A 国保 7(3) patient who turns 75 on the 1st, registered with a
// late-elderly insurer from that day: the month's co-payments are worked
// out again at one tenth and capped as the visits' own computation caps
// them (the outpatient cap JIN, 18,000 yen): day 4's 10,000 points are
// 10,000 yen; day 11's 10,000 would make 20,000, so 18,000 - 10,000 =
// 8,000 is left. Not 10,000 and 10,000.
TEST_F(RegistrationChange, LateElderlyFromTheFirstKeepsTheMonthsCap) {
  SetMonth("k\\k1", "?0000000026 12!4 10 0 #i1:10000_0#l30000?00000000!11 10 0 #i1:10000_0#l30000?00000000\x04");
  const std::string name = NextName('c');
  Open();
  CreateWith(ChartFields("k\\k1", {{9, "s26 12 1"}, {11, "39131156"}, {14, "9(1)"}}));
  modals.ExpectBox(Question(name), IDYES);
  Change({"k1", "r8.12.1"});
  EXPECT_EQ(Read(own.folder() + Place(name)).record,
            "?0000000026 12!4 10 0 #i1:10000_0#l10000?00000000!11 10 0 #i1:10000_0#l8000?00000000\x04\x1A");
}

// A new insurer after the month's last visit: the chart stays as it was, and
// the clerk is told the new insurance was not stored.
TEST_F(RegistrationChange, InsurerChangedAfterTheLastVisitKeepsTheChart) {
  const std::string k1 = FileText(own.folder() + "k\\k1");
  const std::string hed = FileText(own.folder() + "chart.hed");
  Open();
  CreateWith(ChartFields("k\\k1", {{11, "138057"}}));
  modals.ExpectBox("新しい保険は登録しませんでした。");
  Change({"k1", "r8.12.15"});
  EXPECT_EQ(FileText(own.folder() + "k\\k1"), k1);
  EXPECT_EQ(FileText(mirror1.folder() + "k\\k1"), k1);
  EXPECT_EQ(FileText(own.folder() + "chart.hed"), hed);
}

// A corrected name with the same birth date: "Yes" keeps the chart and its
// month under its number; "No" makes another patient with a new, empty
// chart and leaves the first one alone.
TEST_F(RegistrationChange, CorrectedNameKeepsTheChartANewPersonDoesNot) {
  const std::string hed = FileText(own.folder() + "chart.hed");
  const std::string name = NextName('k');
  Open();
  CreateWith(ChartFields("k\\k1", {{2, "佐藤　一夫"}}));
  modals.ExpectBox("人は変わらず字の訂正だけですか。", IDYES).ExpectBox("後で生年月日を確かめて下さい。");
  Change({"k1", "r8.12.1"});
  Stored corrected = Read(own.folder() + "k\\k1");
  EXPECT_EQ(corrected.Line(HeaderLine::PatientName), "佐藤　一夫");
  EXPECT_EQ(corrected.record, Read(std::string(MOK_DEMO) + "/k/k1").record);
  EXPECT_EQ(FileText(own.folder() + "chart.hed"), hed);

  Open();
  CreateWith(ChartFields("k\\k1", {{2, "佐藤　次郎"}}));
  modals.ExpectBox("人は変わらず字の訂正だけですか。", IDNO);
  modals.ExpectBox(Question(name), IDYES);
  Change({"k1"});
  Stored other = Read(own.folder() + Place(name));
  EXPECT_EQ(other.Line(HeaderLine::ChartName), Place(name));
  EXPECT_EQ(other.Line(HeaderLine::PatientName), "佐藤　次郎");
  EXPECT_EQ(other.record, "?00000000\x1A");
  EXPECT_EQ(FileText(own.folder() + Place(name)).find("高血圧"), std::string::npos);
  EXPECT_EQ(Read(own.folder() + "k\\k1").Line(HeaderLine::PatientName), "佐藤　一夫");
}

// The correction box with a new insurer, and "Yes" to keeping the number:
// the chart keeps its number and the whole month under the new header.
TEST_F(RegistrationChange, CorrectionOnlyKeepsTheNumberWhenAsked) {
  SetMonth("k\\k1", kMonth + "\x04");
  Open();
  CreateWith(ChartFields("k\\k1", {{11, "138057"}}), true);
  modals.ExpectBox("新番号になりますが、旧番号のままにしますか。", IDYES);
  Change({"k1", "r8.12.15"});
  Stored k1 = Read(own.folder() + "k\\k1");
  EXPECT_EQ(k1.Line(HeaderLine::InsurerNumber), "138057");
  EXPECT_EQ(k1.record, kMonth + "\x04\x1A");
  EXPECT_FALSE(files::FileExists(own.folder() + Place(NextName('k'))));
}

// A date that is no date is asked again; Cancel then stores nothing.
TEST_F(RegistrationChange, ChangeDateIsAskedUntilItIsADate) {
  const std::string k1 = FileText(own.folder() + "k\\k1");
  Open();
  CreateWith(ChartFields("k\\k1", {{11, "138057"}}));
  modals.ExpectBox("r8.13.40 年月日に誤りがあります。");
  Change({"k1", "r8.13.40", "<cancel>"});
  EXPECT_EQ(FileText(own.folder() + "k\\k1"), k1);
  EXPECT_FALSE(files::FileExists(own.folder() + Place(NextName('k'))));
}

// Last year's chart typed with its year: a number of this year, its former
// name with the year in line 0 and in the number book.
TEST_F(RegistrationChange, ChartOfAnotherYearIsNumberedAnew) {
  std::string a1 = FileText(own.folder() + "a\\a1");
  std::string old = "a\\a100" + a1.substr(a1.find("\r\n"));
  old = old.substr(0, old.find("\r\n!") + 3) + "?0000000023 12!5 10 0 #r01:75:52#l381?00000001\x04\x1A";
  ASSERT_TRUE(files::MakeFolder(own.folder() + "2312\\a"));
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "2312\\a\\a100", old + "\x03"));
  const std::string name = NextName('a');
  Open();
  CreateWith(ChartFields("a\\a1", {}));
  modals.ExpectBox(Question(name), IDYES);
  Change({"23a100"});
  Stored renumbered = Read(own.folder() + Place(name));
  EXPECT_EQ(renumbered.Line(HeaderLine::ChartName), Place(name) + "(23a\\a100)");
  EXPECT_EQ(renumbered.record, "?00000000\x1A");
  EXPECT_TRUE(InBook(name + "    23a100  "));
  ExpectEverywhere(Place(name));
}

}  // namespace

namespace {

// A third public payer stands behind the second in lines 19 and 20: a change
// of anything else stores it back, the old chart stored again keeps it too.
TEST_F(RegistrationChange, ThirdPublicPayerIsKept) {
  // The category of public assistance takes a second payer here.
  std::string constTable = FileText(own.folder() + "const.cst");
  size_t at = constTable.find("# 1c8 1c0 180 188");
  ASSERT_NE(at, std::string::npos);
  constTable.insert(at + 17, " 1ce");
  ASSERT_TRUE(files::ReplaceFile(own.folder() + "const.cst", constTable));
  ASSERT_EQ(LoadReferenceTables(nullptr, TableList::Read), kTablesLoaded);
  std::string d1 = FileText(own.folder() + "d\\d1");
  const std::string stored19 = "54136015 21136017", stored20 = "1234566 7654321";
  size_t line19 = 0;
  for (int line = 0; line < 19; ++line) line19 = d1.find("\r\n", line19) + 2;
  d1.replace(line19, 0, stored19);
  size_t line20 = d1.find("\r\n", line19) + 2;
  d1.replace(line20, 0, stored20);
  for (TempFolder* folder : Folders()) ASSERT_TRUE(files::ReplaceFile(folder->folder() + "d\\d1", d1));
  SetMonth("d\\d1", kMonth + "\x04");
  Open();
  modals.OnDialog(registration_dialog::kDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_EQ(dd.GetText(registration_dialog::FieldEditId(19)), "54136015");
    EXPECT_EQ(dd.GetText(registration_dialog::FieldEditId(24)), "21136017");
    EXPECT_EQ(dd.GetText(registration_dialog::FieldEditId(25)), "7654321");
    dd.SetText(registration_dialog::FieldEditId(1), "03-0000-0000");
    dd.Press(registration_dialog::kCreateButton);
    return IDCANCEL;
  });
  Change({"d1", "r8.12.1"});
  Stored changed = Read(own.folder() + "d\\d1");
  EXPECT_EQ(changed.Line(HeaderLine::Telephone), "03-0000-0000");
  EXPECT_EQ(changed.Line(HeaderLine::SecondPayer), stored19);
  EXPECT_EQ(changed.Line(HeaderLine::SecondRecipient), stored20);
  ExpectEverywhere("d\\d1");
}

// A visit whose public part was closed apart ("0x04 #G") is one visit: the
// month keeps it and every visit after it.
TEST_F(RegistrationChange, PublicPartClosedApartStaysInTheMonth) {
  const std::string month = "?0000000026 12!3 10 0 #K#r01:75?00000001\x04#G#r01:75?00000001"
                            "!20 10 0 #r01:75:52#l381?00000002";
  SetMonth("d\\d1", month + "\x04");
  Open();
  CreateWith(ChartFields("d\\d1", {{1, "03-0000-0000"}}));
  Change({"d1", "r8.12.1"});
  EXPECT_EQ(Read(own.folder() + "d\\d1").record, month + "\x04\x1A");
}

// A remark that would not fit the month's record text is refused before
// anything is written.
TEST_F(RegistrationChange, RemarkWithoutRoomStoresNothing) {
  std::string month = "?0000000026 12!3 10 0 #r01:75?00000001!20 10 0 #r01:75?00000002";
  while (month.size() < kRecordTextSize - 8) month.insert(month.size() - 9, "#l0");
  SetMonth("d\\d1", month + "\x04");
  const std::string d1 = FileText(own.folder() + "d\\d1");
  Open();
  CreateWith(ChartFields("d\\d1", {{16, "12136016"}}));
  modals.ExpectBox("メモリー容量をオーバーしました");
  Change({"d1", "r8.12.15"});
  for (TempFolder* folder : Folders()) EXPECT_EQ(FileText(folder->folder() + "d\\d1"), d1);
}

// A chart without a visit this month has nothing to split: a new insurer
// gives it a new number at once, without asking a date.
TEST_F(RegistrationChange, MonthWithoutVisitsIsNotSplit) {
  SetMonth("k\\k1", "?00000000");
  const std::string name = NextName('k');
  Open();
  CreateWith(ChartFields("k\\k1", {{11, "138057"}}));
  modals.ExpectBox(Question(name), IDYES);
  Change({"k1"});
  Stored k2 = Read(own.folder() + Place(name));
  EXPECT_EQ(k2.Line(HeaderLine::ChartName), Place(name) + "(k\\k1)");
  EXPECT_EQ(k2.record, "?00000000\x1A");
}

}  // namespace
