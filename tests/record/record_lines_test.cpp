/*
 * Checks the functions that fill, count and validate a chart's record lines, and those that add up
 * a visit's points from the record text. The line tests build a blank chart in memory, put in
 * lines and pointers, call one function and compare both its result and what it left in the chart.
 * Where a refusal shows a message, the box is queued on ScopedModals before the call, and
 * Failures() is checked at the end. The sums are read from fixture charts or short literal texts,
 * up to a position that the test works out itself.
 */
#include "record/record_lines.h"

#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Patient k12's chart as a chart file reads into memory: every slot blank.
std::unique_ptr<ChartBuffers> PatientChart() { return BlankChart("k\\k12", "山田 太郎"); }

void SetLine(ChartBuffers& chart, int i, const char* text) { PutText(chart.recordLines[i], text); }
void SetPointer(ChartBuffers& chart, int i, const char* text) { PutText(chart.pointers[i], text); }

}  // namespace

TEST(RecordLines, CountUsedLines) {
  auto chart = PatientChart();
  EXPECT_EQ(CountUsedLines(chart->recordLines), 0);
  SetLine(*chart, 0, "ﾛｷｿﾆﾝ錠  3T");
  SetLine(*chart, 1, " 21");
  SetLine(*chart, 2, "* 食後");  // a comment line is in use
  EXPECT_EQ(CountUsedLines(chart->recordLines), 3);
  // With all 500 lines in use there is no blank one left to end the count, so it has to stop at
  // the array's end.
  for (int i = 0; i < kRecordLineCount; ++i) SetLine(*chart, i, "x");
  EXPECT_EQ(CountUsedLines(chart->recordLines), kRecordLineCount);
}

TEST(RecordLines, FindAndCountPointers) {
  auto chart = PatientChart();
  SetPointer(*chart, 0, "p12");
  SetPointer(*chart, 1, "i15");
  SetPointer(*chart, 2, "p20");
  EXPECT_EQ(FindPointer('p', 2, chart->pointers), 20);
  EXPECT_EQ(FindPointer('p', 3, chart->pointers), -1);
  EXPECT_EQ(FindPointer('i', 1, chart->pointers), 15);
  EXPECT_EQ(FindPointer('i', 0, chart->pointers), -1);
  EXPECT_EQ(CountPointers('p', chart->pointers), 2);
  EXPECT_EQ(CountPointers('g', chart->pointers), 0);

  SetPointer(*chart, 3, "t999");  // names no record line
  EXPECT_EQ(FindPointer('t', 1, chart->pointers), -1);
  for (int i = 0; i < kPointerCount; ++i) SetPointer(*chart, i, "p1");
  // A full pointer table is reported as -1 instead of 150, so a caller about to add a pointer
  // learns that there is no slot. Looking one up still works: the 150th is found and the 151st is
  // not.
  EXPECT_EQ(CountPointers('p', chart->pointers), -1);
  EXPECT_EQ(FindPointer('p', 150, chart->pointers), 1);
  EXPECT_EQ(FindPointer('p', 151, chart->pointers), -1);
}

TEST(RecordLines, CapacityCheckRefusesEveryIndexOutsideTheLines) {
  ScopedModals modals;
  EXPECT_EQ(CheckLineCapacity(0), 0);
  EXPECT_EQ(CheckLineCapacity(499), 0);
  // One box for each of the two refused indexes, 500 and -1; the accepted ends of the range, 0 and
  // 499, show none.
  modals.ExpectBox("rcp のメモリー容量をオーバーしました。").ExpectBox("rcp のメモリー容量");
  EXPECT_EQ(CheckLineCapacity(500), -1);
  EXPECT_EQ(CheckLineCapacity(-1), -1);
  EXPECT_EQ(modals.Box(0).caption, "エラー");
  EXPECT_TRUE(modals.Failures().empty());
}

