// The health-centre forms of a school of three demo pupils: each pupil's
// receipt computed, the outcomes answered, the form's texts where its fields
// put them, the cover letter's pages and the lines appended to kenko.soh.
#include "receipts/runs/school_forms.h"
#include "receipts/windows/school_forms_dialogs.h"
#include "receipts/windows/school_forms_window.h"
#include "resources/health_centre_ids.h"
#include "tests/common/temp_folder.h"
#include "tests/receipts/receipt_test_support.h"

#include <deque>

namespace {

// A form of its fields: the star text, the school and chart, the name, sex
// and era marks, the birth year, the month, two diseases with their start
// dates and outcome marks, days, points and today.
const char kKenkoTemplate[] =
    "\"健康センター\"\r\n!\r\n#\r\n$\r\n%\r\n&\r\n"
    "*0 0 100 100 0 0 0 医療等の状況\r\n"
    "H0 0 200 100 0 0 0\r\n"
    "H2 0 300 100 0 0 0\r\n"
    "H4 0 400 100 450 0 0\r\n"
    "H6 0 500 100 550 0 0\r\n"
    "H9 0 500 300 0 0 0\r\n"
    "n0 0 600 100 0 300 0\r\n"
    "d0 0 700 100 0 0 0\r\n"
    "D0 0 700 900 1100 1200 0\r\n"
    "T0 0 700 1400 1500 1600 0\r\n"
    "d1 0 800 100 0 0 0\r\n"
    "D1 0 800 900 1100 1200 0\r\n"
    "T1 0 800 1400 1500 1600 0\r\n"
    "z0 0 900 100 0 0 0\r\n"
    "Y0 0 900 300 0 0 0\r\n"
    "j0 0 1000 100 200 300 0\r\n"
    "H99 0 1100 100 0 0 0\r\n"
    "d20 0 1200 100 0 0 0\r\n";

class ScriptedHost : public SchoolFormsHost {
public:
  std::deque<std::pair<Answer, std::string>> texts;
  std::deque<int> outcomes;
  std::vector<std::string> figures;
  std::vector<std::string> told, confirmed, asked;
  struct Printed {
    std::string title;
    bool dialog;
    std::vector<Placed> items;
  };
  std::vector<Printed> printed;

  Answer AskText(const char* prompt, std::string& answer) override {
    asked.push_back(prompt);
    if (texts.empty()) return Answer::kAbort;
    auto [a, text] = texts.front();
    texts.pop_front();
    answer = text;
    return a;
  }
  int AskOutcome(const char* record) override {
    asked.push_back(record);
    if (outcomes.empty()) return kNoOutcome;
    int o = outcomes.front();
    outcomes.pop_front();
    return o;
  }
  bool AskFigures(std::string& days, std::string& points, std::string& copay) override {
    if (figures.size() != 3) return false;
    days = figures[0], points = figures[1], copay = figures[2];
    return true;
  }
  bool Confirm(const char* text) override {
    confirmed.push_back(text);
    return true;
  }
  void Tell(const char* text) override { told.push_back(text); }
  void Print(PageSheet& page, const std::string& title, bool dialog) override {
    Printed p{title, dialog, {}};
    for (int i = 0; i < page.ItemCount; ++i)
      if (page.Items[i].text) p.items.push_back({page.Items[i].x, page.Items[i].y, page.Items[i].size,
                                                  page.Items[i].text.get()});
    printed.push_back(std::move(p));
  }
};

class SchoolFormsTest : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    Write("kenko.tmp", kKenkoTemplate);
  }
  ScriptedHost forms;
  SchoolForms run{engine, forms};
};

// 80 characters, blank-filled, and CR LF: a line of kenko.soh.
std::string SohLine(const std::string& text) { return text + std::string(80 - text.size(), ' ') + "\r\n"; }

