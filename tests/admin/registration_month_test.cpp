// The month's record text as a change of registration reads, splits and
// stores it.
#include "admin/registration_month.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace registration;

// December 2026 with visits on the 3rd and the 20th; the 3rd has its revisit
// taken under the old insurance ("#r9").
const std::string kMonth =
    "?0000000026 12!3 10 0 #r9:75#l230?00000001!20 9 30 #r01:75:52#l380?00000002";

std::string Stored(std::string_view month) {
  char text[kRecordTextSize];
  std::memset(text, ' ', sizeof text);
  if (!StoredText(month, text)) return "(does not fit)";
  return std::string(text, static_cast<const char*>(std::memchr(text, kEofByte, sizeof text)) - text + 1);
}

TEST(RegistrationMonth, KeptInMemoryWithoutItsEndAndStoredWithIt) {
  char record[kRecordTextSize];
  std::memset(record, ' ', sizeof record);
  std::string stored = kMonth + "\x04\x1A*";  // a closing mark after the text
  std::memcpy(record, stored.data(), stored.size());
  EXPECT_EQ(MonthText(record), kMonth);
  EXPECT_EQ(Stored(kMonth), kMonth + "\x04\x1A");
  // A month without a visit has no end marker; nor has a new one.
  EXPECT_EQ(Stored("?0000000026 12"), "?0000000026 12\x1A");
  EXPECT_EQ(Stored("?00000000"), "?00000000\x1A");
  // A public part closed apart stays with its visit.
  std::string publicPart = "?0000000026 12!3 10 0 #K#r01:75?00000001\x04#G#t1:30?00000001";
  std::memcpy(record, (publicPart + "\x04\x1A").data(), publicPart.size() + 2);
  EXPECT_EQ(MonthText(record), publicPart);
  EXPECT_EQ(Stored(std::string(kRecordTextSize - 2, 'x') + "!"), "(does not fit)");
}

TEST(RegistrationMonth, ReadsItsMonthAndVisits) {
  EXPECT_EQ(MonthKey(kMonth, 2026), 20261200L);
  EXPECT_EQ(MonthKey("?00000000", 2026), -1);
  EXPECT_EQ(MonthKey("?00000000!3 10 0 #r01:75?00000001", 2026), -1);
  EXPECT_EQ(MonthHeaderYear(kMonth), 26);
  EXPECT_EQ(MonthHeader(kMonth), "?0000000026 12");
  EXPECT_EQ(EmptyMonth(kMonth), "?00000000");
  std::vector<MonthVisit> visits;
  visit_stream::StreamResult why;
  ASSERT_TRUE(ReadVisits(kMonth, visits, why));
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[0].day, 3);
  EXPECT_EQ(visits[1].day, 20);
  EXPECT_EQ(kMonth.substr(visits[1].begin, visits[1].end - visits[1].begin), "!20 9 30 #r01:75:52#l380?00000002");
  EXPECT_FALSE(ReadVisits("?0000000026 12!3 10 0 #r01:75", visits, why));  // no closing block
}

TEST(RegistrationMonth, SplitsAtTheDateOfTheChange) {
  std::vector<MonthVisit> visits;
  visit_stream::StreamResult why;
  ASSERT_TRUE(ReadVisits(kMonth, visits, why));
  struct Case {
    long date;
    int before;
    std::string earlier, later;
  } cases[] = {
      {20261215, 1, "?0000000026 12!3 10 0 #r9:75#l230?00000001", "?0000000026 12!20 9 30 #r01:75:52#l380?00000002"},
      {20261203, 0, "?0000000026 12", kMonth},
      {20261204, 1, "?0000000026 12!3 10 0 #r9:75#l230?00000001", "?0000000026 12!20 9 30 #r01:75:52#l380?00000002"},
      {20261221, 2, kMonth, "?0000000026 12"},
  };
  for (const Case& c : cases) {
    MonthSplit split = SplitMonth(kMonth, visits, 20261200L, c.date);
    EXPECT_EQ(split.before, c.before) << c.date;
    EXPECT_EQ(split.total, 2);
    EXPECT_EQ(split.earlier, c.earlier) << c.date;
    EXPECT_EQ(split.later, c.later) << c.date;
  }
  EXPECT_TRUE(HasRevisitNine(SplitMonth(kMonth, visits, 20261200L, 20261215).earlier));
  EXPECT_FALSE(HasRevisitNine(SplitMonth(kMonth, visits, 20261200L, 20261215).later));
}

TEST(RegistrationMonth, RemarkGoesIntoTheLastVisit) {
  std::string month = kMonth;
  ASSERT_TRUE(InsertIntoLastVisit(month, "#g2"));
  EXPECT_EQ(month, "?0000000026 12!3 10 0 #r9:75#l230?00000001!20 9 30 #r01:75:52#l380#g2?00000002");
  std::string noVisit = "?0000000026 12";
  EXPECT_FALSE(InsertIntoLastVisit(noVisit, "#g1"));
  // The item, the end marker and the 0x1A must still fit the record text.
  std::string full = "?00000000!3 10 0 #r01:75?00000001";
  full.insert(18, std::string(kRecordTextSize - 2 - full.size() - 2, '0'));
  std::string before = full;
  EXPECT_FALSE(InsertIntoLastVisit(full, "#g1"));
  EXPECT_EQ(full, before);
  EXPECT_TRUE(InsertIntoLastVisit(full, "#g"));
}

TEST(RegistrationMonth, RemarkTexts) {
  EXPECT_EQ(PublicPayerRemark(1, "r8.12.15"), "第1公費 r8.12.15 より");
  EXPECT_EQ(CardRemark("杉並01", "20457", "杉並02", "31"), "注記　記号番号杉並01　20457から杉並02　31に変更");
  EXPECT_EQ(InsurerRemark("131151", "138057"), "注記　保険者番号131151から138057に変更");
}

}  // namespace