TEST(RecordLines, WordWrap) {
  auto chart = PatientChart();
  int column = 60, line = 10;
  // The word and the blank after it take 8 columns: 60 + 8 = 68, which still fits on the line.
  ASSERT_EQ(AppendWordToLines(chart->recordLines, "1234567", column, line, 'i'), 0);
  EXPECT_EQ(line, 10);
  EXPECT_EQ(column, 68);
  column = 60;
  ASSERT_EQ(AppendWordToLines(chart->recordLines, "12345678", column, line, 'i'), 0);
  EXPECT_EQ(line, 11);
  EXPECT_EQ(column, 9);
  EXPECT_EQ(chart->recordLines[10][60], '\0');  // the line before the wrap is ended there
  EXPECT_EQ(std::string(chart->recordLines[11], 9), "12345678 ");

  // Upward fill wraps to the line above.
  column = 66;
  line = 300;
  // Three letters and a blank from column 66 would reach 70, so the word wraps; kind 't' goes to
  // the lower index, from 300 to 299.
  ASSERT_EQ(AppendWordToLines(chart->recordLines, "CRP", column, line, 't'), 0);
  EXPECT_EQ(line, 299);
}

TEST(RecordLines, WordWrapNeverLeavesTheLinesOrEntersUsedOnes) {
  ScopedModals modals;
  auto chart = PatientChart();
  SetLine(*chart, 5, "ﾛｷｿﾆﾝ錠  3T");
  struct Case {
    const char* why;
    int line;
    char kind;  // 't' fills upward
  } cases[] = {
      {"above line 0", 0, 't'},
      {"into a used line", 6, 't'},
      {"below line 499", 499, 'i'},
  };
  int column = 0, line = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    column = 66;
    line = c.line;
    modals.ExpectBox("rcp のメモリー容量");
    EXPECT_EQ(AppendWordToLines(chart->recordLines, "CRP", column, line, c.kind), -1);
    // A refused word leaves the caller's line where it was, so the position does not point outside
    // the lines or into used text.
    EXPECT_EQ(line, c.line);
  }
  EXPECT_STREQ(chart->recordLines[5], "ﾛｷｿﾆﾝ錠  3T");
  EXPECT_TRUE(modals.Failures().empty());

  // A word longer than a line is cut to fit it.
  std::string longWord(120, 'A');
  column = 0;
  line = 20;
  ASSERT_EQ(AppendWordToLines(chart->recordLines, longWord.c_str(), column, line, 'i'), 0);
  EXPECT_EQ(line, 21);
  EXPECT_LE(column, kRecordLineWidth - 1);
  // The function has not ended the line it is still filling, so the test writes the NUL itself.
  // The bound checked just before keeps this write inside the line, and with the length below it
  // puts the column at exactly kRecordLineWidth - 1.
  chart->recordLines[line][column] = '\0';
  EXPECT_EQ(std::strlen(chart->recordLines[21]), static_cast<size_t>(kRecordLineWidth - 1));
}

TEST(RecordLines, RemarkGroupOfFiftyFullWidthCharacters) {
  auto chart = PatientChart();
  SetLine(*chart, 0, "ﾛｷｿﾆﾝ錠  3T");
  SetLine(*chart, 1, " 21");
  SetPointer(*chart, 0, "p0");
  SetPointer(*chart, 1, "g7");
  std::string remark;
  for (int i = 0; i < 50; ++i) remark += "あ";
  char buffer[256];
  std::strcpy(buffer, remark.c_str());
  EXPECT_EQ(AddRemarkLine(nullptr, *chart, 0, buffer, sizeof buffer), 2);
  EXPECT_STREQ(chart->pointers[2], "g2");
  // The 50 characters are 100 bytes at two bytes each, stored as 48 + 48 + 4. An even 48 holds 24
  // whole characters, so no character is split between lines.
  EXPECT_EQ(std::string(chart->recordLines[2]), remark.substr(0, 48));
  EXPECT_EQ(std::string(chart->recordLines[3]), remark.substr(48, 48));
  EXPECT_EQ(std::string(chart->recordLines[4]), remark.substr(96));
  EXPECT_STREQ(chart->recordLines[5], " *");
  EXPECT_EQ(CountUsedLines(chart->recordLines), 6);
}

