// The receipts of the demo clinic's charts of every payer kind, built
// without a window and checked text by text against the form: every placed
// text with its place (page units of recept.tmp) and size, worked out by
// hand from the stored visits and the demo tables.
//
// The form's rows (recept.tmp): the section lines from y 1350, 48 apart
// (p 1878, P 1926, c 2022, C 2070, b 2118, m 2214, V 2358, t 2406, T 2502,
// i 2646, x 2742, X 2838); names at x 270, times at 700, points at 765, a
// public-expense part's points at 885; the points claimed at (620, 3150),
// on the public row at y 3210; the burden at x 1560; the real days at
// (2230, 1050), the public row at y 1140.
//
// The fee codes of demo/const.cst used: JDP 11 (oral dispensing), JDC 8
// (external dispensing), JD 42 (prescription), JDTYK 56, JIM 25 (the
// injection fee). A drug's points a day: 1 up to 15 yen, one more for each
// 10 yen begun above. The consultation lines use JF 291, JFGK 6, JFJ 75,
// JR 75, JRB 38, JRE 65 and JRP 52; the examinations' row carries their
// judgement fees.
#include "tests/receipts/receipt_test_support.h"

namespace {

struct DemoCase {
  const char* chart;
  const char* why;
  int total;           // TotalPoints
  int publicPoints;    // PublicPartPoints
  int burden;          // PatientBurden
  int receiptType;     // ReceiptTypeCode
  std::vector<Placed> items;
};

// A case is named by its chart in the test's name and its output.
void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.chart; }

// The header items every receipt of the month places first: the treatment
// year (Reiwa 8) and month.
const Placed kYear{225, 240, 22, " 8"};
const Placed kMonth{320, 240, 22, "12"};
const Placed kClinic{620, 850, 20, "ひまわり内科クリニック"};

