// The clinic's receipt check rules: the file as read (what ends a rule, what
// is no disease line, the hundred-rule bound), a receipt build that reports
// the items whose diseases the patient lacks, the real days and the dates,
// and the rule window appending one rule.
#include "tests/receipts/receipt_test_support.h"

#include "platform/files.h"
#include "receipts/engine/check_rules.h"
#include "receipts/windows/check_rules_window.h"
#include "record/disease_dialogs.h"
#include "resources/disease_text_ids.h"
#include "resources/pick_list_ids.h"
#include "tests/common/core/scoped_core_state.h"

#include <cstring>
#include <memory>

namespace {

TEST(CheckRuleFile, RulesAreReadUpToTheEndMarkWithoutEmptyOrCrLines) {
  struct Case {
    const char* why;
    std::string text;
    std::vector<CheckRule> want;
  };
  const std::vector<Case> cases = {
      {"text before the first $ is not read", "receptck\n$a\nx\n$b\n", {{"a", {"x"}}, {"b", {}}}},
      {"CR LF lines and a blank after the name", "$a  \r\nx\r\n\r\ny\r\n", {{"a", {"x", "y"}}}},
      {"the end mark ends the last rule", "$a\nx\n\x1A$b\n", {{"a", {"x"}}}},
      {"no $ at all", "receptck\n\x1A", {}},
  };
  for (const Case& c : cases) {
    std::vector<CheckRule> got = ParseCheckRules(c.text);
    ASSERT_EQ(got.size(), c.want.size()) << c.why;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].item, c.want[i].item) << c.why;
      EXPECT_EQ(got[i].diseases, c.want[i].diseases) << c.why;
    }
  }
  std::string many;
  for (int i = 0; i < 101; ++i) many += FormatCheckRule("item" + std::to_string(i), {"d"});
  std::vector<CheckRule> rules = ParseCheckRules(many);
  ASSERT_EQ(rules.size(), 100u);
  EXPECT_EQ(rules.back().item, "item99");
}

class CheckRules : public DemoReceipts {
protected:
  void Rules(const std::string& text) {
    Write("receptck", text);
    ASSERT_GT(engine.CheckRules.LoadReceptCk(), 0);
  }
};

TEST_F(CheckRules, AMissingFileIsMadeAndMeansNoRules) {
  ASSERT_FALSE(files::FileExists(dir_.folder() + "receptck"));
  EXPECT_EQ(engine.CheckRules.LoadReceptCk(), 0);
  std::string made;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "receptck", made));
  EXPECT_EQ(made, "receptck\r\n");  // one text line, no end mark until a rule is added
  Write("receptck", "receptck\n$a\nb\n$c\n\x1A");
  EXPECT_EQ(engine.CheckRules.LoadReceptCk(), 3);
}

// k1 has 高血圧症 and 脂質異常症, two drugs, an examination group of four
// and a guidance item. A rule line found inside a disease name passes; every
// item that fails is named, after what the build had to say itself.
TEST_F(CheckRules, ItemsWithoutAnApplicableDiseaseFailTheReceipt) {
  Rules("receptck\n"
        "$ｱﾑﾛｼﾞﾋﾟﾝ錠5mg｢あすか｣\n高血圧\n"
        "$ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣\n糖尿病\n"
        "$tg\n"
        "$hdl-ｺﾚｽﾃﾛｰﾙ\n異常症\n"
        "\x1A");
  EXPECT_EQ(Build("k1"), -1);
  EXPECT_NE(Utf8Out().find(sjis::ToUtf8("p:ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣ ")), std::string::npos) << Utf8Out();
  EXPECT_NE(Utf8Out().find("i:tg "), std::string::npos) << Utf8Out();
  EXPECT_EQ(Utf8Out().find("ｱﾑﾛｼﾞﾋﾟﾝ"), std::string::npos) << Utf8Out();
  EXPECT_EQ(Utf8Out().find("hdl"), std::string::npos) << Utf8Out();
  const std::string end = sjis::ToUtf8("  に適応病名がありません。");
  ASSERT_GE(Utf8Out().size(), end.size());
  EXPECT_EQ(Utf8Out().substr(Utf8Out().size() - end.size()), end);

  Rules("$ｱﾄﾙﾊﾞｽﾀﾁﾝ錠10mg｢ｻﾜｲ｣\n糖尿病\n脂質異常\n$(特)\n高血圧症\n");
  EXPECT_EQ(Build("k1"), 0) << Utf8Out();
}