// Three pupils: a1 cured, b2 (born in 昭和) carried over, k1's first disease
// stopped and its second not covered, so that the figures are asked again.
TEST_F(SchoolFormsTest, ASchoolOfThreePupils) {
  ScopedCurrentFolder here(dir_.path());
  // The month's points as the claim window's build of the receipt gives
  // them, blanks as "*".
  auto points = [&](const char* chart) {
    EXPECT_GE(Build(chart), 0) << Utf8Out();
    char text[16];
    std::snprintf(text, sizeof text, "%6d", s.Totals.TotalPoints);
    std::string p = text;
    for (char& c : p)
      if (c == ' ') c = '*';
    return p;
  };
  const std::string a1Points = points("a1");
  const std::string b2Points = points("b2");
  using A = SchoolFormsHost::Answer;
  forms.texts = {{A::kNext, "第一小学校"}, {A::kNext, "a1"}, {A::kNext, "b2"}, {A::kNext, "k1"},
                 {A::kEnd, ""},            {A::kEnd, ""}};
  forms.outcomes = {kCured, kCarried, kStopped, kNotCovered};
  forms.figures = {"1", "530", "0"};
  run.PrinterDialog = true;
  run.RunSession();
  EXPECT_TRUE(forms.told.empty()) << forms.told.size();
  ASSERT_EQ(forms.printed.size(), 4u);

  // The first form only asks with the print dialog.
  EXPECT_EQ(forms.printed[0].title, "a1 高橋　健一");
  EXPECT_TRUE(forms.printed[0].dialog);
  EXPECT_FALSE(forms.printed[1].dialog);
  // b2: a woman born 昭和60: both marks at their second place, the year 60;
  // 繰越 has no box and gets no mark.
  const std::vector<Placed> b2{
      {100, 100, 20, "医療等の状況"}, {100, 200, 19, "第一小学校 b2"}, {100, 300, 20, "高橋　由美"},
      {100, 450, 20, "○"},             {100, 500, 20, "○"},              {300, 500, 20, "60"},
      {100, 600, 20, "38"},            {300, 600, 20, "12"},             {100, 700, 18, "湿疹"},
      {900, 700, 20, "令和  8"},       {1100, 700, 20, "12"},            {1200, 700, 20, " 7"},
      {100, 900, 20, " 3"},            {300, 900, 20, b2Points},         {100, 1000, 20, "39"},
      {200, 1000, 20, " 1"},           {300, 1000, 20, " 6"}};
  EXPECT_EQ(forms.printed[1].items, b2);
  // k1: a man born 昭和33; 高血圧症 stopped (third place), 脂質異常症 left
  // out, the figures typed again; a field number of no disease or header
  // line places nothing.
  const std::vector<Placed> k1{
      {100, 100, 20, "医療等の状況"}, {100, 200, 19, "第一小学校 k1"}, {100, 300, 20, "佐藤　和夫"},
      {100, 400, 20, "○"},             {100, 500, 20, "○"},              {300, 500, 20, "33"},
      {100, 600, 20, "38"},            {300, 600, 20, "12"},             {100, 700, 18, "高血圧症"},
      {900, 700, 20, "平成 31"},       {1100, 700, 20, " 4"},            {1200, 700, 20, "10"},
      {1600, 700, 20, "○"},             {100, 900, 20, " 1"},             {300, 900, 20, "***530"},
      {100, 1000, 20, "39"},           {200, 1000, 20, " 1"},            {300, 1000, 20, " 6"}};
  EXPECT_EQ(forms.printed[2].items, k1);

  EXPECT_EQ(forms.confirmed, std::vector<std::string>{"送付書を作ります。"});
  EXPECT_EQ(forms.printed[3].title, "送付書");
  EXPECT_TRUE(forms.printed[3].dialog);
  const std::vector<std::string> letter{
      "第一小学校  保健室　御中",
      "        医療等の状況　3 枚送ります。",
      "                         令和 9 年 1 月 6 日     ",
      "高橋　健一      男      令和 8 年 12 月分     実  2日      " + a1Points + "点",
      "   急性気管支炎                        開始 令和 8年12月 1日    治癒",
      "高橋　由美      女      令和 8 年 12 月分     実  3日      " + b2Points + "点",
      "   湿疹                                開始 令和 8年12月 7日    繰越",
      "佐藤　和夫      男      令和 8 年 12 月分     実  1日      ***530点",
      "   高血圧症                            開始 平成31年 4月10日    中止"};
  std::vector<Placed> page;
  std::string soh;
  for (size_t i = 0; i < letter.size(); ++i) {
    page.push_back({300, 300 + 100 * static_cast<int>(i), 18, letter[i]});
    soh += SohLine(letter[i]);
  }
  EXPECT_EQ(forms.printed[3].items, page);
  EXPECT_EQ(FileText(dir_.folder() + "kenko.soh"), soh);
  EXPECT_EQ(run.CoverList(), letter);
}