TEST(RecordLines, RemarkAskedIsWrittenFullWidth) {
  ScopedOneLineAnswers answers({"ｶﾞｰｾﾞ 1"});
  auto chart = PatientChart();
  char buffer[256] = "";
  // An empty buffer makes the function ask for the remark. In the answer a half-width kana and its
  // separate voicing mark become one full-width character, so 7 characters turn into 5.
  EXPECT_EQ(AddRemarkLine(nullptr, *chart, 0, buffer, sizeof buffer), 1);
  EXPECT_STREQ(chart->recordLines[0], "ガーゼ　１");
  EXPECT_STREQ(chart->pointers[0], "g0");

  // Cancel adds nothing.
  auto other = PatientChart();
  char empty[256] = "";
  answers.Answer({"<cancel>"});
  // Cancel is told apart from a stored group by -1, and neither a line nor a pointer slot may have
  // been touched.
  EXPECT_EQ(AddRemarkLine(nullptr, *other, 0, empty, sizeof empty), -1);
  EXPECT_EQ(CountUsedLines(other->recordLines), 0);
  EXPECT_EQ(other->pointers[0][0], ' ');
}

TEST(RecordLines, RemarkIsAskedWithTheOneLineInputsLongestLength) {
  static int asked = 0;
  // The lambda captures nothing and passes the length out through the static variable. Returning
  // IDCANCEL ends the call before anything is stored.
  ScopedOneLineAsker asker([](TWindow*, const OneLineQuestion& question, char*) -> int {
    asked = question.maxLength;
    return IDCANCEL;
  });
  auto chart = PatientChart();
  // The buffer is larger than the longest input on purpose: the length asked for must be 255, not
  // one derived from these 512 bytes.
  char buffer[512] = "";
  EXPECT_EQ(AddRemarkLine(nullptr, *chart, 0, buffer, sizeof buffer), -1);
  EXPECT_EQ(asked, 255);
}

TEST(RecordLines, LongestRemarkIsConvertedInsideItsBuffer) {
  auto chart = PatientChart();
  std::string remark(255, 'a');
  // The 255 letters and their NUL fill this buffer exactly, while the full-width text needs 510
  // bytes. The whole remark must reach the lines although its converted form cannot fit here.
  char buffer[256];
  std::strcpy(buffer, remark.c_str());
  EXPECT_EQ(AddRemarkLine(nullptr, *chart, 0, buffer, sizeof buffer), 1);
  // 510 bytes full width: ten lines of 48 and one of 30, then the closing line.
  EXPECT_EQ(std::strlen(chart->recordLines[10]), 30u);
  EXPECT_STREQ(chart->recordLines[11], " *");
}

TEST(RecordLines, RemarkRefusedWhenPointersOrLinesAreFull) {
  ScopedModals modals;
  auto chart = PatientChart();
  for (int i = 0; i < kPointerCount; ++i) SetPointer(*chart, i, "p1");
  char buffer[256] = "注記";
  modals.ExpectBox("rcp のメモリー容量");
  EXPECT_EQ(AddRemarkLine(nullptr, *chart, 0, buffer, sizeof buffer), -1);

  auto full = PatientChart();
  for (int i = 0; i < kRecordLineCount - 1; ++i) SetLine(*full, i, "x");
  modals.ExpectBox("rcp のメモリー容量");
  EXPECT_EQ(AddRemarkLine(nullptr, *full, 0, buffer, sizeof buffer), -1);  // no room for the closing line
  EXPECT_EQ(full->pointers[0][0], ' ');
  EXPECT_EQ(full->recordLines[499][0], ' ');
  EXPECT_TRUE(modals.Failures().empty());
}

