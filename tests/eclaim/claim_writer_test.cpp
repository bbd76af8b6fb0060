// The claim writer over one built receipt at a time: the number forms of
// the detail lines, the merging of a group's points, the items of a kind in
// the record text, the patient records from the header, the totals check
// and the end of the file.
#include "core/chart_header.h"
#include "eclaim/detail_line.h"
#include "tests/eclaim/claim_test_support.h"

#include <vector>

namespace {

// ---- number forms

TEST(ClaimNumbers, QuantitiesAndPricesAsTheLayoutWritesThem) {
  const struct {
    long value;
    const char* quantity;  // as thousandths
    const char* price;     // as hundredths of a yen
  } cases[] = {
      {1500, "1.5", "15"},      // a half unit; a whole price drops its hundredths
      {1250, "1.25", "12.50"},  // two decimals
      {1005, "1.005", "10.05"}, // three decimals
      {2000, "2", "20"},        // a whole unit
      {1230, "1.23", "12.30"},  // a price keeps its trailing zero
      {0, "", ""},              // nothing: an empty field
      {10, "0.01", "0.10"},
      {12345678, "12345.678", "123456.78"},  // no binary rounding of a large price
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatThousandths(c.value), c.quantity) << c.value;
    EXPECT_EQ(FormatPrice(c.value), c.price) << c.value;
  }
  EXPECT_EQ(FormatSection(0, 112000110), "12") << "the 2nd and 3rd digit of the code";
  EXPECT_EQ(FormatSection(0, 113000110), "13");
  EXPECT_EQ(FormatSection(5, 113000110), "05") << "a number field holds no blank";
  EXPECT_EQ(FieldText("a,b"), "a，b");
}

// ---- the writer over a built receipt