// Twelve pupils: the first page holds the head and nine pupils, each with
// its disease line, the second the other three; kenko.soh is appended to.
TEST_F(SchoolFormsTest, TwelvePupilsGiveTwoPages) {
  ScopedCurrentFolder here(dir_.path());
  ASSERT_TRUE(WriteExactFile(dir_.folder() + "kenko.soh", SohLine("前の学校")));
  run.StartSchool("第二小学校");
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(run.MakeHealthForm("a1"));
  run.PrintCoverLetter();
  ASSERT_EQ(forms.printed.size(), 14u);
  EXPECT_EQ(forms.printed[12].items.size(), 21u);
  EXPECT_EQ(forms.printed[12].items.back().text.substr(0, 7), "   急性");
  EXPECT_EQ(forms.printed[13].items.size(), 6u);
  EXPECT_EQ(forms.printed[13].items.front().y, 300);
  EXPECT_EQ(forms.told, std::vector<std::string>{"続きがあります。用紙を入れて下さい。"});
  EXPECT_EQ(run.CoverList()[1], "        医療等の状況　12 枚送ります。");
  const std::string soh = FileText(dir_.folder() + "kenko.soh");
  EXPECT_EQ(soh.size(), 28u * 82u);
  EXPECT_EQ(soh.substr(0, 82), SohLine("前の学校"));
}

// What stops a form or keeps the list: a month before the fee revision, a
// list that is full, and a kenko.soh that cannot be written.
TEST_F(SchoolFormsTest, WhatStopsAFormOrTheList) {
  ScopedCurrentFolder here(dir_.path());
  std::string old = FileText(dir_.folder() + "a\\a1");
  old = old.substr(0, old.find("\r\n!") + 3) + "?0000000024 5!1 10 0 #p1*5;35:11?01001000\x04\x1A";
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "a\\a9", old));
  run.StartSchool("第三小学校");
  EXPECT_FALSE(run.MakeHealthForm("a9"));
  EXPECT_EQ(forms.told, std::vector<std::string>{"点数改正以前ですのでできません"});
  EXPECT_TRUE(forms.printed.empty());

  // 3 head lines and 26 pupils of two lines fill the 55; the 27th is printed
  // but not listed.
  forms.told.clear();
  for (int i = 0; i < 27; ++i) ASSERT_TRUE(run.MakeHealthForm("a1"));
  EXPECT_EQ(run.CoverList().size(), 55u);
  EXPECT_EQ(forms.told, std::vector<std::string>{"送付書の行がいっぱいです。この学校の送付書を作ってから続けて下さい。"});

  forms.told.clear();
  std::filesystem::create_directory(dir_.folder() + "kenko.soh");
  run.PrintCoverLetter();
  ASSERT_FALSE(forms.told.empty());
  EXPECT_EQ(forms.told.back(), "kenko.soh ファイルが開けません。");
}

}  // namespace

namespace {

// The window as the main frame opens it: a school typed, one pupil with
// the outcome checked, 終了 for the cover letter, then 終了 for the schools.
TEST_F(SchoolFormsTest, TheWindowRunsItsDialogs) {
  ScopedCurrentFolder here(dir_.path());
  Settings.printerdisable = 1;
  ScopedModals modals;
  auto type = [&](const char* text, int button) {
    modals.OnDialog(health_centre::kTextDialogId, [text, button](TDialog& d) {
      DialogDriver dd(d);
      dd.SetText(health_centre::kTextEdit, text);
      dd.Press(button);
      return IDCANCEL;
    });
  };
  type("第一小学校", health_centre::kNextButton);
  type("a1", health_centre::kNextButton);
  modals.OnDialog(health_centre::kOutcomeDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetCheck(health_centre::kOutcomeFirstRadio + 4, true);
    dd.Press(IDOK);
    return IDCANCEL;
  });
  type("", health_centre::kEndButton);
  modals.ExpectBox("送付書を作ります。", IDOK);
  type("", health_centre::kEndButton);
  OpenHealthCentreWindow(nullptr);
  const std::string soh = FileText(dir_.folder() + "kenko.soh");
  ASSERT_EQ(soh.size(), 5u * 82u);
  EXPECT_EQ(soh.substr(4 * 82, 82),
            SohLine("   急性気管支炎                        開始 令和 8年12月 1日    中止"));
}

// Three words or nothing: the figures' dialog refuses two.
TEST_F(SchoolFormsTest, TheFiguresAreThreeWords) {
  ScopedModals modals;
  std::string days, points, copay;
  modals.OnDialog(health_centre::kFiguresDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetText(health_centre::kFiguresEdit, "２ ５３０");
    dd.Press(IDOK);
    dd.SetText(health_centre::kFiguresEdit, "２ ５３０ ０");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  modals.ExpectBox("入力に間違いがあります。");
  KenDSDialog dialog(nullptr, days, points, copay);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(days + "|" + points + "|" + copay, "2|530|0");
}

}  // namespace