// The lines kept at the end of the record lines (lab results) are not free
// lines: a remark must end before them, never run over them.
TEST(RecordLines, RemarkStopsBeforeTheBlockKeptAtTheEnd) {
  ScopedModals modals;
  const std::string remark(255, 'a');  // eleven lines full width and the closing line
  for (int used : {486, 488}) {
    SCOPED_TRACE(used);
    auto chart = PatientChart();
    for (int i = 0; i < used; ++i) SetLine(*chart, i, "x");
    SetLine(*chart, 498, "*i1 24 6 3");
    SetLine(*chart, 499, "*WBC 5600");
    char buffer[256];
    std::strcpy(buffer, remark.c_str());
    if (used == 486) {
      EXPECT_EQ(AddRemarkLine(nullptr, *chart, 0, buffer, sizeof buffer), 1);
      EXPECT_STREQ(chart->recordLines[497], " *");
    } else {
      modals.ExpectBox("rcp のメモリー容量");
      EXPECT_EQ(AddRemarkLine(nullptr, *chart, 0, buffer, sizeof buffer), -1);
      EXPECT_EQ(chart->recordLines[used][0], ' ');
      EXPECT_EQ(chart->pointers[0][0], ' ');
    }
    EXPECT_STREQ(chart->recordLines[498], "*i1 24 6 3");
    EXPECT_STREQ(chart->recordLines[499], "*WBC 5600");
  }
  EXPECT_TRUE(modals.Failures().empty());
}