class ClaimWriterTest : public ClaimTest {
protected:
  // Reads and builds a demo chart's receipt; the writer's file begun with
  // IR for kind.
  void Build(const char* chart, int kind = kClaimKokuho) {
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(chart, true)) << chart;
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    writer.ClaimKind = kind;
    if (!writer.IsOpen()) {
      writer.OpenClaimFile();
      ASSERT_EQ(writer.WriteIrRecord(), 0);
    }
  }
  ReceiptState& S() { return engine.State(); }
  // A month without items, for the tests of the patient records and the
  // file: no section writes a line or adds to the patient's sum, so the
  // claim's total is 0 whatever sections the writer knows.
  void EmptyBody() {
    std::snprintf(S().Chart.recordText, kRecordTextSize, "%s", "?0000000026 12\x1A");
    const int realDays = S().Days.RealDays;  // the insurer records' days stay
    S().Counters.Reset();
    S().Days.Reset();
    S().Days.RealDays = realDays;
    S().Sections.Reset();
    S().RemarkText.Reset();
    S().Totals.TotalPoints = 0;
  }
  WritableChartHeader Header() { return WritableChartHeader(S().Chart); }
  // The lines written after IR.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string& b = writer.Bytes();
    size_t start = b.find("\r\n") + 2;
    while (start < b.size()) {
      const size_t end = b.find("\r\n", start);
      lines.push_back(b.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  std::string LineOf(const char* tag) const {
    for (const std::string& l : Lines())
      if (l.compare(0, 3, std::string(tag) + ",") == 0) return l;
    return "(none)";
  }

  ReceiptEngine engine{host_};
  ClaimWriter writer{engine};
};

TEST_F(ClaimWriterTest, DetailLinesMergeIntoTheLastDetailRowOnly) {
  Build("k1");
  writer.BurdenClass = '1';
  DetailLine a;
  a.claimCode = 113000110;
  a.points = 10;
  a.count = 1;
  a.dayCounts[2] = 1;
  writer.AppendDetail(a);
  // A comment between the lines of a group keeps its five fields.
  writer.ClaimLineTable.push_back("CO,,1,810000001,note");
  DetailLine b = a;
  b.points = 20;
  b.mergeMode = kMergeCarryPoints;
  writer.AppendDetail(b);
  DetailLine c = a;
  c.points = 5;
  c.mergeMode = kMergeCarryPoints;
  writer.AppendDetail(c);
  // Six empty comment fields, day 1 empty, day 2 once, days 3 to 31 empty.
  const std::string days = std::string(8, ',') + "1" + std::string(29, ',');
  ASSERT_EQ(writer.ClaimLineCount(), 4);
  EXPECT_EQ(writer.ClaimLineTable[0], "SI,13,1,113000110,,,1" + days);
  EXPECT_EQ(writer.ClaimLineTable[1], "CO,,1,810000001,note");
  EXPECT_EQ(writer.ClaimLineTable[2], "SI,,1,113000110,,,1" + days);
  EXPECT_EQ(writer.ClaimLineTable[3], "SI,,1,113000110,,35,1" + days);

  // Mode 2 also sums the counts; a drug's and a material's numbers.
  writer.ClaimLineTable.clear();
  DetailLine drug;
  drug.tag = "IY";
  drug.section = 21;
  drug.claimCode = 620000001;
  drug.quantity = 1500;
  drug.points = 3;
  drug.count = 2;
  writer.AppendDetail(drug);
  DetailLine more = drug;
  more.quantity = 1005;
  more.mergeMode = kMergeCarrySum;
  writer.AppendDetail(more);
  DetailLine film;
  film.tag = "TO";
  film.section = 70;
  film.claimCode = 700000001;
  film.quantity = 2000;
  film.points = 4;
  film.count = 1;
  film.unitCode = 5;
  film.unitPriceHundredths = 1230;
  writer.AppendDetail(film);
  EXPECT_EQ(writer.ClaimLineTable[0].substr(0, 26), "IY,21,1,620000001,1.5,,2,,");
  EXPECT_EQ(writer.ClaimLineTable[1].substr(0, 26), "IY,,1,620000001,1.005,6,4,");
  EXPECT_EQ(writer.ClaimLineTable[2].substr(0, 36), "TO,70,1,700000001,2,4,1,005,12.30,,,");

  ASSERT_EQ(writer.FlushLines(), 0);
  EXPECT_EQ(writer.ClaimLineCount(), 0);
  writer.ClaimSerial = 1;
  ScopedModals modals;
  modals.ExpectBox("エラーがありました。");
  writer.WriteMissingNote("ｶﾞｰｾﾞ");  // an error, so the end writes only the copy
  ASSERT_EQ(writer.FinishClaimFile(99), 0);
  EXPECT_EQ(CheckClaimFile(Read("jcsvk.err"), ClaimFileKind::kErrorCopy), "");
}

TEST_F(ClaimWriterTest, ItemsOfAKindMergeByGroupAndCarryTheirBurdenClass) {
  Build("k1");
  std::vector<CollectedItem> items;
  std::snprintf(S().Chart.recordText, kRecordTextSize, "%s",
                "?0000000026 12!1 10 0 #p1*7;14:11#i1:16?00000000\x04!8 10 0 #p1*7;14:11#p2*3;3:0?00000000\x04\x1A");
  writer.BurdenClass = '1';
  EXPECT_EQ(writer.CollectItems('p', items), 2) << "two dispensing marks (\":11\"), \":0\" none";
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, "1");
  EXPECT_EQ(items[0].count, 14);
  EXPECT_EQ(items[1].id[0], ' ') << "merged into the first";
  EXPECT_EQ(items[2].id, "2");
  EXPECT_EQ(items[2].count, 3);

  // Inside the part ("#K" to "#G") an item takes the part's class; after
  // "#G", and in a visit without "#K", the class outside the part. A group
  // used on both sides is one item of each class, each with its own count.
  std::snprintf(S().Chart.recordText, kRecordTextSize, "%s",
                "?0000000026 12!3 10 0 #K#t1:20#t3:5?00000000\x04#G#t2:30#t3:5?00000000\x04"
                "!5 10 0 #t1:20?00000000!7 10 0 #K#t3:5?00000000\x04\x1A");
  S().PublicPartSeparate = 1;
  writer.BurdenClass = writer.PartClass = '4';
  writer.OutsideClass = '3';
  EXPECT_EQ(writer.CollectItems('t', items), 6);
  ASSERT_EQ(items.size(), 6u);
  const struct {
    const char* id;
    int count;
    char burden;
  } want[] = {{"1", 1, '4'}, {"3", 2, '4'}, {"2", 1, '3'}, {"3", 1, '3'}, {"1", 1, '3'}, {" ", 0, 0}};
  for (size_t i = 0; i < items.size(); ++i) {
    if (want[i].id[0] == ' ') {
      EXPECT_EQ(items[i].id[0], ' ') << i << ": merged into an earlier item of its class";
      continue;
    }
    EXPECT_EQ(items[i].id, want[i].id) << i;
    EXPECT_EQ(items[i].count, want[i].count) << i;
    EXPECT_EQ(items[i].burden, want[i].burden) << i;
  }
  // A month without a separate part is the part throughout.
  S().PublicPartSeparate = 0;
  EXPECT_EQ(writer.CollectItems('t', items), 6);
  for (const CollectedItem& item : items) {
    if (item.id[0] != ' ') {
      EXPECT_EQ(item.burden, '4');
    }
  }
  std::snprintf(S().Chart.recordText, kRecordTextSize, "%s", "?0000000026 12\x04\x1A");
  EXPECT_EQ(writer.CollectItems('x', items), 0);
  EXPECT_TRUE(items.empty());
}

