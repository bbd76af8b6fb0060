// The comment records of a group coded from comment.yak: each caller's way
// of matching a phrase, writing a bare phrase and converting a value, worked
// out by hand against a comment.yak of the test's own.
#include "eclaim/claim_group_steps.h"
#include "eclaim/section_comments_yak.h"
#include "tests/eclaim/claim_test_support.h"

#include <string>
#include <vector>

namespace {

// Phrases whose codes tell which line matched. "血圧測定" comes before
// "血圧": a key that is a phrase takes that phrase, any other key found
// inside a phrase takes the first that holds it; the line without a
// comma and the one with a code that is no number code nothing; a note
// after a code is no part of it.
const char kCommentYak[] =
    "血圧測定,850000010\r\n"
    "血圧,850000011\r\n"
    "酸素濃度,842100044\r\n"
    "実施日 検査,850100002\r\n"
    "前回実施日,850100001\r\n"
    "自由記載,810000001\r\n"
    "部位,830100001\r\n"
    "実施回数,850100003 旧\r\n"
    "体重\r\n"
    "身長,未定\r\n"
    "\x1A";

class GroupComments : public SectionTest {
protected:
  void SetUp() override {
    ClaimTest::SetUp();
    Write("comment.yak", kCommentYak);
    engine.SetClaimMonth(2026, 12);
    OpenFile();
  }
  // The rows written, one a line.
  std::string Rows(CommentVariant variant, const std::vector<std::string>& comments) {
    writer.ClaimLineTable.clear();
    WriteGroupComments(writer, variant, comments);
    std::string rows;
    for (const std::string& row : writer.ClaimLineTable) rows += row + "\n";
    return rows;
  }

};

TEST_F(GroupComments, EachVariantMatchesWritesAndConverts) {
  using V = CommentVariant;
  const struct {
    V variant;
    std::vector<std::string> comments;
    std::string rows;
  } cases[] = {
      // A: the phrase must be the key, up to the line's first blank.
      {V::A, {"酸素濃度"}, "CO,,1,842100044,\n"},
      {V::A, {"酸素濃度 95%"}, "CO,,1,842100044,０９５\n"},
      {V::A, {"酸素濃度  5％"}, "CO,,1,842100044,０５\n"},
      {V::A, {"酸素濃度 100%"}, "CO,,1,842100044,１００\n"},
      {V::A, {"実施日"}, "CO,,1,850100002,\n"},
      {V::A, {"酸素"}, "CO,,1,810000001,酸素\n"},
      {V::A, {"部位 L1 95%"}, "CO,,1,830100001,Ｌ１　９５％\n"},
      {V::A, {"右膝 痛み 強い"}, "CO,,1,810000001,右膝　痛み　強い\n"},
      // An empty comment is passed over; the rest are still coded.
      {V::A, {"", "部位 左膝"}, "CO,,1,830100001,左膝\n"},
      // B: the phrase that is the key, else the first phrase holding it; a
      // bare phrase writes itself.
      {V::B, {"血圧"}, "CO,,1,850000011,血圧\n"},
      {V::B, {"血"}, "CO,,1,850000010,血\n"},
      {V::B, {"濃度 98"}, "CO,,1,842100044,９８\n"},
      {V::B, {"実施回数 2"}, "CO,,1,850100003,２\n"},
      // A key of digits never finds a code; a line without a usable code
      // codes nothing.
      {V::B, {"8500", "体重 60", "身長"}, "CO,,1,810000001,８５００\nCO,,1,810000001,体重　６０\nCO,,1,810000001,身長\n"},
      // C: a date becomes its digits; anything else stays as typed (a comma
      // cannot split the record); three at most, ended by an empty one.
      {V::C, {"前回実施日 6年3月15日"}, "CO,,1,850100001,０６０３１５\n"},
      {V::C, {"前回実施日 2026年12月1日に施行済み"}, "CO,,1,850100001,２０２６１２０１\n"},
      {V::C, {"前回実施日 未定,要確認", "前回 5"}, "CO,,1,850100001,未定，要確認\nCO,,1,850100001,5\n"},
      {V::C, {"血圧", "", "部位"}, "CO,,1,850000011,\n"},
      {V::C, {"部位", "部位", "部位", "部位"}, "CO,,1,830100001,\nCO,,1,830100001,\nCO,,1,830100001,\n"},
      // A mark before the value's last number: no record.
      {V::C, {"前回実施日 日 15", "部位"}, "CO,,1,830100001,\n"},
      // D: a phrase coded 810000001 is free text; a long value keeps its text.
      {V::D, {"自由記載 テスト"}, "CO,,1,810000001,自由記載　テスト\n"},
      {V::D, {"前回実施日 6年3月15日"}, "CO,,1,850100001,０６０３１５\n"},
      {V::D, {"前回実施日 2026年12月1日に施行済み"}, "CO,,1,850100001,2026年12月1日に施行済み\n"},
      // E: ended by an empty comment; a value in full width.
      {V::E, {"部位 L1", "", "血圧"}, "CO,,1,830100001,Ｌ１\n"},
      {V::E, {"", "血圧"}, ""},
  };
  for (const auto& c : cases) {
    ScopedModals modals;
    EXPECT_EQ(sjis::ToUtf8(Rows(c.variant, c.comments)), sjis::ToUtf8(c.rows))
        << "variant " << static_cast<int>(c.variant) << ": " << sjis::ToUtf8(c.comments.back());
  }
  // Field 3 is the burden class; every row passes the file's checks.
  writer.BurdenClass = 'E';
  EXPECT_EQ(Rows(CommentVariant::A, {"酸素濃度 95%", "右膝 痛み"}),
            "CO,,E,842100044,０９５\nCO,,E,810000001,右膝　痛み\n");
  ASSERT_EQ(writer.FlushLines(), 0);
  EXPECT_EQ(CheckClaimFile(writer.Bytes() + "GO,1,0,99\r\n"), "");
}

TEST_F(GroupComments, DatesOfAValue) {
  const struct {
    const char* value;
    bool shortRest;
    CommentDate result;
    const char* digits;
  } cases[] = {
      {"6年3月15日", false, CommentDate::kDate, "０６０３１５"},
      {"3月15日", false, CommentDate::kDate, "０３１５"},
      {"15日", false, CommentDate::kDate, "１５"},
      {"令和6年12月", false, CommentDate::kDate, "０６１２"},
      {"6年3月15日", true, CommentDate::kDate, "０６０３１５"},
      // Each part only while the rest is shorter than 13 bytes.
      {"2026年12月1日に施行", false, CommentDate::kDate, "２０２６１２０１"},
      {"2026年12月1日に施行", true, CommentDate::kNotADate, ""},
      {"未実施", false, CommentDate::kNotADate, ""},
      {"年末", false, CommentDate::kNotADate, ""},
      {"月 3", false, CommentDate::kNoRecord, ""},
      {"", false, CommentDate::kNotADate, ""},
  };
  for (const auto& c : cases) {
    std::string digits;
    EXPECT_EQ(CommentValueDate(c.value, c.shortRest, digits), c.result) << sjis::ToUtf8(c.value);
    EXPECT_EQ(sjis::ToUtf8(digits), sjis::ToUtf8(c.digits)) << sjis::ToUtf8(c.value);
  }
}

TEST_F(GroupComments, MissingFileToldOncePerGroupAndNothingWritten) {
  Remove("comment.yak");
  ScopedModals modals;
  modals.ExpectBox("comment.yak が開けません").ExpectBox("comment.yak が開けません");
  EXPECT_EQ(Rows(CommentVariant::A, {"酸素濃度 95%", "部位"}), "");
  EXPECT_EQ(Rows(CommentVariant::E, {"部位"}), "");
  // A group without comments does not look for the file.
  EXPECT_EQ(Rows(CommentVariant::E, {"", "部位"}), "");
}

}  // namespace
