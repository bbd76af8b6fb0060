// The registration's rules over the header lines, without a dialog: what a
// typed field becomes, the checks of "作成", the field keys' completions, the
// third payer and the number book's line.
#include "admin/registration_fields.h"

#include "core/chart_hed.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/common/chart_text.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace registration;

// An employee, the patient insured, as the dialog leaves the lines.
HeaderLines Employee() {
  // Every value here passes CheckEntries, so a test can spoil one line and know that line caused
  // the refusal. The birth date keeps its typed blanks, and BookLineKeepsItsColumns expects
  // exactly that text.
  HeaderLines h;
  h.Set(HeaderLine::PatientName, "山田　花子").Set(HeaderLine::Kana, "ﾔﾏﾀﾞ ﾊﾅｺ").Set(HeaderLine::Insured, "本人");
  h.Set(HeaderLine::BirthDate, "s45 3 12").Set(HeaderLine::InsurerNumber, "01130012");
  h.Set(HeaderLine::CardSymbol, "7014023").Set(HeaderLine::CardNumber, "156").Set(HeaderLine::Benefit, "7(3)");
  return h;
}

TEST(RegistrationFields, TypedTextBecomesItsLine) {
  struct Case {
    const char* why;
    int line;
    std::string typed;
    FieldForm form;
    std::string expected;
  } cases[] = {
      {"a number line in half-width digits", 11, "０１１３００１２", FieldForm::kConverted, "01130012"},
      {"the birth date's era letter and signs", 9, "Ｓ４５．３．１２", FieldForm::kConverted, "S45.3.12"},
      {"the telephone's long sound mark and dash", 1, "０３－１２３４ー５６７８", FieldForm::kConverted, "03-1234-5678"},
      {"the benefit's digits; its signs are not digits", 14, "７（３）＿４", FieldForm::kConverted, "7（3）＿4"},
      {"the name stays full-width", 2, "山田　花子", FieldForm::kConverted, "山田　花子"},
      {"the kana is typed half-width and kept", 3, "ﾔﾏﾀﾞ ﾊﾅｺ", FieldForm::kConverted, "ﾔﾏﾀﾞ ﾊﾅｺ"},
      {"a committed field is kept as typed", 11, "０１１３", FieldForm::kAsTyped, "０１１３"},
      {"48 bytes at most", 5, std::string(60, 'x'), FieldForm::kConverted, std::string(48, 'x')},
      {"never half a character at the cut", 5, std::string(47, 'x') + "東京", FieldForm::kConverted,
       std::string(47, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldLineText(c.line, c.typed, c.form), c.expected) << c.why;
  for (int line = kFirstField; line <= kLastField; ++line) {
    bool half = line == 1 || line == 9 || line == 11 || line == 13 || line == 14 || line == 16 || line == 17 ||
                line == 19 || line == 20 || line == 21;
    EXPECT_EQ(IsHalfWidthLine(line), half) << "line " << line;
  }
}

TEST(RegistrationFields, BenefitRatiosOneToSixAreRefused) {
  struct Case {
    // The leading number is judged as a whole, not by its first digit: "10" passes although "1" is
    // refused. What follows in brackets does not count, so "7(1)_4" passes and "6(4)" is refused.
    // An empty line passes as well.
    const char* line;
    bool refused;
  } cases[] = {
      {"7(1)_4", false}, {"10", false}, {"0", false}, {"8", false}, {"", false}, {"(10)", false},
      {"1", true},       {"6", true},   {"6(4)", true}, {"3", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRefusedBenefit(c.line), c.refused) << c.line;
}

class EntryChecks : public ::testing::Test {
protected:
  // The folder is set and filled before ReadChartHed is called. A failed ASSERT here is fatal, so
  // the test body does not run on a half-prepared fixture.
  void SetUp() override {
    ASSERT_TRUE(settings.SetWorkFolder(0, folder.folder()));
    ASSERT_TRUE(files::CopyFile(std::string(MOK_DEMO) + "/chart.hed", folder.folder() + "chart.hed"));
    ASSERT_TRUE(ReadChartHed());
  }
  TempFolder folder;
  ScopedSettings settings;
  ScopedProgramState state;  // the check digits are on
  // The birth date check compares with the current month, so the date is pinned: "r9 1 5" is
  // January 2027, one month after it. With the real clock that case would stop being a future
  // date.
  clock_source::ScopedPin clock{2026, 12, 15};
  ScopedModals modals;
};

// Each refusal names what is wrong and leaves the registration to be
// corrected; a registration that passes every check is accepted.
TEST_F(EntryChecks, EachRefusalShowsItsMessage) {
  struct Case {
    const char* why;
    HeaderLine line;
    const char* text;
    EntryCheck result;
    const char* message;
  } cases[] = {
      {"a wrong insurer check digit", HeaderLine::InsurerNumber, "01130013", EntryCheck::kBadNumber,
       "\n保険者番号 に誤りがあります。"},
      {"a wrong recipient check digit", HeaderLine::FirstRecipient, "1234567", EntryCheck::kBadNumber,
       "\n公費受給者番号7桁 に誤りがあります。"},
      {"a birth date after this month", HeaderLine::BirthDate, "r9 1 5", EntryCheck::kBadBirthDate,
       "r9 1 5 年月日に誤りがあります。"},
      {"a birth date that is no date", HeaderLine::BirthDate, "x45 3 12", EntryCheck::kBadBirthDate,
       "年月日に誤りがあります。"},
      {"a benefit of six tenths", HeaderLine::Benefit, "6", EntryCheck::kBadBenefit, "給付割合に誤りがあります。"},
      {"a third payer without a second", HeaderLine::ThirdPayer, "54136015", EntryCheck::kBadThirdPayer,
       "第三公費負担者番号に間違いがあります。"},
  };
  for (const Case& c : cases) {
    HeaderLines h = Employee();
    h.Set(HeaderLine::FirstPayer, "54136015").Set(c.line, c.text);
    // The first payer is filled in for each case, so a valid recipient goes with it unless the
    // recipient is what the case spoils. The last digit is the check digit: 1234566 passes,
    // 1234567 does not.
    if (c.line != HeaderLine::FirstRecipient) h.Set(HeaderLine::FirstRecipient, "1234566");
    // CheckEntries shows the message itself, so the box has to be expected before the call.
    modals.ExpectBox(c.message);
    EXPECT_EQ(CheckEntries(h.lines), c.result) << c.why;
  }
  HeaderLines good = Employee();
  good.Set(HeaderLine::FirstPayer, "5413 6015").Set(HeaderLine::FirstRecipient, "1234566");
  // Equal second and third payers are accepted, and so are payers whose recipient lines are empty;
  // only a third without a second is refused.
  good.Set(HeaderLine::SecondPayer, "54136015").Set(HeaderLine::ThirdPayer, "54136015");
  EXPECT_EQ(CheckEntries(good.lines), EntryCheck::kAccepted);
  // The check writes into the lines it is given, so callers see the cleaned number afterwards.
  EXPECT_EQ(good.Text(HeaderLine::FirstPayer), "54136015");  // blanks removed
}

TEST(RegistrationFields, FieldKeysComplete) {
  EXPECT_EQ(SexFromKey("m"), "男");
  EXPECT_EQ(SexFromKey("w"), "女");
  EXPECT_EQ(SexFromKey("女"), "女");
  // Only the lower-case keys are completed; other text, a capital included, comes back unchanged.
  EXPECT_EQ(SexFromKey("M"), "M");

  HeaderLines h = Employee();
  h.Set(HeaderLine::Insured, "山田　花子");
  EXPECT_TRUE(InsuredIsPatient(ChartHeader(h.lines)));
  h.Set(HeaderLine::Insured, "山田　太郎");
  EXPECT_FALSE(InsuredIsPatient(ChartHeader(h.lines)));

  // The age limit is the third birthday, to the day: born r5 12 15 (2023) the child turns three
  // today and no longer counts, born r5 12 16 it still does. A fitting age is not enough, since an
  // empty insurer or 99999999 gives false, as does an unreadable date.
  const DateYmd today{2026, 12, 15};
  struct Case {
    const char* birth;
    const char* insurer;
    bool infant;
  } cases[] = {
      {"r6 1 1", "01130012", true},     {"r5 12 15", "01130012", false}, {"r5 12 16", "01130012", true},
      {"r6 1 1", "", false},            {"r6 1 1", "99999999", false},   {"xx", "01130012", false},
  };
  for (const Case& c : cases) {
    HeaderLines child = Employee();
    child.Set(HeaderLine::BirthDate, c.birth).Set(HeaderLine::InsurerNumber, c.insurer);
    EXPECT_EQ(IsInfantBenefit(ChartHeader(child.lines), today), c.infant) << c.birth << " " << c.insurer;
  }
}

// A stored chart keeps the third payer behind the second in lines 19 and
// 20; the registration edits it in lines 24 and 25 and puts it back.
TEST(RegistrationFields, ThirdPayerSplitsAndJoinsBack) {
  HeaderLines h = Employee();
  h.Set(HeaderLine::SecondPayer, "54136015 21136017").Set(HeaderLine::SecondRecipient, "1234566 7654321");
  // This copy is taken before the split because header writes straight into h.lines.
  const HeaderLines stored = h;
  WritableChartHeader header(h.lines);
  SplitThirdPayer(header);
  EXPECT_EQ(h.Text(HeaderLine::SecondPayer), "54136015");
  EXPECT_EQ(h.Text(HeaderLine::ThirdPayer), "21136017");
  EXPECT_EQ(h.Text(HeaderLine::SecondRecipient), "1234566");
  EXPECT_EQ(h.Text(HeaderLine::ThirdRecipient), "7654321");
  ASSERT_TRUE(JoinThirdPayer(header));
  for (int line = 0; line < kHeaderLines; ++line)
    EXPECT_EQ(h.Text(HeaderLine(line)), stored.Text(HeaderLine(line))) << "line " << line;

  HeaderLines orphan = Employee();
  orphan.Set(HeaderLine::ThirdPayer, "21136017");
  WritableChartHeader orphanHeader(orphan.lines);
  // A refused join changes nothing: the third payer stays in its own line for the clerk to correct
  // and is not moved up into the empty second.
  EXPECT_FALSE(JoinThirdPayer(orphanHeader));
  EXPECT_EQ(orphan.Text(HeaderLine::SecondPayer), "");
  EXPECT_EQ(orphan.Text(HeaderLine::ThirdPayer), "21136017");
}

TEST(RegistrationFields, ChartPlaceLeavesTheSuffix) {
  struct Case {
    // The place ends at the first suffix sign. In "c\c5(a\a100)" the brackets hold another chart's
    // place, which must not be taken for this one.
    const char* line0;
    const char* place;
  } cases[] = {{"a\\a124", "a\\a124"}, {"c\\c5(a\\a100)", "c\\c5"}, {"k\\k1*", "k\\k1"}, {"k\\k1%", "k\\k1"},
               {"a\\a2#", "a\\a2"},    {"", ""}};
  for (const Case& c : cases) {
    HeaderLines h;
    h.Set(HeaderLine::ChartName, c.line0);
    EXPECT_EQ(ChartPlace(ChartHeader(h.lines)), c.place) << c.line0;
  }
}

// The book's readers take its fields by column: whatever the header holds,
// the line is 52 bytes with every field in its columns, never cut inside a
// character.
TEST(RegistrationFields, BookLineKeepsItsColumns) {
  HeaderLines h = Employee();
  // The widths are 15 for the kana, 6, 8 for the second argument, 14 for the name and 9 for the
  // birth date, 52 together. Short values are padded with blanks so that the next field keeps its
  // column.
  EXPECT_EQ(BookLine(ChartHeader(h.lines), ""),
            "ﾔﾏﾀﾞ ﾊﾅｺ      " " " "      " "        " "山田　花子    " "s45 3 12 ");
  EXPECT_EQ(BookLine(ChartHeader(h.lines), "23a100").substr(21, 8), "23a100  ");

  HeaderLines wide = Employee();
  wide.Set(HeaderLine::Kana, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ");
  // The half-width blank is dropped before the cut, which leaves seven two-byte characters in the
  // 14 columns. The full-width blank in Employee's name is kept.
  wide.Set(HeaderLine::PatientName, "長谷川 久美子さま様");
  wide.Set(HeaderLine::BirthDate, "s45年3月１２日");
  std::string line = BookLine(ChartHeader(wide.lines), "12345678901");
  ASSERT_EQ(line.size(), 52u);
  EXPECT_EQ(line.substr(0, 15), "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ");
  EXPECT_EQ(line.substr(15, 6), "      ");
  EXPECT_EQ(line.substr(21, 8), "12345678");
  EXPECT_EQ(line.substr(29, 14), "長谷川久美子さ");
  EXPECT_EQ(line.substr(43, 9), "s45年3月 ");  // "１" would cross column 51
}

}  // namespace