TEST_F(ClaimWriterTest, PatientRecordsFromTheHeader) {
  Build("k1");
  EmptyBody();
  writer.FullWidthCodes = 0;
  WritableChartHeader h = Header();
  // Family and given name apart by several half-width blanks.
  ASSERT_TRUE(h.Set(HeaderLine::PatientName, "佐藤   和夫"));
  ASSERT_TRUE(h.Set(HeaderLine::CardSymbol, "AB"));
  ASSERT_TRUE(h.Set(HeaderLine::CardNumber, "1234_01"));
  S().Totals.TotalPoints = 0;
  ASSERT_EQ(writer.WritePatientClaim(), 0);
  const std::string re = "RE,1,1112,202612,佐藤　和夫,1,19580421,70,,,,,,k1,";
  EXPECT_EQ(LineOf("RE").substr(0, re.size()), re);
  EXPECT_EQ(LineOf("HO"), "HO,131151,AB,1234,2,0,,,,,,,,,");
  EXPECT_EQ(LineOf("SN"), "SN,1,01,,,,01,,");
  EXPECT_EQ(LineOf("SY"), "SY,8833421,20190410,1,,,01,");
  EXPECT_EQ(writer.ClaimErrorCount, 0) << "a total equal to the claim lines is no error";

  // Several card symbols in full width; a payer's benefit ratio only in the
  // 国保 files.
  writer.FullWidthCodes = 1;
  writer.ClaimKind = kClaimShaho;
  ASSERT_EQ(writer.WritePatientClaim(), 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 10u);  // RE HO SN SY SY of each
  const std::string second = "RE,2,1112,202612,佐藤　和夫,1,19580421,,,,,,,k1,";
  EXPECT_EQ(lines[5].substr(0, second.size()), second);
  EXPECT_EQ(lines[6], "HO,131151,ＡＢ,１２３４,2,0,,,,,,,,,");

  ScopedModals modals;
  modals.ExpectBox("jcsv ファイルは出来ました。");
  ASSERT_EQ(writer.FinishClaimFile(99), 0);
  const std::string file = Read("jcsvk.uke");
  EXPECT_EQ(CheckClaimFile(file), "");
  EXPECT_EQ(file.substr(file.size() - 11), "GO,2,0,99\r\n");
  EXPECT_EQ(Read("jikierr"), "");
}

