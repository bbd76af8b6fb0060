// Eligibility files (".ons") read into the registration's fields.
#include "admin/registration_eligibility.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace registration;

std::string File(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

const std::vector<std::string> kLines = {"山田　花子", "ﾔﾏﾀﾞ ﾊﾅｺ", "女", "東京都杉並区高円寺北２－１－８", "本人",
                                         "全国健康保険協会", "S45.3.12", "01130012", "7014023", "156", "", "3"};

TEST(Eligibility, FillsTheFieldsItNames) {
  Eligibility e = ReadEligibility(File(kLines));
  std::vector<std::pair<int, std::string>> expected = {
      {2, "山田　花子"}, {3, "ﾔﾏﾀﾞ ﾊﾅｺ"}, {4, "女"}, {5, "東京都杉並区高円寺北２－１－８"}, {7, "本人"},
      {8, "全国健康保険協会"}, {9, "S45.3.12"}, {11, "01130012"}, {12, "7014023"}, {13, "156"}, {14, "3"}};
  EXPECT_EQ(EligibilityFields(e), expected);

  std::vector<std::string> withBranch = kLines;
  withBranch[10] = "01";
  EXPECT_EQ(EligibilityFields(ReadEligibility(File(withBranch, "\n")))[9], (std::pair<int, std::string>{13, "156_01"}));
}

TEST(Eligibility, ShowsWhatItReadUnderItsLabels) {
  EXPECT_EQ(EligibilitySummary(ReadEligibility(File(kLines))),
            "以下の内容を読み込みます\n氏名：山田　花子\nカナ：ﾔﾏﾀﾞ ﾊﾅｺ\n性別：女\n住所：東京都杉並区高円寺北２－１－８\n"
            "本人家族：本人\n事業所・保険者：全国健康保険協会\n生年月日：S45.3.12\n保険者番号：01130012\n"
            "記号：7014023\n被保険者番号：156\n枝番号：\n負担割：3");
}

// Each value keeps its own line: a value longer than its bytes is cut on a
// character boundary, and its rest never becomes the next value.
TEST(Eligibility, LongLinesAreCutNotCarriedOver) {
  std::vector<std::string> lines = kLines;
  lines[0] = "長谷川長谷川長谷川長谷川長谷川長谷川";  // 36 bytes for 31
  lines[2] = "女性";                                  // 4 bytes for 3
  lines[3] = std::string(200, 'x');
  Eligibility e = ReadEligibility(File(lines));
  EXPECT_EQ(e.values[0], "長谷川長谷川長谷川長谷川長谷川");
  EXPECT_EQ(e.values[2], "女");
  EXPECT_EQ(e.values[3], std::string(127, 'x'));
  EXPECT_EQ(e.values[7], "01130012");
  EXPECT_EQ(e.values[11], "3");

  // A short file leaves the values it lacks empty; a NUL ends a value.
  const char raw[] = "山田\0花子\r\nﾔﾏﾀﾞ";
  Eligibility shortFile = ReadEligibility(std::string(raw, sizeof raw - 1));
  EXPECT_EQ(shortFile.values[0], "山田");
  EXPECT_EQ(shortFile.values[1], "ﾔﾏﾀﾞ");
  EXPECT_EQ(shortFile.values[2], "");
  EXPECT_EQ(shortFile.values[11], "");
}

}  // namespace
