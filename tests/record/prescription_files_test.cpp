// The open visit's drugs written for the pharmacy side: "rp.csv" for the
// drug-information programs and the program started from its setting.
#include "record/drug_csv.h"

#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class DrugFilesTest : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    savedUnits_ = Units;
    Units = UnitTable{};
    Units.count = 2;
    std::strcpy(Units.letters, "tp");
    Units.texts[0] = "錠";
    Units.texts[1] = "枚";
    chart = BlankChart("k\\k12(3)", "佐藤　花子");
    // An oral group of two drugs for 7 days taken after meals, an external
    // group, the consultation item, and an oral group entered after it.
    Group(*chart, 'p', 0, {"ﾑｺｽﾀ錠100mg 3t", "ｶﾛﾅｰﾙ錠200 3t"}, " 12b毎食後");
    Group(*chart, 'c', 3, {"ﾓｰﾗｽﾃｰﾌﾟL40mg 14p"}, " 30");
    Group(*chart, 'p', 5, {"ﾛｷｿﾆﾝ錠 3t"}, " 5");
    Visit("?0000000026 12!3 9 0 #r01:75:52?00000000!5 10 30 #p1*7;12:11#c1*1;30:11#r01:75:52#p2*3;5:11");
  }
  void TearDown() override {
    Units = savedUnits_;
    ItemTablesTest::TearDown();
  }
  void Visit(const std::string& text) {
    PutRecordText(*chart, text);
    length = static_cast<int>(text.size());
  }
  std::string Written(const char* name) {
    std::string bytes;
    EXPECT_TRUE(files::ReadFile(dir_.folder() + name, bytes)) << name;
    return bytes;
  }
  void Extra(const std::string& lines) { std::snprintf(Settings.extra, sizeof Settings.extra, "%s", lines.c_str()); }

  static constexpr char kHead[] =
      "佐藤　花子 様  投薬処方,,,,,,,,\r\n\r\n\r\n"
      ",ファイルNO,日付,種別,番号,薬名,数量,単位,日（回）数,服薬法\r\n\r\n";

  ScopedModals modals;
  std::unique_ptr<ChartBuffers> chart;
  int length = 0;
  UnitTable savedUnits_;
};

TEST_F(DrugFilesTest, CsvHoldsTheGroupsUpToTheConsultationItem) {
  ASSERT_TRUE(ExportDrugCsv(nullptr, *chart, length, 1));
  EXPECT_EQ(Written("rp.csv"), std::string(kHead) +
                                   ",k\\k12,'26/12/5,内服薬,1,ﾑｺｽﾀ錠100mg,3,錠,7,毎食後\r\n"
                                   ",,,,,ｶﾛﾅｰﾙ錠200,3,錠,,\r\n"
                                   "\r\n"
                                   ",,,外用薬,1,ﾓｰﾗｽﾃｰﾌﾟL40mg,14,枚,1,\r\n"
                                   "\r\n");
}

TEST_F(DrugFilesTest, CsvNumbersEachKindApartAndKeepsColumnsWhenATextHoldsAComma) {
  Group(*chart, 's', 7, {"*ｺﾒﾝﾄ", "ｶﾛﾅｰﾙ錠200 1t"}, " 3b発熱時,頭痛時");
  Visit("?0000000026 12!5 10 30 #p2*3;5:11#s1*4;3:11#p1*7;12:11");
  std::string csv = BuildDrugCsv(*chart, length);
  EXPECT_EQ(csv, std::string(kHead) +
                     ",k\\k12,'26/12/5,内服薬,1,ﾛｷｿﾆﾝ錠,3,錠,3,\r\n\r\n"
                     ",,,頓服薬,1,ｶﾛﾅｰﾙ錠200,1,錠,4,発熱時，頭痛時\r\n\r\n"
                     ",,,内服薬,2,ﾑｺｽﾀ錠100mg,3,錠,7,毎食後\r\n,,,,,ｶﾛﾅｰﾙ錠200,3,錠,,\r\n\r\n");
}

TEST_F(DrugFilesTest, CsvOfAVisitWithoutDrugsHasItsHeadOnly) {
  Visit("?0000000026 12!5 10 30 #r01:75:52");
  EXPECT_EQ(BuildDrugCsv(*chart, length), kHead);
}

TEST_F(DrugFilesTest, ProgramOfTheButtonIsOfferedAndAMissingOneIsTold) {
  Extra("drugjoho=/no/such/drug-program,rp.csv -p\r\ndrugjoho2=\r\n");
  modals.ExpectBox("薬剤情報プリントしますか？", IDYES).ExpectBox("プログラムは実行できません。 ErrNo=2");
  EXPECT_TRUE(ExportDrugCsv(nullptr, *chart, length, 1));
  EXPECT_EQ(modals.Box(0).caption, "");
  // No program for the second button: the file alone.
  Extra("");
  EXPECT_TRUE(ExportDrugCsv(nullptr, *chart, length, 2));
  EXPECT_EQ(Written("rp.csv").substr(0, 20), std::string(kHead).substr(0, 20));
}

}  // namespace