TEST_F(ClaimWriterTest, BurdenAmountOfTheInsurerRecord) {
  const struct {
    const char* benefit;
    const char* remarks;
    int points;
    const char* amount;
    const char* why;
  } cases[] = {
      {"7(3)", "", 2000, "", "6,000 yen under the ceiling of JIH"},
      {"7(3)", "", 20000, "57600", "60,000 yen above the ceiling of JIH"},
      {"8", "", 100000, "18000", "without a burden: the ceiling of JIN"},
      {"9(1)L", "", 100000, "8000", "\"L\": the ceiling of JIL"},
      {"7(3)", "18", 20000, "44400", "the code 18 limits to 44,400 yen"},
      {"7", "18", 1234, "", "3,700 yen (1,234 points at 3 tenths, half up) under every ceiling"},
  };
  for (const auto& c : cases) {
    Build("a2", kClaimShaho);
    WritableChartHeader h = Header();
    ASSERT_TRUE(h.Set(HeaderLine::Benefit, c.benefit));
    ASSERT_TRUE(h.Set(HeaderLine::Remarks, c.remarks));
    S().Totals.TotalPoints = c.points;
    S().Class.PatientBurden = 1;
    S().Class.InsuredClass = 8;
    writer.ClaimLineTable.clear();
    ASSERT_EQ(writer.WriteReRecord(), 0);
    ASSERT_EQ(writer.WriteInsuranceRecords(), 0);
    const std::vector<std::string> lines = Lines();
    const std::string ho = lines.back();
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = ho.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back(ho.substr(start, comma - start));
    fields.push_back(ho.substr(start));
    ASSERT_EQ(fields.size(), 15u) << ho;
    EXPECT_EQ(fields[11], c.amount) << c.why;
  }
}

// The receipt count of GO is what the payers count: the insurance and each
// public payer of a receipt once, so it equals the HO and KO records of the
// file, whatever the kind of the receipt.
TEST_F(ClaimWriterTest, TotalsRecordCountsEveryPayerOfEveryReceipt) {
  const struct {
    const char* chart;
    HeaderLine line[2];
    const char* text[2];
    int receiptType;
    const char* records;  // the record tags after RE
    const char* why;
  } cases[] = {
      {"k1", {HeaderLine::Remarks, HeaderLine::Remarks}, {"", ""}, 1112, "HO", "insurance alone"},
      {"h1", {HeaderLine::Remarks, HeaderLine::Remarks}, {"", ""}, 1122, "HO KO", "insurance and one public payer"},
      {"h1", {HeaderLine::SecondPayer, HeaderLine::SecondRecipient}, {"51136018", "1234566"}, 1132, "HO KO KO",
       "insurance and two public payers"},
      {"d2", {HeaderLine::FirstPayer, HeaderLine::FirstRecipient}, {"51136018", "1234566"}, 1212, "KO",
       "one public payer alone, not public assistance"},
      {"d2", {HeaderLine::SecondPayer, HeaderLine::SecondRecipient}, {"51136018", "1234566"}, 1222, "KO KO",
       "two public payers alone"},
      {"k1", {HeaderLine::FirstPayer, HeaderLine::FirstRecipient}, {"12135018", "0345678"}, 1122, "HO KO",
       "insurance and public assistance"},
  };
  long records = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(c.chart, true));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Header().Set(c.line[i], c.text[i]));
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    EXPECT_EQ(S().Totals.ReceiptTypeCode, c.receiptType);
    if (!writer.IsOpen()) {
      writer.ClaimKind = kClaimKokuho;
      writer.OpenClaimFile();
      ASSERT_EQ(writer.WriteIrRecord(), 0);
    }
    EmptyBody();
    const size_t before = Lines().size();
    ASSERT_EQ(writer.WritePatientClaim(), 0);
    std::string tags;
    for (size_t i = before; i < Lines().size(); ++i) {
      const std::string tag = Lines()[i].substr(0, 2);
      if (tag == "HO" || tag == "KO") tags += (tags.empty() ? "" : " ") + tag;
    }
    EXPECT_EQ(tags, c.records);
    records += static_cast<long>((std::string(c.records).size() + 1) / 3);
    EXPECT_EQ(writer.ClaimPayerRecords, records);
  }
  ScopedModals modals;
  modals.ExpectBox("jcsv ファイルは出来ました。");
  ASSERT_EQ(writer.FinishClaimFile(99), 0);
  const std::string file = Read("jcsvk.uke");
  EXPECT_EQ(CheckClaimFile(file), "");
  EXPECT_EQ(file.substr(file.size() - 12), "GO,11,0,99\r\n");
}

