// The demo's newborn b3 under the infant package, worked out by hand: one
// revisit on the 9th with a drug group, a treatment and a prescription fee,
// all taken into the package; the revisit's package fee (JCKR, 410 points,
// claim code 113003610) is what the receipt, the tally line and the claim
// carry. A month whose visits carry no package fee is told as a problem.
#include "receipts/engine/receipt_state.h"
#include "receipts/engine/tally_line.h"
#include "tests/eclaim/claim_test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class InfantPackage : public SectionTest {};

TEST_F(InfantPackage, TheNewbornsRevisitClaimsThePackageFee) {
  Build("b3");
  ReceiptState& s = S();
  // The receipt: 1 day, 410 points, all in the guidance section.
  EXPECT_EQ(s.Totals.PackageKind, '1');
  EXPECT_EQ(s.Days.RealDays, 1);
  EXPECT_EQ(s.Totals.TotalPoints, 410);
  EXPECT_EQ(s.Sections[SectionKind::Guidance][kSectionTotals].Points, 410);
  EXPECT_EQ(s.Sections[SectionKind::Oral][kSectionTotals].UnitPoints, 0);
  EXPECT_EQ(s.Sections[SectionKind::Treatment][kSectionTotals].Points, 0);
  EXPECT_EQ(s.WarningBits & kWarningNoPoints, 0);

  // The tally line: category 5 (a child), 協会けんぽ, 2612, 1 day, 410.
  std::string problems;
  EXPECT_EQ(sjis::ToUtf8(FormatTallyLine(TallyValuesOf(s), problems)),
            sjis::ToUtf8("     b3        高橋　陽翔5  株式会社みどり商0113001282612 1  410                   0"
                         "               "));
  EXPECT_EQ(problems, "");

  // The claim: HO of 1 day and 410 points, the disease, and the package
  // fee in section 13 once, on day 9.
  writer.ClaimKind = kClaimShaho;
  ASSERT_EQ(writer.WritePatientClaim(), 0);
  // Fields 8 to 13 and days 1 to 8 empty, day 9 once, days 10 to 31 empty.
  const std::string day9 = std::string(1 + 6 + 8, ',') + "1" + std::string(22, ',');
  EXPECT_EQ(Written(), sjis::ToUtf8("RE,1,1114,202612,高橋　陽翔,2,20261201,,,,,,,b3,,,,,,,,,,,,,,,,,,,,,,,タカハシハルト,\r\n"
                                    "HO,01130012,７０１４０２３,１５６,1,410,,,,,,,,,\r\n"
                                    "SY,6923002,20261207,1,,,,\r\n"
                                    "SI,13,1,113003610,,410,1" +
                                    day9 + "\r\n"));
  EXPECT_EQ(writer.jsum, 410);
}

// The month as the daily record left it before the package was decided at
// the month's first visit: priced as an ordinary revisit, no package fee.
// The package takes it all in; the receipt of 0 points is told.
TEST_F(InfantPackage, VisitDaysWithoutPointsAreTold) {
  engine.SetClaimMonth(2026, 12);
  ASSERT_TRUE(engine.ReadChart("b3", true));
  std::snprintf(S().Chart.recordText, kRecordTextSize, "%s\x04\x1A",
                "?0000000026 12!9 10 0 #p1*5;5:11#t1:52#r5:113#b01:45#l452?00000000");
  std::string out;
  const int result = engine.BuildReceipt(out, 0, 0);
  EXPECT_EQ(S().Totals.TotalPoints, 0);
  EXPECT_EQ(result & kWarningNoPoints, kWarningNoPoints) << "a result other than 0 puts the chart on the run's list";
  EXPECT_NE(out.find("実日数があるのに請求点数が０点です"), std::string::npos) << sjis::ToUtf8(out);
}