TEST(RecordMarkers, CheckOfTheItemMarkers) {
  auto chart = PatientChart();
  struct Case {
    const char* why;
    std::string text;
    int expected;
  } cases[] = {
      {"two well-formed items", "#p1:30#i2:120\x1A", 0},
      {"fee codes after f", "?0000000024 6!3 9 0 #fn53:291?00000000\x1A", 0},
      {"repeated kind letter", "#t5:120t6;30#x1:20\x1A", 0},
      {"b after i", "#ib3\x1A", 0},
      {"missing #", "#p1:30i2\x1A", -1},
      {"doubled #", "#p1:30##i2\x1A", -1},
      {"letter after r not of its codes", "#rz\x1A", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new ScopedModals for each case keeps Box(0) the box of this case and lets the well-formed
    // texts prove that they show none.
    ScopedModals modals;
    if (c.expected != 0) modals.ExpectBox("診療記録に # の抜けや、二重がないか調べてください。");
    EXPECT_EQ(CheckRecordMarkers(c.text.data(), c.text.size(), chart->header), c.expected);
    EXPECT_TRUE(modals.Failures().empty());
    if (c.expected != 0) {
      // The header is passed so that the message can name the chart: the caption joins its path
      // and the patient's name.
      EXPECT_EQ(modals.Box(0).caption, "k\\k12 山田 太郎");
    }
  }
}

// A kind letter anywhere in the 3,072 bytes is judged by the "#" rule
// alone, at index 999 as elsewhere; a text that lost its 0x1A fails.
TEST(RecordMarkers, ItemsDeepInTheTextAreJudgedAndTextWithoutItsEndFails) {
  auto chart = PatientChart();
  ScopedModals modals;
  // 998 to 1000 lie on both sides of index 999 and 2500 lies far behind it. At each position the
  // good text and the one without its second "#" use the same padding, so only the marker decides.
  for (size_t at : {998u, 999u, 1000u, 2500u}) {
    std::string text(at - 1, '0');
    text += "#p1:30#i2:40\x1A";  // "p" at index at
    EXPECT_EQ(CheckRecordMarkers(text.data(), text.size(), chart->header), 0) << at;
    text = std::string(at - 1, '0') + "#p1:30i2\x1A";
    modals.ExpectBox("診療記録に # の抜けや、二重がないか調べてください。");
    EXPECT_EQ(CheckRecordMarkers(text.data(), text.size(), chart->header), -1) << at;
  }

  // The literal with its NUL is exactly 20 bytes and holds no 0x1A. The array ends there too, so a
  // search for the end marker must stop at the given size.
  std::unique_ptr<char[]> unended(new char[20]);
  std::memcpy(unended.get(), "?00000000!3 9 0 #r1", 20);
  modals.ExpectBox("末尾の異常を調べてください");
  EXPECT_EQ(CheckRecordMarkers(unended.get(), 20, chart->header), -1);
  // GoogleTest evaluates the streamed part only when the check fails, and then the list has a
  // first element to print.
  EXPECT_TRUE(modals.Failures().empty()) << modals.Failures()[0];
}

TEST(SortedLines, InsertKeepsByteOrderAndRefusesWhenFull) {
  static char table[kLineTableCapacity][kLineTableWidth];
  std::memset(table, 0, sizeof table);
  std::strcpy(table[0], "bangobo");
  const char* lines[] = {"k1 ", "k3 ", "k5 ", "k7 ", "k9 "};
  for (int i = 0; i < 5; ++i) std::strcpy(table[i + 1], lines[i]);
  table[6][0] = '\x1A';

  EXPECT_EQ(InsertSortedLine(table, "k9 "), -5);  // equal: nothing moves
  EXPECT_STREQ(table[6], "\x1A");
  // The function only makes room: "k5 " moves from 3 to 4 and the end marker from 6 to 7. The
  // caller must then write the text at the index returned.
  int at = InsertSortedLine(table, "k4 ");
  ASSERT_EQ(at, 3);
  std::strcpy(table[at], "k4 ");
  EXPECT_STREQ(table[4], "k5 ");
  EXPECT_EQ(table[7][0], '\x1A');
  EXPECT_EQ(InsertSortedLine(table, "z"), 7);  // after every line

  for (int i = 1; i < kLineTableCapacity - 1; ++i) std::snprintf(table[i], kLineTableWidth, "k%05d", i);
  table[kLineTableCapacity - 1][0] = '\x1A';
  // Every line up to the marker in the last one is taken, so nothing can move down. 0 can serve as
  // the refusal because the heading's index is not a place for a sorted line.
  EXPECT_EQ(InsertSortedLine(table, "k00000"), 0);
}

TEST(LabItems, BloodCountExpandsAndCollectionFeeIsDropped) {
  auto chart = PatientChart();
  SetLine(*chart, 3, "血液一般 採血料 CRP ");
  SetLine(*chart, 4, " 120");
  SetLine(*chart, 5, "*コメント");
  char output[10][kLineTableWidth];
  int n = ExpandLabItems(output, 10, chart->recordLines, kRecordLineCount, 3);
  ASSERT_EQ(n, 5);
  EXPECT_STREQ(output[0], "赤血球数");
  EXPECT_STREQ(output[1], "白血球数");
  EXPECT_STREQ(output[2], "ﾍﾓｸﾞﾛﾋﾞﾝ量");
  EXPECT_STREQ(output[3], "ﾍﾏﾄｸﾘｯﾄ値");
  EXPECT_STREQ(output[4], "CRP");
  // The output is never written past its count.
  EXPECT_EQ(ExpandLabItems(output, 2, chart->recordLines, kRecordLineCount, 3), 2);
}

// The lab import and the history match values to the items by position:
// the items of the next group must not join the list.
TEST(LabItems, StopAtTheEndOfTheirGroup) {
  auto chart = PatientChart();
  SetLine(*chart, 0, "CRP ");
  SetLine(*chart, 1, "AST ALT ");
  SetLine(*chart, 2, " 52");
  SetLine(*chart, 3, "HbA1c ");
  SetLine(*chart, 4, " 49");
  SetLine(*chart, 5, "TSH ");
  SetLine(*chart, 6, "*コメント");
  SetLine(*chart, 7, "FT4 ");
  char output[10][kLineTableWidth];
  ASSERT_EQ(ExpandLabItems(output, 10, chart->recordLines, kRecordLineCount, 0), 3);
  EXPECT_STREQ(output[2], "ALT");
  ASSERT_EQ(ExpandLabItems(output, 10, chart->recordLines, kRecordLineCount, 3), 1);
  EXPECT_STREQ(output[0], "HbA1c");
  // A comment line ends the list as a points line does: TSH is taken and FT4 behind the comment is
  // not.
  EXPECT_EQ(ExpandLabItems(output, 10, chart->recordLines, kRecordLineCount, 5), 1);
}

namespace {

struct FixtureChart {
  char header[kHeaderLines][kHeaderWidth] = {};
  char text[kRecordTextSize] = {};
  std::string record;  // the text as a string, for finding positions
};

bool ReadFixtureChart(const std::string& name, FixtureChart& chart) {
  if (!SplitChartText(std::string(MOK_FIXTURES) + "/record/charts/" + name, chart.header, chart.record)) return false;
  // std::string::copy adds no NUL and is cut to the array's size. The bytes after a shorter text
  // are zero because the struct starts zeroed, so each test reads into a new FixtureChart.
  chart.record.copy(chart.text, std::min(chart.record.size(), sizeof chart.text));
  return true;
}

// The end of the n-th visit (from 0): the next visit's "!" or the end marker.
int VisitEnd(const std::string& record, int n) {
  // The search starts at the "!" that opens visit 0 and takes n + 1 steps. It stops at every 0x04,
  // so it suits records whose visits are not closed in two parts, and n must name a visit that the
  // record has.
  size_t at = record.find('!');
  for (int i = 0; i <= n; ++i) at = record.find_first_of("!\x04", at + 1);
  return static_cast<int>(at);
}

}  // namespace

TEST(VisitSums, KindTotalsOfAMonthsVisits) {
  FixtureChart chart;
  ASSERT_TRUE(ReadFixtureChart("k5", chart));
  // Each total is the basic fee plus the kinds: in the second visit 75 + 68 + 70 + 265 = 478. The
  // share is 3 yen a point, rounded to ten: 478 x 3 = 1434 gives 1430.
  struct Expected {
    int total, share, home, drug, injection, treatment, operation, exam, imaging, guidance, special;
  } expected[] = {
      // f 291, drugs 210 + 42 + 42, examinations 120 + 40 + 125 (bits 6: ordinary)
      {870, 2610, 0, 294, 0, 0, 0, 285, 0, 0, 0},
      // r 75; the oral group and the in-house fee before the slip fee were
      // prescribed outside; slip 68, treatment 50 + 20, imaging 210 + 55
      {478, 1430, 0, 68, 0, 70, 0, 0, 265, 0, 0},
      // r 75; bits 128 and "48" are special, and the judgment fee after them too
      {876, 2630, 100, 0, 52, 0, 0, 0, 0, 225, 424},
  };
  for (int v = 0; v < 3; ++v) {
    SCOPED_TRACE(v);
    VisitTotals t;
    // The position selects the visit that ends there, and earlier visits do not add up into it:
    // the second one gives 478, not 870 + 478.
    SumRecordPoints(t, chart.header, chart.text, VisitEnd(chart.record, v));
    const Expected& e = expected[v];
    EXPECT_EQ(t[kTotalPoints], e.total);
    EXPECT_EQ(t[kCopaymentYen], e.share);
    EXPECT_EQ(t[kCopaymentRounded], e.share);
    EXPECT_EQ(t[kHomeCarePoints], e.home);
    EXPECT_EQ(t[kDrugPoints], e.drug);
    EXPECT_EQ(t[kInjectionPoints], e.injection);
    EXPECT_EQ(t[kTreatmentPoints], e.treatment);
    EXPECT_EQ(t[kOperationPoints], e.operation);
    EXPECT_EQ(t[kExaminationPoints], e.exam);
    EXPECT_EQ(t[kImagingPoints], e.imaging);
    EXPECT_EQ(t[kGuidancePoints], e.guidance);
    EXPECT_EQ(t[kSpecialExaminationPoints], e.special);
  }
}

TEST(VisitSums, PublicVisitInTwoPartsAndPayerWhoseProceduresAreNotTotalled) {
  FixtureChart chart;
  ASSERT_TRUE(ReadFixtureChart("k6", chart));
  ASSERT_EQ(InsuranceCategory(chart.header), -1);
  int end = static_cast<int>(chart.record.size()) - 2;  // the final 0x04

  // The whole visit: from the first "e" item on nothing adds to the total
  // (r 75 + m 52), but the kinds still count both parts' procedures.
  VisitTotals whole;
  SumRecordPoints(whole, chart.header, chart.text, end);
  EXPECT_EQ(whole[kTotalPoints], 127);
  EXPECT_EQ(whole[kTreatmentPoints], 160);
  EXPECT_EQ(whole[kInjectionPoints], 52);
  EXPECT_EQ(whole[kCopaymentYen], 130);  // 127 x 1 tenth, rounded

  VisitTotals after;
  // In this mode the items after the public part do count towards the total. They hold 60 of the
  // 160 treatment points, while the injection's 52 lie before them and drop out.
  SumRecordPoints(after, chart.header, chart.text, end, SumMode::kAfterPublicPart);
  EXPECT_EQ(after[kTotalPoints], 60);
  EXPECT_EQ(after[kTreatmentPoints], 60);
  EXPECT_EQ(after[kInjectionPoints], 0);
}

TEST(VisitSums, ShareIsRoundedToTenYen) {
  // 1000 + 234 points are 12340 yen. Benefit 7 leaves three tenths, 3702, rounded to 3700; benefit
  // 8 leaves two tenths, 2468, rounded to 2470. In "7(3)_2" the leading 7 decides.
  struct Case {
    const char* benefit;
    int share;
  } cases[] = {{"7", 3700}, {"8", 2470}, {"", 0}, {"0", 0}, {"7(3)_2", 3700},
               // Not a ratio: no share, never one below nothing or above the whole.
               {"12", 0}, {"-5", 0}, {"99999999999999999999", 0}};
  const char text[] = "?0000000024 6!3 9 0 #r:1000#t1:234?00000000\x04\x1A";
  for (const Case& c : cases) {
    char header[kHeaderLines][kHeaderWidth] = {};
    ASSERT_TRUE(WritableChartHeader(header).Set(HeaderLine::Benefit, c.benefit));
    VisitTotals t;
    // sizeof counts the literal's NUL as well, so 3 less is the index of the 0x04 that closes the
    // visit.
    SumRecordPoints(t, header, text, static_cast<int>(sizeof text) - 3);
    EXPECT_EQ(t[kTotalPoints], 1234);
    EXPECT_EQ(t[kCopaymentRounded], c.share) << c.benefit;
  }
}

// The visit being written has no closing block yet; the sums read it up to
// the position all the same, and a damaged item ends them.
TEST(VisitSums, OpenVisitIsSummedUpToThePosition) {
  // The parts before and after "#G" add up to 75 + 60 = 135 for the whole visit and give 60 for
  // the later part alone. The damaged "1x0" stops the sum at 75, so the sound item behind it is
  // not counted either; without a "!" there is no visit and the total is 0.
  struct Case {
    const char* why;
    std::string text;
    SumMode mode;
    int total;
  } cases[] = {
      {"items written so far", "?0000000024 6!3 9 0 #r:75#t1:100", SumMode::kWholeVisit, 175},
      {"public part closed, the rest open", "?0000000024 6!3 9 0 #K#r:75?00000000\x04#G#t2:60",
       SumMode::kWholeVisit, 135},
      {"only the items after #G", "?0000000024 6!3 9 0 #K#r:75?00000000\x04#G#t2:60", SumMode::kAfterPublicPart,
       60},
      {"damaged item", "?0000000024 6!3 9 0 #r:75#t1:1x0#t2:60", SumMode::kWholeVisit, 75},
      {"no visit begun", "?0000000024 6", SumMode::kWholeVisit, 0},
  };
  char header[kHeaderLines][kHeaderWidth] = {};
  ASSERT_TRUE(WritableChartHeader(header).Set(HeaderLine::Benefit, "7"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VisitTotals t;
    // The position is one past the last character, and no 0x04 or 0x1A stands there to end the
    // reading.
    SumRecordPoints(t, header, c.text.data(), static_cast<int>(c.text.size()), c.mode);
    EXPECT_EQ(t[kTotalPoints], c.total);
  }
}