// j1 (law 51 for the part of the month) with a day-14 visit that was closed
// at "公費外" and had the close taken back: stored as one public-expense
// visit, it is claimed as one. By hand: insurance 208 + 228 + 156 = 592
// points on 3 days; law 51 its parts, 208 + 208 + 156 = 572 points on 3
// days, and the yen the counter took for them, 620 + 620 + 470 (its "#l"
// 624, 624 and 468 rounded as the patient paid them).
TEST_F(ClaimWriterTest, AVisitWhoseCloseWasTakenBackIsClaimedAsOne) {
  std::string j1 = Read("j/j1");
  const size_t end = j1.rfind('\x04');
  ASSERT_NE(end, std::string::npos);
  j1.insert(end, "!14 10 0 #K#p1*14;28:11#r0:75#b0:42#l468?00000000");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "j/j1", j1));
  Build("j1");
  ASSERT_EQ(writer.WritePatientClaim(), 0);
  EXPECT_EQ(writer.ClaimErrorCount, 0);
  const std::vector<std::string> ho = SplitClaimFields(LineOf("HO"));
  const std::vector<std::string> ko = SplitClaimFields(LineOf("KO"));
  ASSERT_GT(ho.size(), 5u);
  ASSERT_GT(ko.size(), 6u);
  EXPECT_EQ(ho[4] + " " + ho[5], "3 592");
  EXPECT_EQ(ko[4] + " " + ko[5] + " " + ko[6], "3 572 1710");
}

// The totals check: a receipt whose points differ from its claim lines by a
// single point is listed in jikierr, and the run's file stays only ".err".
TEST_F(ClaimWriterTest, TotalsCheckListsTheReceiptAndKeepsOnlyTheErrorCopy) {
  Build("k1");
  EmptyBody();
  ASSERT_EQ(writer.WritePatientClaim(), 0);
  Build("j1");
  EmptyBody();
  S().Totals.TotalPoints = 1;
  ASSERT_EQ(writer.WritePatientClaim(), 0);
  EXPECT_EQ(writer.ClaimErrorCount, 1);
  ScopedModals modals;
  modals.ExpectBox("jcsv? は jcsv?.err として残っています。");
  ASSERT_EQ(writer.FinishClaimFile(99), 0);
  EXPECT_EQ(Read("jikierr"), "j1 加藤　直樹 sum=1 jsum=0 調べてください。\r\n");
  EXPECT_FALSE(Exists("jcsvk.uke"));
  EXPECT_EQ(CheckClaimFile(Read("jcsvk.err"), ClaimFileKind::kErrorCopy), "");
}

// The file is closed by GO "00" once it passes the size limit; a patient
// after it cannot be written, is told why (the file is full, after which
// patient, how many went in), counts as an error, and the run ends with the
// ".err" copy instead of a file that silently lacks the patient. A file of
// one payer kind has no other file to send its patients to.
TEST_F(ClaimWriterTest, SizeLimitNeverEndsAsIfEveryPatientWereWritten) {
  Build("k1");
  EmptyBody();
  long written = 0;
  while (writer.IsOpen()) {
    ASSERT_EQ(writer.WritePatientClaim(), 0);
    ++written;
  }
  const std::string& bytes = writer.Bytes();
  EXPECT_GT(static_cast<long>(bytes.size()), kClaimFileLimit);
  const std::string go = "GO," + std::to_string(written) + ",0,00\r\n";
  EXPECT_EQ(bytes.substr(bytes.size() - go.size()), go);
  const std::string full = "jcsvk.uke は大きさの上限 (1437696 バイト) に達しました。";
  const std::string upTo = " までの " + std::to_string(written) + " 枚で";
  {
    // Every later patient is told the same.
    ScopedModals modals;
    modals.ExpectBox(full + "\nk\\k1 佐藤　和夫" + upTo + "閉じ、これより後のレセプトは入っていません。");
    EXPECT_EQ(writer.WritePatientClaim(), -1);
    modals.ExpectBox(full + "\nk\\k1 佐藤　和夫" + upTo + "閉じ、これより後のレセプトは入っていません。");
    EXPECT_EQ(writer.WritePatientClaim(), -1);
  }
  writer.ClaimErrorCount += 2;  // as the runs count them
  ScopedModals modals;
  modals.ExpectBox("エラーがありました。");
  ASSERT_EQ(writer.FinishClaimFile(99), 0);
  // The list names the stop once.
  EXPECT_EQ(sjis::ToUtf8(Read("jikierr")),
            sjis::ToUtf8("k1 佐藤　和夫" + upTo + " " + full + "これより後のレセプトは入っていません。\r\n"));
  EXPECT_FALSE(Exists("jcsvk.uke"));
  const std::string copy = Read("jcsvk.err");
  EXPECT_EQ(CheckClaimFile(copy, ClaimFileKind::kErrorCopy), "");
  EXPECT_EQ(copy.substr(copy.size() - go.size()), go);
}