// A first visit under the package, as the daily record writes it: the
// visit's own fee is in the package (the item's points 0), the package fee
// of a first visit (JCKF, 604 points) is the visit's "a" group, and a time
// addition of the visit stays claimable beside it. The receipt and the
// claim carry the same points: the claim's first-visit section has no
// first-visit fee, only the addition (an infant's, as the receipt prices
// it).
TEST_F(InfantPackage, AFirstVisitUnderThePackageClaimsWhatTheReceiptCarries) {
  const struct {
    const char* visit;
    long total;
    const char* firstVisitLines;  // section 11, "" for none
  } cases[] = {
      {"!9 10 0 #p1*5;0:00#t1:0#f5:0#a1:604#l1208?00000000", 604, ""},
      // After hours: 乳幼児時間外加算 (JFEP, 200 points) on its own line.
      {"!9 19 0 #p1*5;0:00#t1:0#f51:200#a1:604#l1608?00000000", 804, "SI,11,1,111011970,,200,1"},
  };
  for (const auto& c : cases) {
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart("b3", true));
    // The package group holds the first visit's fee.
    std::snprintf(S().Chart.recordLines[5], kRecordLineWidth, "%s", " 604");
    std::snprintf(S().Chart.recordText, kRecordTextSize, "?0000000026 12%s\x04\x1A", c.visit);
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    EXPECT_EQ(S().Totals.PackageKind, '1');
    EXPECT_EQ(S().Totals.TotalPoints, c.total) << c.visit;
    OpenFile();
    writer.ClaimKind = kClaimShaho;
    ASSERT_EQ(writer.WritePatientClaim(), 0);
    EXPECT_EQ(writer.jsum, c.total) << c.visit << "\n" << Written();
    EXPECT_EQ(writer.ClaimErrorCount, 0) << c.visit;
    const std::string written = Written();
    EXPECT_EQ(written.find("SI,11,1,111000110"), std::string::npos) << "no first-visit fee: " << written;
    if (*c.firstVisitLines) EXPECT_NE(written.find(c.firstVisitLines), std::string::npos) << written;
    else EXPECT_EQ(written.find("SI,11,"), std::string::npos) << written;
    EXPECT_NE(written.find("SI,13,1,113003510,,604,1"), std::string::npos) << written;
  }
}

// Under a package that counts the prescription slips (header line 23 "*2")
// the paper prints "(処)" with the month's count of "#B" items, and the
// claim's RE record marks the receipt (field 17) when there is one: both
// count the items as the tally walks them. A character whose second byte
// is "B" (ィ, 0x83 0x42) is no slip, a month's text that begins with 0x04 keeps
// its slips, and a slip after a visit's "#G" is the month's too.
class SlipsUnderAPackage : public SectionTest {};

TEST_F(SlipsUnderAPackage, ThePaperCountsAndTheClaimMarksTheMonthsSlipItems) {
  const struct {
    const char* why;
    std::string text;
    std::string count;  // after "(処)", "" for no "(処)"
  } cases[] = {
      {"two slips", "?0000000026 12!9 10 0 #p1*5;5#r0:75#B0:68?00000000!16 10 0 #p1*5;5#r0:75#B0:68?00000000", " 2"},
      {"ィ after the slip", "?0000000026 12!9 10 0 #p1*5;5#r0:75#B0:68\x83\x42?00000000", " 1"},
      {"a leading 0x04", "\x04?0000000026 12!9 10 0 #p1*5;5#r0:75#B0:68?00000000", " 1"},
      {"after a #G", "?0000000026 12!9 10 0 #K#r0:75?00000000\x04#G#p1*5;5#B0:68?00000000", " 1"},
      {"no slip", "?0000000026 12!9 10 0 #p1*5;5:11#r0:75#b0:42?00000000", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart("b3", true));
    std::snprintf(S().Chart.header[static_cast<int>(HeaderLine::SpareFlags)], kHeaderWidth, "%s", "*2");
    std::snprintf(S().Chart.recordText, kRecordTextSize, "%s\x04\x1A", c.text.c_str());
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    ASSERT_EQ(S().Totals.PackageKind, '2');
    // The page: the text placed right after "(処)".
    std::string count;
    const PageSheet& page = engine.Page();
    for (int i = 0; i + 1 < page.ItemCount; ++i)
      if (page.Items[i].text && std::string(page.Items[i].text.get()) == "(処)" && page.Items[i + 1].text)
        count = page.Items[i + 1].text.get();
    EXPECT_EQ(count, c.count);
    OpenFile();
    writer.ClaimKind = kClaimShaho;
    ASSERT_EQ(writer.WritePatientClaim(), 0);
    const std::string written = writer.Bytes().substr(writer.Bytes().find("\r\nRE,") + 2);
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t comma; (comma = written.find_first_of(",\r", at)) != std::string::npos && fields.size() < 17;
         at = comma + 1)
      fields.push_back(written.substr(at, comma - at));
    ASSERT_EQ(fields.size(), 17u) << sjis::ToUtf8(written);
    EXPECT_EQ(fields[16], c.count.empty() ? "" : "1") << "the claim marks what the paper counts";
  }
}

}  // namespace