const DemoCase kCases[] = {
    {"a2", "employee insurance, the insured person: a first visit and a revisit", 906, 906, 0, 1112,
     {kYear, kMonth,
      {1620, 270, 22, "1社保"}, {1790, 270, 22, "1単独"},
      {1950, 270, 20, "2本外"},  // 45 and insured himself: class 3
      {2150, 270, 22, "☆☆"},    // once: the insured person himself
      {380, 395, 22, "01130012"}, {1700, 395, 20, "3020511"}, {1980, 395, 20, "88"},
      {260, 690, 20, "中村　翔太"}, {760, 690, 20, "1男"}, {260, 750, 18, "3昭   56年4月12日"},
      {1860, 740, 14, "a2"}, kClinic,
      {130, 990, 20, "1) 急性上気道炎"}, {1010, 990, 20, "1) 令和 8年12月 1日"},
      {2230, 1050, 22, " 2"},  // days 1 and 8
      // First visit: JF 291 + JFGK 6; revisits: JR 75, JRP 52.
      {700, 1350, 20, " 1"}, {765, 1350, 20, " 297"}, {560, 1350, 20, "外来感染対策"},
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 1"}, {765, 1398, 20, "  75"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 1"}, {765, 1446, 20, "  52"},
      // Oral: ｶﾙﾎﾞｼｽﾃｲﾝ 3 tablets of 9.30 yen = 27.90 yen: 3 points, 5 days
      // twice: 10 days, 30 points; dispensed twice: 11 x 2.
      {680, 1878, 20, " 10"}, {765, 1878, 20, "   30"},
      {560, 1926, 20, "11"}, {700, 1926, 20, " 2"}, {765, 1926, 20, "  22"},
      // Two prescriptions of digit 0: 42 x 2.
      {560, 2118, 20, "42"}, {700, 2118, 20, " 2"}, {765, 2118, 20, "  84"},
      // Examinations: crp 16 + blood count 21 = 37, the collection fee 40.
      // The judgement fees of blood (JTB 125) and immunology (JTI 144): 77 + 269.
      {270, 2646, 20, "別記"}, {700, 2646, 20, " 1"}, {765, 2646, 20, " 346"},
      {620, 3150, 22, "  906"}}},  // 297 + 75 + 52 + 30 + 22 + 84 + 346

    {"a3", "employee insurance, an insured person of 72 paying 2 tenths", 208, 208, 0, 1118,
     {kYear, kMonth,
      {1620, 270, 22, "1社保"}, {1790, 270, 22, "1単独"},
      {1950, 270, 20, "8高外一"},  // 70 or more, burden 2: class 1
      {2150, 270, 22, "☆☆"},
      {380, 395, 22, "01130012"}, {1700, 395, 20, "3020511"}, {1980, 395, 20, "91"},
      {260, 690, 20, "佐々木　勝"}, {760, 690, 20, "1男"}, {260, 750, 18, "3昭   29年8月30日"},
      {1860, 740, 14, "a3"}, kClinic,
      {130, 990, 20, "1) 慢性胃炎"}, {1010, 990, 20, "1) 令和 7年 6月10日"},
      {2230, 1050, 22, " 1"},
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 1"}, {765, 1398, 20, "  75"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 1"}, {765, 1446, 20, "  52"},
      // ﾌｧﾓﾁｼﾞﾝ 2 tablets of 10.10 yen = 20.20 yen: 2 points, 14 days.
      {680, 1878, 20, " 14"}, {765, 1878, 20, "   28"},
      {560, 1926, 20, "11"}, {700, 1926, 20, " 1"}, {765, 1926, 20, "  11"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 1"}, {765, 2118, 20, "  42"},
      {620, 3150, 22, "  208"}}},  // 75 + 52 + 28 + 11 + 42

    {"b2", "employee insurance, a family member", 1264, 1264, 0, 1116,
     {kYear, kMonth,
      {1620, 270, 22, "1社保"}, {1790, 270, 22, "1単独"},
      {1950, 270, 20, "6家外"},  // a family member of 41: class 4
      {2150, 270, 22, "☆☆☆☆"},  // twice: not the insured person
      {380, 395, 22, "01130012"}, {1700, 395, 20, "7014023"}, {1980, 395, 20, "156"},
      {260, 690, 20, "高橋　由美"}, {760, 690, 20, "2女"}, {260, 750, 18, "3昭   60年12月1日"},
      {1860, 740, 14, "b2"}, kClinic,
      {130, 990, 20, "1) 湿疹"}, {1010, 990, 20, "1) 令和 8年12月 7日"},
      {2230, 1050, 22, " 3"},  // days 8, 10 and 17
      // Four revisits at JR 75, one of them after hours (JRE 65).
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 4"}, {765, 1398, 20, " 300"},
      {560, 1494, 20, " 65"}, {700, 1494, 20, " 1"}, {765, 1494, 20, "  65"},
      // pl配合顆粒 1 g of 6.50 yen: 1 point, 7 days.
      {680, 1878, 20, "  7"}, {765, 1878, 20, "    7"},
      {560, 1926, 20, "11"}, {700, 1926, 20, " 1"}, {765, 1926, 20, "  11"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 1"}, {765, 2118, 20, "  42"},
      // Intramuscular: the drug's 6 points and JIM 25; the drug points of
      // the injections (6) again in their row, not added to the total.
      {700, 2214, 20, " 1"}, {765, 2214, 20, "   31"},
      {765, 2358, 20, "    6"},
      // Treatment: one entry of one line, drawn on its own line with its
      // name in the remarks; the ointment priced from the table (2 points)
      // in the drugs row.
      {270, 2406, 20, "別記"}, {700, 2406, 20, " 1"}, {765, 2406, 20, "   52"},
      {700, 2502, 20, " 1"}, {765, 2502, 20, "   2"},
      // With the judgement fees of urine (JTU 34) and blood (JTB 125).
      {270, 2646, 20, "別記"}, {700, 2646, 20, " 1"}, {765, 2646, 20, " 209"},
      // Imaging: four entries, summed on one line: films 12 + 5, the
      // photographs 218 + 210 + 85; the contrast medium (15) in its row.
      {270, 2742, 20, "別記"}, {700, 2742, 20, " 4"}, {765, 2742, 20, "  530"},
      {700, 2838, 20, " 1"}, {765, 2838, 20, "  15"},
      {620, 3150, 22, " 1264"}}},  // 300 + 65 + 7 + 11 + 42 + 31 + 52 + 2 + 209 + 530 + 15

    {"k1", "national insurance without public expense", 1144, 1144, 0, 1112,
     {kYear, kMonth,
      {1620, 270, 22, "1国保"}, {1790, 270, 22, "1単独"}, {1950, 270, 20, "2本外"},
      {2150, 270, 22, "☆☆"},
      {380, 395, 22, "  131151"},  // six digits, right-aligned in eight
      {1010, 395, 20, "7 割"},      // the benefit, national insurance only
      {1300, 360, 22, "国"}, {1300, 410, 22, "保"},
      {1700, 395, 20, "杉並01"}, {1980, 395, 20, "20457"},
      {260, 690, 20, "佐藤　和夫"}, {760, 690, 20, "1男"}, {260, 750, 18, "3昭   33年4月21日"},
      {1860, 740, 14, "k1"}, kClinic,
      {1500, 850, 13, "杉並区"},  // an insurer other than the clinic's own (130001)
      {130, 990, 20, "1) 高血圧症"}, {1010, 990, 20, "1) 平成31年 4月10日"},
      {130, 1048, 20, "2) 脂質異常症"}, {1010, 1048, 20, "2) 令和 3年 6月 3日"},
      {2230, 1050, 22, " 2"},
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 2"}, {765, 1398, 20, " 150"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 2"}, {765, 1446, 20, " 104"},
      // Guidance: the specific disease's 225 points, twice, on its own line.
      {270, 1638, 20, "別記"}, {700, 1638, 20, " 2"}, {765, 1638, 20, "  450"},
      // Oral: 3 points a day (two drugs), 28 days.
      {680, 1878, 20, " 28"}, {765, 1878, 20, "   84"},
      {560, 1926, 20, "11"}, {700, 1926, 20, " 1"}, {765, 1926, 20, "  11"},
      // Prescription digits 0 and 6: 42 and JDTYK 56.
      {560, 2118, 20, "42"}, {700, 2118, 20, " 1"}, {765, 2118, 20, "  98"},
      {270, 2646, 20, "別記"}, {700, 2646, 20, " 1"}, {765, 2646, 20, " 247"},  // 63 + 40 + JTC 144
      {620, 3150, 22, " 1144"}}},  // 150 + 104 + 450 + 84 + 11 + 98 + 247

    {"h1", "national insurance with the local programme for the disabled", 394, 394, 390, 1122,
     {kYear, kMonth,
      {1620, 270, 22, "1国保"},
      {1790, 270, 22, "2併"},  // the welfare payer beside the insurer
      {1950, 270, 20, "2本外"}, {2150, 270, 22, "☆☆☆☆"},
      {380, 395, 22, "  130153"}, {1010, 395, 20, "7 割"}, {1300, 360, 22, "国"}, {1300, 410, 22, "保"},
      {1700, 395, 20, "杉並"}, {1980, 395, 20, "48210"},
      {470, 500, 22, "81137010"}, {1850, 500, 22, "2345676"},
      {260, 690, 20, "村上　和子"}, {760, 690, 20, "2女"}, {260, 750, 18, "3昭   39年11月8日"},
      {1860, 740, 14, "h1"}, kClinic, {1500, 850, 13, "杉並区"},
      {130, 990, 20, "1) 関節リウマチ"}, {1010, 990, 20, "1) 令和 5年 9月 1日"},
      {2230, 1050, 22, " 1"}, {2230, 1140, 22, " 1"},  // again in the public row
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 1"}, {765, 1398, 20, "  75"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 1"}, {765, 1446, 20, "  52"},
      {680, 1878, 20, " 14"}, {765, 1878, 20, "   14"},
      {560, 1926, 20, "11"}, {700, 1926, 20, " 1"}, {765, 1926, 20, "  11"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 1"}, {765, 2118, 20, "  42"},
      {270, 2646, 20, "別記"}, {700, 2646, 20, " 1"}, {765, 2646, 20, " 200"},  // crp 16 + 40 + JTI 144
      {620, 3150, 22, "  394"},
      // The programme's row (8113): a tenth of 394 points, 394 yen, rounded
      // to 390; the limit of class 1 (18,000 yen) does not bite.
      {1560, 3150, 20, "  390"},
      {620, 3210, 20, "  394"}}},  // the public-expense points

    {"j1", "national insurance with law 51, public expense for part of the month", 436, 416, 1248, 1122,
     {kYear, kMonth,
      {1620, 270, 22, "1国保"}, {1790, 270, 22, "2併"}, {1950, 270, 20, "2本外"},
      {2150, 270, 22, "☆☆☆☆"},
      {380, 395, 22, "  130153"}, {1010, 395, 20, "7 割"}, {1300, 360, 22, "国"}, {1300, 410, 22, "保"},
      {1700, 395, 20, "杉並"}, {1980, 395, 20, "60318"},
      {470, 500, 22, "51136018"}, {1850, 500, 22, "1234566"},
      {260, 690, 20, "加藤　直樹"}, {760, 690, 20, "1男"}, {260, 750, 18, "3昭   50年3月3日"},
      {1860, 740, 14, "j1"}, kClinic, {1500, 850, 13, "杉並区"},
      {130, 990, 20, "1) 慢性腎臓病"}, {1010, 990, 20, "1) 令和 6年 4月 1日"},
      {130, 1048, 20, "2) 急性気管支炎"}, {1010, 1048, 20, "2) 令和 8年12月11日"},
      {2230, 1050, 22, " 2"},
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 2"}, {765, 1398, 20, " 150"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 2"}, {765, 1446, 20, " 104"},
      // The whole month: ﾌﾟﾚﾄﾞﾆｿﾞﾛﾝ 2 points a day, 14 days twice, and
      // ｸﾗﾘｽﾛﾏｲｼﾝ 4 points a day for 5 days after the public part: 33 days,
      // 76 points; two dispensings, two prescriptions.
      {680, 1878, 20, " 33"}, {765, 1878, 20, "   76"},
      {560, 1926, 20, "11"}, {700, 1926, 20, " 2"}, {765, 1926, 20, "  22"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 2"}, {765, 2118, 20, "  84"},
      {620, 3150, 22, "  436"},  // 182 + 150 + 104
      // The public part (pkouhi.tmp): its points in their column, its names
      // and times off the page; 150 + 104 + 56 + 22 + 84 = 416 points on 2
      // days, and the burden of "(3)": 416 x 3 = 1248 yen.
      {-600, 1398, 20, " 75"}, {-600, 1398, 20, " 2"}, {885, 1398, 20, " 150"},
      {-600, 1446, 20, " 52"}, {-600, 1446, 20, " 2"}, {885, 1446, 20, " 104"},
      {-600, 1878, 20, " 28"}, {885, 1878, 20, "   56"},
      {-600, 1926, 20, "11"}, {-600, 1926, 20, " 2"}, {885, 1926, 20, "  22"},
      {-600, 2118, 20, "42"}, {-600, 2118, 20, " 2"}, {885, 2118, 20, "  84"},
      {2230, 1140, 22, " 2"},
      {620, 3210, 22, "  416"},
      {1560, 3210, 20, " 1248"}}},

    {"c2", "late elderly paying 1 tenth", 338, 338, 0, 1318,
     {kYear, kMonth,
      {1620, 270, 22, "3後期"}, {1790, 270, 22, "1単独"},
      {1950, 270, 20, "8高外一"},  // late elderly, burden 1: class 6
      {2150, 270, 22, "△△"},
      {380, 395, 22, "39131156"}, {1980, 395, 20, "20567812"},
      {260, 690, 20, "山田　トメ"}, {760, 690, 20, "2女"}, {260, 750, 18, "3昭   14年2月11日"},
      {1860, 740, 14, "c2"}, kClinic,
      {130, 990, 20, "1) 変形性膝関節症"}, {1010, 990, 20, "1) 令和 7年 8月 1日"},
      {2230, 1050, 22, " 2"},
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 2"}, {765, 1398, 20, " 150"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 2"}, {765, 1446, 20, " 104"},
      // External: 28 poultices of 12.30 yen = 344.40 yen: 1 + 33 points.
      {680, 2022, 20, "  1"}, {765, 2022, 20, "   34"},
      {560, 2070, 20, " 8"}, {700, 2070, 20, " 1"}, {765, 2070, 20, "   8"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 1"}, {765, 2118, 20, "  42"},
      {620, 3150, 22, "  338"}}},

    {"c3", "late elderly paying 3 tenths", 466, 466, 0, 1310,
     {kYear, kMonth,
      {1620, 270, 22, "3後期"}, {1790, 270, 22, "1単独"},
      {1950, 270, 20, "0高外７"},  // late elderly, burden 3: class 7
      {2150, 270, 22, "△△"},
      {380, 395, 22, "39131156"}, {1980, 395, 20, "20598344"},
      {260, 690, 20, "渡辺　清"}, {760, 690, 20, "1男"}, {260, 750, 18, "3昭   20年10月1日"},
      {1860, 740, 14, "c3"}, kClinic,
      {130, 990, 20, "1) 脂質異常症"}, {1010, 990, 20, "1) 令和 5年 5月12日"},
      {2230, 1050, 22, " 1"},
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 1"}, {765, 1398, 20, "  75"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 1"}, {765, 1446, 20, "  52"},
      {680, 1878, 20, " 28"}, {765, 1878, 20, "   56"},  // 15.80 yen: 2 points, 28 days
      {560, 1926, 20, "11"}, {700, 1926, 20, " 1"}, {765, 1926, 20, "  11"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 1"}, {765, 2118, 20, "  42"},
      {270, 2646, 20, "別記"}, {700, 2646, 20, " 1"}, {765, 2646, 20, " 230"},  // 18 + 11 + 17 + 40 + JTC 144
      {620, 3150, 22, "  466"}}},

    {"d2", "public assistance alone", 234, 234, 0, 1212,
     {kYear, kMonth,
      {1620, 270, 22, "2公費"}, {1790, 270, 22, "1単独"}, {1950, 270, 20, "2本外"},
      {2150, 270, 22, "○○"},
      {470, 500, 22, "12135018"}, {1850, 500, 22, "0345678"},
      {260, 690, 20, "伊藤　昭"}, {760, 690, 20, "1男"}, {260, 750, 18, "3昭   35年7月19日"},
      {1860, 740, 14, "d2"}, kClinic,
      {130, 990, 20, "1) 腰痛症"}, {1010, 990, 20, "1) 令和 8年 9月 2日"},
      {2230, 1140, 22, " 1"},  // the days of a lone public payer in its row
      {560, 1398, 20, " 75"}, {700, 1398, 20, " 1"}, {765, 1398, 20, "  75"},
      {560, 1446, 20, " 52"}, {700, 1446, 20, " 1"}, {765, 1446, 20, "  52"},
      // 14 poultices of 11.10 yen = 155.40 yen: 1 + 15 points.
      {680, 2022, 20, "  1"}, {765, 2022, 20, "   16"},
      {560, 2070, 20, " 8"}, {700, 2070, 20, " 1"}, {765, 2070, 20, "   8"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 1"}, {765, 2118, 20, "  42"},
      // One injection: the drug at 159 yen, 16 points, and JIM 25.
      {700, 2214, 20, " 1"}, {765, 2214, 20, "   41"},
      {765, 2358, 20, "   16"},
      {620, 3210, 22, "  234"}}},  // the points of a lone public payer in its row

    {"b4", "a child of 4 under the local infant programme", 595, 595, 0, 1124,
     {kYear, kMonth,
      {1620, 270, 22, "1社保"}, {1790, 270, 22, "2併"},
      {1950, 270, 20, "4六外"},  // under school age: class 5
      {2150, 270, 22, "☆☆☆☆"},
      {380, 395, 22, "01130012"}, {1700, 395, 20, "7014023"}, {1980, 395, 20, "156"},
      {470, 500, 22, "88130018"}, {1850, 500, 22, "7654320"},
      {260, 690, 20, "高橋　蓮"}, {760, 690, 20, "1男"}, {260, 750, 18, "5令   4年5月20日"},
      {1860, 740, 14, "b4"}, kClinic,
      {130, 990, 20, "1) 急性中耳炎"}, {1010, 990, 20, "1) 令和 8年12月 4日"},
      {2230, 1050, 22, " 2"}, {2230, 1140, 22, " 2"},
      // An infant: the first visit JF + JFJ = 366, the revisit JR + JRB = 113.
      {700, 1350, 20, " 1"}, {765, 1350, 20, " 366"},
      {560, 1398, 20, "113"}, {700, 1398, 20, " 1"}, {765, 1398, 20, " 113"},
      {680, 1878, 20, " 10"}, {765, 1878, 20, "   10"},
      {560, 1926, 20, "11"}, {700, 1926, 20, " 2"}, {765, 1926, 20, "  22"},
      {560, 2118, 20, "42"}, {700, 2118, 20, " 2"}, {765, 2118, 20, "  84"},
      // The programme's burden is 0: no copayment, no burden field.
      {620, 3150, 22, "  595"}}},
};

class DemoReceiptItems : public DemoReceipts, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(DemoReceiptItems, EveryPlacedTextAsWorkedOutByHand) {
  const DemoCase& c = GetParam();
  SCOPED_TRACE(c.why);
  EXPECT_EQ(Build(c.chart), 0) << Utf8Out();
  EXPECT_EQ(out, "") << Utf8Out();
  // The remark rows (x 1005 and 1065) are checked line by line with the
  // remarks.
  std::vector<Placed> items;
  for (const Placed& p : Items())
    if (p.x != 1005 && p.x != 1065) items.push_back(p);
  EXPECT_EQ(items, c.items);
  EXPECT_EQ(s.Totals.TotalPoints, c.total);
  EXPECT_EQ(s.Totals.PublicPartPoints, c.publicPoints);
  EXPECT_EQ(s.Class.PatientBurden, c.burden);
  EXPECT_EQ(s.Totals.ReceiptTypeCode, c.receiptType);
  EXPECT_EQ(engine.Page().PageReady, 1);
}

INSTANTIATE_TEST_SUITE_P(, DemoReceiptItems, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DemoCase>& info) { return std::string(info.param.chart); });

}  // namespace