TEST_F(ClaimWriterTest, DiseaseRecords) {
  Build("k1");
  // No disease: the patient's claim fails.
  for (auto& d : S().Chart.diseases) std::memset(d, ' ', sizeof d - 1);
  {
    ScopedModals modals;
    EXPECT_EQ(writer.WritePatientClaim(), -1);
  }
  // A name of two parts gives two SY with the same start, outcome and main
  // mark; a part ending in "+" and every part after it stay text; two
  // diseases of one start keep their chart order.
  std::snprintf(S().Chart.diseases[0], kDiseaseWidth, "%-40sc%-3s%-3d%-3d", "高血圧症,脂質異常症", "26", 12, 1);
  std::snprintf(S().Chart.diseases[1], kDiseaseWidth, "%-40s %-3s%-3d%-3d", "ひどい肩こり+,高血圧症", "26", 12, 1);
  std::snprintf(S().Chart.diseases[2], kDiseaseWidth, "%-40s %-3s%-3d%-3d", "急性気管支炎", "25", 3, 9);
  writer.ClaimLineTable.clear();
  ASSERT_EQ(writer.WriteDiseaseRecords(), 0);
  std::vector<std::string> sy;
  for (const std::string& l : Lines())
    if (l.compare(0, 3, "SY,") == 0) sy.push_back(l);
  const std::vector<std::string> want = {
      "SY,4660009,20250309,1,,,,",
      "SY,8833421,20261201,1,,,01,",
      "SY,8844446,20261201,1,,,01,",
      "SY,0000999,20261201,1,,ひどい肩こり,,",
      "SY,0000999,20261201,1,,高血圧症,,",
  };
  EXPECT_EQ(sy, want);

  // A continuation goes on with the last part of its name only, and is no
  // disease of its own.
  for (auto& d : S().Chart.diseases) std::memset(d, ' ', sizeof d - 1);
  std::snprintf(S().Chart.diseases[0], kDiseaseWidth, "%-40sc%-3s%-3d%-3d", "高血圧症,脂質異常", "26", 12, 1);
  std::snprintf(S().Chart.diseases[1], kDiseaseWidth, "%-40s %-3s%-3d%-3d", "=症", "26", 11, 1);
  const size_t before = Lines().size();
  ASSERT_EQ(writer.WriteDiseaseRecords(), 0);
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
            (std::vector<std::string>{"SY,8833421,20261201,1,,,01,", "SY,8844446,20261201,1,,,01,"}));
}

TEST_F(ClaimWriterTest, InstitutionRecordHoldsDigitsOnlyInItsNumbers) {
  Settings.ken = 1;
  Build("k1");
  EXPECT_EQ(writer.IrLine(), "IR,2,01,1,1312345,,医療法人 ひまわり会 ひまわり内科クリニック,202701,00,03-3123-4567");
  writer.ClaimKind = kClaimKokuhoKouki;
  engine.SetClaimMonth(2026, 11);
  ASSERT_EQ(writer.WriteIrRecord(), 0);
  EXPECT_EQ(writer.IrLine().substr(0, 10), "IR,2,01,1,") << "国保 and 後期高齢 in one file: payer code 2";
  EXPECT_NE(writer.IrLine().find(",202612,00,"), std::string::npos);
}

}  // namespace