TEST_F(CheckRules, AFormWithoutAFieldOfAKindDoesNotCheckItsItems) {
  ASSERT_EQ(Build("k1"), 0) << Utf8Out();  // no rules yet: the form's fields in use are known
  engine.CheckRules.SetRules(ParseCheckRules("$tg\n"));
  std::string found;
  EXPECT_EQ(engine.CheckRules.CheckReceiptRules(s, engine.Page(), found), -1);
  EXPECT_EQ(sjis::ToUtf8(found), sjis::ToUtf8("i:tg  に適応病名がありません。"));
  PageSheet& page = engine.Page();
  for (int i = 0; i < page.FieldCount; ++i)
    if (page.FieldTable[i].FieldCode == 'i') page.FieldTable[i].FieldUses = 0;
  found.clear();
  EXPECT_EQ(engine.CheckRules.CheckReceiptRules(s, page, found), 0);
  EXPECT_EQ(found, "");
}

TEST_F(CheckRules, MoreThanThirtyOneRealDaysAndABadDateAreReported) {
  Rules("$nothing\n");
  ASSERT_TRUE(engine.ReadChart("k1", true));
  engine.State().Days.RealDays = 32;
  std::string found;
  EXPECT_EQ(engine.CheckRules.CheckReceiptRules(s, engine.Page(), found), -1);
  EXPECT_EQ(sjis::ToUtf8(found), sjis::ToUtf8(" 実日数に誤りがあります。"));

  engine.State().Days.RealDays = 3;
  std::memcpy(engine.State().Chart.diseases[0] + 40, "c99 13 1", 8);
  found.clear();
  ScopedModals modals;
  modals.ExpectBox("年月日に誤りがあります。調べてください。");
  EXPECT_EQ(engine.CheckRules.CheckReceiptRules(s, engine.Page(), found), -1);
  EXPECT_EQ(sjis::ToUtf8(found), sjis::ToUtf8("年月日に誤りがあります。 "));
}

// The rule window: a pick from the category's table, the diseases typed,
// the rule appended before the end mark; a cancelled pick writes nothing.
TEST_F(CheckRules, TheWindowAppendsOneRuleFromAPickAndTheDiseasesTyped) {
  Write("receptck", "receptck\n$a\nb\n\x1A");
  ScopedProgramState state;
  static DiseaseRecords* given = nullptr;
  DiseaseTextMaker previous = SetDiseaseTextMaker(
      [](TWindow* parent, const char*, DiseaseRecords& diseases, const DateYmd&) -> TDialog* {
        given = &diseases;
        return new TDialog(parent, disease_text::kDialogId);
      });
  ScopedModals modals;
  modals.OnDialog(kPickListDialogId, [](TDialog& d) {
    EXPECT_EQ(sjis::ToUtf8(d.GetCaption()), sjis::ToUtf8("ひとつだけ選んでＯＫボタンを押してください。"));
    DialogDriver dd(d);
    dd.Select(kPickListId, 1);
    dd.Press(IDOK);
    return IDOK;
  });
  modals.OnDialog(disease_text::kDialogId, [](TDialog&) {
    std::memcpy((*given)[0], "高血圧症 ", 9);
    std::memcpy((*given)[1], "心不全", 6);
    return IDCANCEL;
  });
  auto client = new RecCkWindowCl();
  auto frame = std::make_unique<RecCkWindow>(nullptr, client);
  ASSERT_TRUE(frame->Create());
  SendKeyTo(*frame, 'P');
  SetDiseaseTextMaker(previous);
  std::string second(TableOfKind('p').Record(2));
  second = second.substr(0, second.find(' '));
  std::string file;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "receptck", file));
  EXPECT_EQ(file, "receptck\n$a\nb\n$" + second + "\n高血圧症\n心不全\n\x1A");
  EXPECT_EQ(RecCkWindowCl::ListedLines().size(), 6u);

  modals.OnDialog(kPickListDialogId, [](TDialog&) { return IDCANCEL; });
  frame->SendMessage(WM_COMMAND, 212, 0);
  std::string after;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "receptck", after));
  EXPECT_EQ(after, file);

  // Without a file the window makes the new file's line and appends to it.
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "receptck"));
  modals.OnDialog(kPickListDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.Select(kPickListId, 1);
    dd.Press(IDOK);
    return IDOK;
  });
  modals.OnDialog(disease_text::kDialogId, [](TDialog&) { return IDCANCEL; });
  previous = SetDiseaseTextMaker([](TWindow* parent, const char*, DiseaseRecords&, const DateYmd&) -> TDialog* {
    return new TDialog(parent, disease_text::kDialogId);
  });
  SendKeyTo(*frame, 'P');
  SetDiseaseTextMaker(previous);
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "receptck", after));
  EXPECT_EQ(after, "receptck\r\n$" + second + "\n\x1A");
}

}  // namespace
