#include "admin/table_fee_revision.h"

#include "tests/common/one_line_answers.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Pad(const std::string& text, size_t width) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

const std::string kTable = Pad("treat.yak", 41) + "123456789\r\n" +
                           Pad("a錠", 30) + "t   100.00 620000001\r\n" +
                           Pad("b", 30) + "        79 140000001\r\n" +
                           Pad("c", 30) + "        80 140000002\r\n" +
                           Pad("d", 30) + "         5 999999999\r\n" +
                           Pad("e", 30) + "amp   1.00          \r\n" +
                           Pad("f", 30) + "         5 000000000\r\n" +
                           Pad("g", 30) + "ｷｯﾄ   1.00 620000002\r\n";

std::vector<MasterItem> Master() {
  std::vector<MasterItem> items;
  int bad = 0;
  EXPECT_EQ(ParseYakCsv("Ａ錠,錠,80.00,620000001\r\nＢ,,100,140000001\r\nＣ,,100,140000002\r\nＧ,,1.10,620000002\r\n",
                        items, &bad),
            4);
  return items;
}

TEST(FeeRevision, ReportAndRevisedTableByteForByte) {
  std::vector<std::string> report;
  std::vector<std::string> revised;
  FeeRevisionLines(kTable, "treat.yak", Master(), report, revised);
  const std::vector<std::string> expectedReport = {
      "treat.yak                            新                旧",
      Pad("a錠", 30) + "t    80.00 620000001  100.00*****",  // 125 %
      Pad("b", 30) + "       100 140000001     79*****",      // 79 %
      Pad("c", 30) + "       100 140000002     80",           // 80 % exactly
      Pad("d", 30) + "         5 該当コードがありません。",
      Pad("e", 30) + "amp ??????",
      Pad("f", 30) + "         5 000000000",
      // A unit of three bytes keeps its tail, and the old value reads whole.
      Pad("g", 30) + "ｷｯﾄ   1.10 620000002    1.00",
  };
  EXPECT_EQ(report, expectedReport);
  const std::vector<std::string> expectedRevised = {
      Pad("treat.yak", 41) + "123456789",
      Pad("a錠", 30) + "t    80.00 620000001",
      Pad("b", 30) + "       100 140000001",
      Pad("c", 30) + "       100 140000002",
      Pad("d", 30) + "         5" + Pad("", 10),
      Pad("e", 30) + "amp ??????" + Pad("", 10),
      Pad("f", 30) + "         5 000000000",
      Pad("g", 30) + "ｷｯﾄ   1.10 620000002",
  };
  EXPECT_EQ(revised, expectedRevised);
}

// A damaged row is reported as it stands and never stops the report: a NUL
// among the name's columns keeps the value's columns where they are, and an
// old value that is no number is marked.
TEST(FeeRevision, DamagedRowsAreReportedAsTheyStand) {
  const std::string nul = std::string("b\0", 2) + std::string(28, ' ');
  const std::string table = Pad("treat.yak", 41) + "123456789\r\n" + nul + "        79 140000001\r\n" +
                            Pad("c", 30) + "     1e999 140000002\r\n";
  std::vector<std::string> report;
  std::vector<std::string> revised;
  FeeRevisionLines(table, "treat.yak", Master(), report, revised);
  ASSERT_EQ(report.size(), 3u);
  EXPECT_EQ(report[1], nul + "       100 140000001     79*****");
  EXPECT_EQ(report[2], Pad("c", 30) + "       100 140000002  1e999*****");
}

TEST(CodeCheck, MasterNamesBesideTheCodes) {
  std::vector<std::string> lines = CodeCheckLines(kTable, Master());
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "treat.yak");
  EXPECT_EQ(lines[1], Pad("a錠", 30) + "620000001 Ａ錠");
  EXPECT_EQ(lines[4], Pad("d", 30) + "コード番号ありません  ");
  EXPECT_EQ(lines[6], Pad("f", 30) + "コード番号ありません  ");
  EXPECT_EQ(ReportFileName(kTable, ".rev"), "treat.rev");
}

// The reports go to the current folder whatever the table's header word
// holds: a folder or drive in it is left off, and the name is cut at its own
// first ".", never at one in a folder's name.
TEST(CodeCheck, TheReportNameStaysInTheCurrentFolder) {
  const struct {
    const char* header;
    const char* name;
  } cases[] = {
      {"treat.yak", "treat.rev"},         {"T/out/evil.yak", "evil.rev"},   {"T\\out\\evil.yak", "evil.rev"},
      {"tmp.x/evil", "evil.rev"},         {"..\\..\\evil.yak", "evil.rev"}, {"C:evil.yak", "evil.rev"},
      {"/etc/evil.yak", "evil.rev"},      {"a.b.yak", "a.rev"},              {"noext", "noext.rev"},
      {"ソ表.yak", "ソ表.rev"},            {"T/out/", ".rev"},                {"..", ".rev"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportFileName(Pad(c.header, 41) + "123456789", ".rev"), c.name) << c.header;
}

// Command 308 on a table whose header word leads elsewhere writes its
// report beside the table, and nothing under the folder the word names.
TEST(CodeCheck, ARunWritesItsReportInTheCurrentFolder) {
  TempFolder dir;
  ScopedCurrentFolder inClinic(dir.path());
  ASSERT_TRUE(WriteExactFile(dir.path() + "/yak.csv", "Ａ錠,錠,80.00,620000001\r\n"));
  ASSERT_TRUE(WriteExactFile(dir.path() + "/treat.yak",
                             Pad("T/out/evil.yak", 41) + "123456789\r\n" + Pad("a錠", 30) + "t   100.00 620000001\r\n"));
  std::filesystem::create_directories(dir.path() + "/T/out");
  ScopedOneLineAnswers answers({"treat.yak"});
  const std::vector<std::string> lines = RunCodeCheck(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(FileText(dir.path() + "/evil.rev"), lines[0] + "\r\n" + lines[1] + "\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/T/out"));
}

}  // namespace
