// The 国保 and 後期高齢者 books of the tally window on a copy of the demo
// clinic: the tally books, claim lists and summary list line by line, and
// the texts the claim forms and the summary sheet place, each against
// figures worked out by hand from the month's rows.
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/runs/monthly_run.h"
#include "receipts/tallies/tally_kokuho.h"
#include "receipts/windows/tally_window.h"
#include "resources/claim_window_ids.h"
#include "resources/tally_window_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"
#include "tests/receipts/print_run_support.h"
#include "tests/receipts/tally_test_support.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tally_window;

namespace {

// One page as it was drawn: its template, its fields and the texts on it.
struct DrawnPage {
  std::string templatePath;
  std::vector<FieldDescriptor> fields;
  struct Text {
    std::string text;
    int x, y, size;
  };
  std::vector<Text> texts;

  // The text placed at field (code, n); "<none>" when nothing is there.
  std::string At(char code, int n) const {
    for (const FieldDescriptor& f : fields) {
      if (f.FieldCode != code || f.FieldNumber != n) continue;
      for (const Text& t : texts)
        if (t.x == f.FieldX && t.y == f.FieldY) return t.text;
    }
    return "<none>";
  }
  const Text* Find(const std::string& text) const {
    for (const Text& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Text& t : texts) lines.push_back(t.text);
    return lines;
  }
};

// The window whose 社保 tally adds only its grand total (that book is not
// this test's), and which keeps every page it draws.
class BooksWindow : public SkWindowCl {
public:
  using SkWindowCl::SkWindowCl;
  std::vector<DrawnPage> pages;
  TallySums shahoGrand;

  void RenderPage(int width, int height) override {
    DrawnPage page;
    page.templatePath = TemplatePath;
    for (int i = 0; i < FieldCount; ++i) page.fields.push_back(TemplateFields[static_cast<size_t>(i)]);
    for (int i = 0; i < ItemCount; ++i)
      if (Items[i].text) page.texts.push_back({Items[i].text.get(), Items[i].x, Items[i].y, Items[i].size});
    pages.push_back(page);
    SkWindowCl::RenderPage(width, height);
  }

protected:
  bool RunShahoTally() override {
    Books->shaho.grandTotal = shahoGrand;
    return true;
  }
};

TallyRow Row(const char* chart, int digit, long insurer, const char* insurerName, int benefit, int days, int points,
             const char* payer1 = "", int publicPoints = 0, const char* payer2 = "") {
  TallyRow r;
  EXPECT_TRUE(sjis::CopyBounded(r.chartNumber, sizeof r.chartNumber, chart));
  EXPECT_TRUE(sjis::CopyBounded(r.patientName, sizeof r.patientName, std::string("患者") + chart));
  r.categoryDigit = static_cast<signed char>(digit);
  EXPECT_TRUE(sjis::CopyBounded(r.insurerName, sizeof r.insurerName, insurerName));
  r.insurerNumber = static_cast<int>(insurer);
  r.benefitDigit = benefit;
  r.treatmentYearMonth = 2612;
  r.realDays = days;
  r.points = points;
  EXPECT_TRUE(sjis::CopyBounded(r.firstPayer, sizeof r.firstPayer, payer1));
  if (payer1[0]) {
    EXPECT_TRUE(sjis::CopyBounded(r.firstRecipient, sizeof r.firstRecipient, "1234566"));
  }
  r.publicPoints = publicPoints;
  EXPECT_TRUE(sjis::CopyBounded(r.secondPayer, sizeof r.secondPayer, payer2));
  if (payer2[0]) {
    EXPECT_TRUE(sjis::CopyBounded(r.secondRecipient, sizeof r.secondRecipient, "7654321"));
  }
  return r;
}

// The month of the tests: three 国保 insurers (the clinic's own 杉並区 with
// every kind of patient, and two of Osaka, 271002 listed among bunrui.f's
// order numbers), two 後期高齢者 insurers and two 社保 receipts.
std::vector<TallyRow> MonthRows() {
  return {
      Row("n1", 1, 130153, "杉並区", 0, 2, 500),
      Row("n2", 1, 130153, "杉並区", 0, 3, 700, "41136018", 100),
      Row("n3", 3, 130153, "杉並区", 0, 1, 300, "12136018", 50),
      Row("n4", 7, 130153, "杉並区", 0, 4, 800, "80136018"),
      Row("n5", 6, 130153, "杉並区", 0, 2, 600, "", 0, "12136018"),
      Row("n6", 3, 67130153, "杉並区", 0, 5, 1000),
      Row("n7", 1, 67130153, "杉並区", 0, 1, 200),
      Row("o1", 5, 270017, "大阪市", 0, 2, 400, "15136018", 30),
      Row("o2", 2, 270017, "大阪市", 0, 1, 250),
      Row("o3", 4, 271002, "", 0, 3, 350),
      Row("c1", 6, 39131156, "東京都後期高齢者", 9, 2, 1643),
      Row("c2", 6, 39131156, "東京都後期高齢者", 8, 1, 338, "80136018", 200),
      Row("c3", 6, 39131156, "東京都後期高齢者", 7, 3, 900, "86136018"),
      Row("c4", 6, 39131156, "東京都後期高齢者", 0, 1, 100),
      Row("c5", 6, 39271234, "大阪府後期高齢者", 7, 1, 150),
      Row("s1", 3, 6130001, "株式会社みどり", 9, 1, 300, "81136018", 100),
      Row("s2", 3, 6130001, "株式会社みどり", 0, 2, 400),
  };
}

// The receipt line of a row: chart from column 11, name from 19, days,
// points and public expense right-aligned to columns 46, 57 and 69.
std::string ReceiptLine(const TallyRow& r) {
  std::string line(79, ' ');
  auto put = [&line](size_t end, const std::string& text) { line.replace(end - text.size(), text.size(), text); };
  line.replace(10, std::strlen(r.chartNumber), r.chartNumber);
  line.replace(18, std::strlen(r.patientName), r.patientName);
  put(46, std::to_string(r.realDays));
  put(57, std::to_string(r.points));
  put(69, std::to_string(r.publicPoints));
  return line;
}

std::string F(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// With MOK_FORMS_OUT set, the PDFs a test printed are kept there under the
// test's name, to be looked at.
void KeepPdfs(const std::string& folder) {
  const char* keep = std::getenv("MOK_FORMS_OUT");
  if (!keep) return;
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".pdf")
      std::filesystem::copy_file(entry.path(), std::string(keep) + "/" + test + "-" + entry.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
}

class KokuhoBooksTest : public DemoClinicTally<BooksWindow> {
protected:
  void SetUp() override {
    DemoClinicTally::SetUp();
    if (HasFatalFailure()) return;
    Settings.ken = 13;
    Settings.kokuho = 1;
    Write("bunrui.f", "杉並区\r\n130153\r\n*\r\n271002\r\n");
  }
  void TearDown() override {
    DemoClinicTally::TearDown();
    KeepPdfs(prints.path());
  }

  void Write(const std::string& name, const std::string& bytes) { ASSERT_TRUE(files::ReplaceFile(In(name), bytes)); }
  void WriteRows(const std::vector<TallyRow>& rows) {
    std::string text;
    for (const TallyRow& r : rows) {
      const std::string line = FormatTallyLine(r);
      ASSERT_EQ(line.size(), 99u) << r.chartNumber;
      text += line + "\r\n";
    }
    Write("zsyukei", text);
  }

  // Opens the window on December 2026 over the rows of the tally file.
  void Open() {
    ASSERT_TRUE(MakeWindow());
    AnswerDecember(modals);
    client->AskClaimMonth();
  }
  void Command(int id) { frame->SendMessage(WM_COMMAND, id); }
  // The tally's text pages, drawn but neither asked for nor printed.
  std::vector<std::string> QuietLines(int command) {
    client->pages.clear();
    client->QuietPages = 1;
    Command(command);
    client->QuietPages = 0;
    std::vector<std::string> lines;
    // Each page without its two blank lines and its footer.
    for (const DrawnPage& p : client->pages) {
      EXPECT_EQ(p.texts.size(), 63u);
      for (size_t i = 0; i + 3 < p.texts.size(); ++i) lines.push_back(p.texts[i].text);
    }
    return lines;
  }
  std::vector<DrawnPage> FormPages() const {
    std::vector<DrawnPage> forms;
    for (const DrawnPage& p : client->pages)
      if (!p.templatePath.empty()) forms.push_back(p);
    return forms;
  }
  int Pdfs() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(prints.path())) n += e.path().extension() == ".pdf";
    return n;
  }

  clock_source::ScopedPin today{2027, 1, 8};
};

// Where a line lies among the lines; a failure when it is missing.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  ADD_FAILURE() << "no line \"" << U(line) << "\"";
  return lines.size();
}

std::vector<std::string> Slice(const std::vector<std::string>& lines, size_t from, size_t n) {
  if (from + n > lines.size()) return {};
  return std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(from + n));
}

std::vector<std::string> ToUtf8(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(U(l));
  return out;
}


// ---- the 国保 tally book, claim list and summary list

TEST_F(KokuhoBooksTest, TallyBookListsEachInsurersReceiptsByCategoryWithSubtotals) {
  const std::vector<TallyRow> rows = MonthRows();
  WriteRows(rows);
  Open();
  const std::vector<std::string> lines = QuietLines(CM_TALLY_KOKUHO);
  EXPECT_EQ(client->KokuhoTallied, 1);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(U(lines[0]), U("                              2026 年 12 月分　国保"));
  // The clinic's own insurer: its name is bunrui.f's first line; the
  // retirees (67130153) are tallied with it; categories in their order.
  const size_t at = IndexOf(lines, "   杉並区");
  const std::vector<std::string> own = {
      "   杉並区",
      "      一般高齢９割", ReceiptLine(rows[0]), ReceiptLine(rows[1]), " ",
      F("          小計%16d%16d%11d%10d", 2, 5, 1200, 100), " ",
      "      一般本人家族", ReceiptLine(rows[2]), " ",
      "      退職者本人", ReceiptLine(rows[5]), " ",
      "      退職者高齢９割", ReceiptLine(rows[6]), " ",
      "      老健９割", ReceiptLine(rows[4]), " ",
      "      老健８割", ReceiptLine(rows[3]), " ",
      // The folded insurer has 老健８割 receipts: its ７割計 of all seven.
      F("%-20s%10d%16d%11d%10d", "    杉並区 ７割計", 7, 18, 4100, 150), " ",
  };
  EXPECT_EQ(ToUtf8(Slice(lines, at, own.size())), ToUtf8(own));
  // Osaka's two insurers follow in number order; one whose receipts carry
  // no insurer name is named by its number.
  const size_t osaka = IndexOf(lines, "   大阪市", at);
  EXPECT_EQ(ToUtf8(Slice(lines, osaka, 8)),
            ToUtf8({"   大阪市", "      一般高齢８割", ReceiptLine(rows[8]), " ", "      一般３才", ReceiptLine(rows[7]),
                    " ", "   271002"}));
  // No 後期高齢者 or 社保 receipt is in the 国保 book.
  for (const std::string& l : lines) EXPECT_EQ(l.find("患者c"), std::string::npos) << U(l);

  // The claim list: one block per insurer, the figures the electronic
  // claim asks for after it.
  const size_t list = IndexOf(lines, "                    国保診療報酬請求書");
  const size_t block = IndexOf(lines, "   杉並区", list);
  const std::vector<std::string> claim = {
      "   杉並区",
      F("%-26s%4d%16d%11d%10d", "      一般高齢９割", 2, 5, 1200, 100),
      F("%-26s%4d%16d%11d%10d", "      一般本人家族", 1, 1, 300, 50),
      F("%-26s%4d%16d%11d%10d", "      退職者本人", 1, 5, 1000, 0),
      F("%-26s%4d%16d%11d%10d", "      退職者高齢９割", 1, 1, 200, 0),
      F("%-26s%4d%16d%11d%10d", "      老健９割", 1, 2, 600, 0),
      F("%-26s%4d%16d%11d%10d", "      老健８割", 1, 4, 800, 0),
      F("              計%14d%16d%11d%10d", 7, 18, 4100, 150),
      // 老人 (41) and the national programme 12; n4's 80 is 老健's and not
      // counted, n5's second payer counts only among the public receipts.
      "          老人 1  公費 12 1",
      " ",
      "     130153 ij 2 1200  l 0 0  m 1 300",
      "     k 0 0 0 公費  3 1600 150",
      "",
      "",
  };
  EXPECT_EQ(ToUtf8(Slice(lines, block, claim.size())), ToUtf8(claim));
  // An insurer of one category has no 計 line and no public-expense line.
  const size_t single = IndexOf(lines, "   271002", block);
  EXPECT_EQ(ToUtf8(Slice(lines, single, 3)),
            ToUtf8({"   271002", F("%-26s%4d%16d%11d%10d", "      一般本人家族", 1, 3, 350, 0), " "}));

  // The summary: 271002 is among bunrui.f's order numbers, so on the own
  // prefecture's side with 130153; 大阪市 alone is of another prefecture.
  const size_t summary = IndexOf(lines, "                    国保診療報酬総括票");
  const std::vector<std::string> sums = {
      "                    国保診療報酬総括票", " ",
      F("   県内入院外%13d%12d%11d      請求書 %2d枚", 8, 4450, 150, 2), " ",
      F("   県外入院外%13d%12d%11d      請求書 %2d枚", 2, 650, 30, 1), " ",
      F("   合計      %13d%12d%11d      請求書 %2d枚", 10, 5100, 180, 3), " ",
      "   退職者  2  老健  2  公費  2  老人  1  乳児  0  ",
      "   身障  0  難病  0  母子家庭  0                   合計   7", " ",
      "   県外保険者     ",
      "               大阪市  ",
      " ", " ", " ", "   社保国保総合計", " ",
      // No 社保 tally ran: the 国保 figures alone.
      F("%23d件%10d日%15d点%10d円", 10, 24, 5100, 180), " ", " ", " ",
      "                                        printed 2027 1 8",
  };
  EXPECT_EQ(ToUtf8(Slice(lines, summary, sums.size())), ToUtf8(sums));
}

// The grand total adds the 社保 tally's; a second 国保 tally in the window
// counts afresh instead of adding to the first.
TEST_F(KokuhoBooksTest, SummaryAddsTheShahoGrandTotalAndCountsAfreshEachTime) {
  WriteRows(MonthRows());
  Open();
  client->shahoGrand = {5, 6, 700, 80, 0};
  client->QuietPages = 1;
  Command(CM_TALLY_SHAHO);
  (void)QuietLines(CM_TALLY_KOKUHO);
  const std::vector<std::string> lines = QuietLines(CM_TALLY_KOKUHO);
  const size_t at = IndexOf(lines, "   社保国保総合計");
  ASSERT_LT(at + 2, lines.size());
  EXPECT_EQ(U(lines[at + 2]), U(F("%23d件%10d日%15d点%10d円", 15, 30, 5800, 260)));
  EXPECT_NE(std::find(lines.begin(), lines.end(), F("   合計      %13d%12d%11d      請求書 %2d枚", 10, 5100, 180, 3)),
            lines.end());
  EXPECT_EQ(client->Books->summary.inSheets + client->Books->summary.outSheets, 3);
}

// Eleven insurers of other prefectures, two names to a line of 40 bytes:
// five lines, then 以下略 for the eleventh.
TEST_F(KokuhoBooksTest, OtherPrefecturesNamesFiveLinesAtMost) {
  std::vector<TallyRow> rows;
  for (int i = 0; i < 11; ++i)
    rows.push_back(Row(("o" + std::to_string(i)).c_str(), 3, 270011 + i, "大阪府国民健康保険", 0, 1, 100));
  WriteRows(rows);
  Open();
  const std::vector<std::string> lines = QuietLines(CM_TALLY_KOKUHO);
  const size_t at = IndexOf(lines, "   県外保険者     ");
  ASSERT_LT(at + 7, lines.size());
  for (size_t i = 1; i <= 5; ++i)
    EXPECT_EQ(U(lines[at + i]), U("                  大阪府国民健康保険  大阪府国民健康保険  "));
  EXPECT_EQ(U(lines[at + 6]), U("     以下略"));
  EXPECT_EQ(client->Books->summary.outNameLines.size(), 5u);
  EXPECT_EQ(client->Books->summary.outSheets, 11);
}

// A row whose category digit the 国保 tally has no category for, and more
// insurers than the tally holds, stop the tally with a message: no book,
// no form from half the figures.
TEST_F(KokuhoBooksTest, UnknownCategoryAndTooManyInsurersStopTheTally) {
  WriteRows({Row("n1", 1, 130153, "杉並区", 0, 1, 100), Row("n2", 8, 130153, "杉並区", 0, 1, 100)});
  Open();
  modals.ExpectBox("n2 の区分 8 は国保の集計にありません。訂正してやり直して下さい。");
  (void)QuietLines(CM_TALLY_KOKUHO);
  EXPECT_EQ(client->KokuhoTallied, 0);
  EXPECT_EQ(client->ItemCount, 0);
  delete frame;
  frame = nullptr;

  std::vector<TallyRow> rows;
  for (int i = 0; i < 49; ++i) rows.push_back(Row(("p" + std::to_string(i)).c_str(), 3, 130100 + i, "区", 0, 1, 10));
  WriteRows(rows);
  Open();
  modals.ExpectBox("国保の保険者が 48 を超えています。集計できません。");
  Command(CM_KOKUHO_CLAIM);
  EXPECT_EQ(client->KokuhoTallied, 0);
  EXPECT_EQ(Pdfs(), 0);
}


// A fourth national programme of one insurer is told and not counted;
// the tally goes on.
TEST_F(KokuhoBooksTest, FourthNationalProgrammeIsToldAndNotCounted) {
  WriteRows({Row("n1", 3, 130153, "杉並区", 0, 1, 100, "12136018"), Row("n2", 3, 130153, "杉並区", 0, 1, 100, "15136018"),
             Row("n3", 3, 130153, "杉並区", 0, 1, 100, "19136018"), Row("n4", 3, 130153, "杉並区", 0, 1, 100, "21136018"),
             Row("n5", 1, 130153, "杉並区", 0, 1, 100, "12136018")});
  Open();
  modals.ExpectBox("国の公費の種類の数が多くて計算できません。");
  const std::vector<std::string> lines = QuietLines(CM_TALLY_KOKUHO);
  EXPECT_EQ(client->KokuhoTallied, 1);
  IndexOf(lines, "          公費 12 2公費 15 1公費 19 1");
  EXPECT_EQ(client->Books->summary.publicCount, 4);
}

// A form whose template is missing is told; nothing is printed on a page
// without its boxes.
TEST_F(KokuhoBooksTest, MissingTemplateIsToldAndNothingPrinted) {
  WriteRows(MonthRows());
  ASSERT_TRUE(files::DeleteFile(In("kseik.tmp")));
  Open();
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  modals.ExpectBox(In("kseik.tmp") + " が開けません。");
  Command(CM_KOKUHO_CLAIM);
  EXPECT_TRUE(FormPages().empty());
  EXPECT_EQ(Pdfs(), 0);
}

// ---- the claim forms

// Paper claims: a sheet per insurer, another prefecture's on kseikgai
// (271002 is of the clinic's own by bunrui.f's order numbers); counts,
// days and points per category and the insurer's total, the ○ of 7割.
TEST_F(KokuhoBooksTest, PaperClaimSheetPerInsurerWithItsFigures) {
  WriteRows(MonthRows());
  Open();
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  AnswerContinuous(modals);
  Command(CM_KOKUHO_CLAIM);
  const std::vector<DrawnPage> sheets = FormPages();
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(Pdfs(), 3);
  EXPECT_EQ(sheets[0].templatePath, In("kseik.tmp"));
  EXPECT_EQ(sheets[1].templatePath, In("kseikgai.tmp"));
  EXPECT_EQ(sheets[2].templatePath, In("kseik.tmp"));

  const DrawnPage& own = sheets[0];
  struct Expect {
    char code;
    int n;
    const char* text;
  };
  const Expect ownFields[] = {
      {'h', 0, "杉並区"}, {'h', 1, "130153"}, {'n', 0, "1/3"}, {'y', 0, " 8"}, {'m', 0, "12"},
      {'f', 0, "  2"},   {'t', 0, "   5"},   {'p', 0, "  1200"},  // 一般高齢９割
      {'f', 2, "  1"},   {'t', 2, "   1"},   {'p', 2, "   300"},
      {'f', 4, "  1"},   {'p', 4, "  1000"}, {'f', 5, "  1"},  {'f', 9, "  1"}, {'p', 10, "   800"},
      {'f', 12, "  7"},  {'t', 12, "  18"},  {'p', 12, "  4100"},  // the insurer's total
      {'f', 1, "<none>"}, {'f', 3, "<none>"},                    // no receipts
      {'l', 0, "<none>"}, {'*', 0, "<none>"},                    // only for the home-care tally
      {'w', 7, "○"},     {'w', 8, " "},      {'w', 9, " "},
  };
  for (const Expect& e : ownFields)
    EXPECT_EQ(U(own.At(e.code, e.n)), U(e.text)) << e.code << e.n;
  // Today as the form's date: the year in its era (令和 9), month and day.
  EXPECT_EQ(own.At('d', 0), " 9");
  EXPECT_EQ(own.Find("39"), nullptr);
  const DrawnPage::Text* n = own.Find("1/3");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->size, 16);

  const Expect osakaFields[] = {{'h', 0, "大阪市"}, {'h', 1, "270017"}, {'n', 0, "2/3"}, {'f', 1, "  1"},
                                {'p', 1, "   250"}, {'f', 3, "  1"},     {'t', 3, "   2"}, {'p', 3, "   400"},
                                {'f', 12, "  2"},   {'p', 12, "   650"}};
  for (const Expect& e : osakaFields)
    EXPECT_EQ(U(sheets[1].At(e.code, e.n)), U(e.text)) << e.code << e.n;
  EXPECT_EQ(sheets[2].At('h', 0), "271002");
  EXPECT_EQ(sheets[2].At('n', 0), "3/3");
}

// The home-care tally's sheets carry the template's texts and the public
// expense; 中止 at the second sheet ends the command.
TEST_F(KokuhoBooksTest, PaperClaimInHomeCareModeAndStopped) {
  WriteRows(MonthRows());
  Open();
  client->HomeCareMode = 1;
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_NE(dd.GetText(claim_window::kContinueText).find("国保請求書 1/3 枚目 のプリントをします。"), std::string::npos);
    dd.Press(IDOK);
    return IDOK;
  });
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver(d).Press(IDCANCEL);
    return IDCANCEL;
  });
  Command(CM_KOKUHO_CLAIM);
  const std::vector<DrawnPage> sheets = FormPages();
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(Pdfs(), 1);
  EXPECT_EQ(U(sheets[0].At('*', 0)), U("在宅総合"));
  EXPECT_EQ(sheets[0].At('l', 0), "   100");
  EXPECT_EQ(sheets[0].At('l', 12), "   150");
}

// The electronic variant: the insurers of one prefecture side by side,
// the group's totals in the last column; Osaka's two insurers share a
// page of each template, the clinic's own has its own group.
TEST_F(KokuhoBooksTest, ElectronicVariantGroupsInsurersByPrefectureWithTotals) {
  WriteRows(MonthRows());
  Open();
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDYES);
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_NE(dd.GetText(claim_window::kContinueText).find("国保請求書 13 の  1 枚目 のプリントをします。"),
              std::string::npos);
    dd.Press(claim_window::kContinuousButton);
    return 0;
  });
  Command(CM_KOKUHO_CLAIM);
  const std::vector<DrawnPage> pages = FormPages();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(Pdfs(), 4);
  const char* names[] = {"jseik1.tmp", "jseik2.tmp", "jseik1.tmp", "jseik2.tmp"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(pages[i].templatePath, In(names[i]));

  struct Expect {
    char code;
    int n;
    const char* text;
  };
  // 130153 alone: its column 0 and the totals column 7 agree.
  const Expect own1[] = {{'t', 0, "130153"}, {'G', 0, "  2"},     {'H', 0, "  1200"}, {'I', 0, "   100"},
                         {'M', 0, "  1"},    {'N', 0, "   300"},  {'A', 0, "  1"},    {'B', 0, "   600"},
                         {'C', 0, "<none>"}, {'D', 0, "  1"},     {'E', 0, "   800"}, {'J', 0, "<none>"},
                         {'G', 7, "  2"},    {'H', 7, "  1200"},  {'E', 7, "   800"}, {'t', 7, "<none>"},
                         {'t', 1, "<none>"}, {'G', 1, "<none>"},  {'y', 0, " 8"},     {'m', 0, "12"}};
  for (const Expect& e : own1) EXPECT_EQ(U(pages[0].At(e.code, e.n)), U(e.text)) << "1: " << e.code << e.n;
  const Expect own2[] = {{'a', 0, "  1"}, {'b', 0, "  1000"}, {'d', 0, "  1"},    {'e', 0, "   200"},
                         {'U', 0, "  3"}, {'V', 0, "  1600"}, {'X', 0, "   150"}, {'X', 7, "   150"},
                         {'g', 0, "<none>"}};
  for (const Expect& e : own2) EXPECT_EQ(U(pages[1].At(e.code, e.n)), U(e.text)) << "2: " << e.code << e.n;
  // Osaka: 270017 and 271002 in columns 0 and 1, their sums in column 7.
  const Expect osaka1[] = {{'t', 0, "270017"}, {'t', 1, "271002"}, {'J', 0, "  1"},   {'K', 0, "   250"},
                           {'P', 0, "  1"},    {'Q', 0, "   400"},  {'M', 1, "  1"},   {'N', 1, "   350"},
                           {'J', 7, "  1"},    {'K', 7, "   250"},  {'M', 7, "  1"},   {'N', 7, "   350"},
                           {'Q', 7, "   400"}, {'G', 7, "<none>"}};
  for (const Expect& e : osaka1) EXPECT_EQ(U(pages[2].At(e.code, e.n)), U(e.text)) << "3: " << e.code << e.n;
  // The public column's points and expense are placed when its count is
  // not 0, an expense of 0 among them.
  const Expect osaka2[] = {{'U', 0, "  1"}, {'V', 0, "   400"}, {'X', 0, "    30"}, {'U', 1, "<none>"},
                           {'X', 1, "<none>"}, {'U', 7, "  1"}, {'X', 7, "    30"}};
  for (const Expect& e : osaka2) EXPECT_EQ(U(pages[3].At(e.code, e.n)), U(e.text)) << "4: " << e.code << e.n;
}

// More insurers of one prefecture than a page has columns: the first
// page is full and has no totals; the second holds the eighth insurer and
// the totals of all eight.
TEST_F(KokuhoBooksTest, ElectronicVariantFullPageGoesOnWithoutTotals) {
  std::vector<TallyRow> rows;
  for (int i = 0; i < 8; ++i) rows.push_back(Row(("o" + std::to_string(i)).c_str(), 3, 271001 + i, "大阪", 0, 1, 100 + i));
  WriteRows(rows);
  Open();
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDYES);
  AnswerContinuous(modals);
  Command(CM_KOKUHO_CLAIM);
  const std::vector<DrawnPage> pages = FormPages();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].At('t', 6), "271007");
  EXPECT_EQ(pages[0].At('N', 6), "   106");
  EXPECT_EQ(pages[0].At('M', 7), "<none>");
  EXPECT_EQ(pages[1].At('t', 0), "271008");
  EXPECT_EQ(pages[1].At('N', 0), "   107");
  EXPECT_EQ(pages[1].At('t', 1), "<none>");
  EXPECT_EQ(pages[1].At('M', 7), "  8");
  EXPECT_EQ(pages[1].At('N', 7), F("%6d", 8 * 100 + 28));
  EXPECT_EQ(pages[3].At('t', 0), "271008");
}

// The summary sheet, run first in a fresh window: the three tallies run
// unseen, then the sheet is asked for.
TEST_F(KokuhoBooksTest, SummarySheetAfterTheTalliesRunUnseen) {
  WriteRows(MonthRows());
  Open();
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_NE(dd.GetText(claim_window::kContinueText).find("国保診療報酬総括票のプリントをします。"), std::string::npos);
    dd.Press(IDOK);
    return IDOK;
  });
  Command(CM_KOKUHO_SUMMARY);
  const std::vector<DrawnPage> pages = FormPages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Pdfs(), 1);
  const DrawnPage& sheet = pages[0];
  EXPECT_EQ(sheet.templatePath, In("soka.tmp"));
  struct Expect {
    char code;
    int n;
    const char* text;
  };
  const Expect fields[] = {
      {'a', 0, " 2"},        {'a', 1, " 1"},        {'a', 2, " 3"},        {'f', 0, "     8"},
      {'f', 1, "     2"},    {'f', 2, "    10"},    {'p', 0, "     4450"}, {'p', 1, "      650"},
      {'p', 2, "     5100"}, {'g', 0, "大阪市  "},  {'g', 1, "<none>"},
      // the same numbers as the summary list's 退職者, 老健, 公費, 老人
      {'k', 0, "  2"},       {'k', 1, "  2"},       {'k', 2, "  2"},       {'k', 3, "  1"},
      {'k', 4, "<none>"},    {'k', 8, "  7"},
      // s1's welfare programme 81 is 乳児's; s2 has none
      {'s', 4, "  1"},       {'s', 3, "<none>"},    {'s', 8, "  1"},       {'y', 0, " 8"},
      {'m', 0, "12"}};
  for (const Expect& e : fields) EXPECT_EQ(U(sheet.At(e.code, e.n)), U(e.text)) << e.code << e.n;
  EXPECT_EQ(client->ShahoTallied + client->KokuhoTallied + client->KoukiTallied, 3);
}


// ---- 後期高齢者

// By insurer and ratio: benefit digit 7 is 7割, 8 and 0 count as 9割; the
// public expenses per programme under each ratio.
TEST_F(KokuhoBooksTest, KoukiTallyBookAndClaimListByInsurerAndRatio) {
  const std::vector<TallyRow> rows = MonthRows();
  WriteRows(rows);
  Open();
  const std::vector<std::string> lines = QuietLines(CM_TALLY_KOUKI);
  EXPECT_EQ(client->KoukiTallied, 1);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(U(lines[0]), U("                              2026 年 12 月分　後期高齢者医療"));
  const size_t at = IndexOf(lines, "  東京都後期高齢者 39131156");
  const std::vector<std::string> tokyo = {
      "  東京都後期高齢者 39131156",
      "      後期高齢者9割", ReceiptLine(rows[10]), ReceiptLine(rows[11]), ReceiptLine(rows[13]), " ",
      F("          小計%16d%16d%11d%10d", 3, 4, 2081, 200), " ",
      "      後期高齢者7割", ReceiptLine(rows[12]), " ",
      "  大阪府後期高齢者 39271234",
  };
  EXPECT_EQ(ToUtf8(Slice(lines, at, tokyo.size())), ToUtf8(tokyo));
  for (const std::string& l : lines) EXPECT_EQ(l.find("患者n"), std::string::npos) << U(l);

  const size_t list = IndexOf(lines, "                    後期高齢者診療報酬請求書");
  const std::vector<std::string> claim = {
      "                    後期高齢者診療報酬請求書", " ",
      "保険者、負担割    件数        診療実日数   点数     一部負担金",
      "39131156  東京都後期高齢者",
      F(" 後期高齢者9割   %4d%16d%11d%10d", 3, 4, 2081, 200),
      F(" %-8s%2d%10d%16d%11d%10d", "身障", 80, 1, 1, 338, 200),
      F(" 後期高齢者7割   %4d%16d%11d%10d", 1, 3, 900, 0),
      F(" %-8s%2d%10d%16d%11d%10d", "難病", 86, 1, 3, 900, 0),
      " ",
      "39271234  大阪府後期高齢者",
      F(" 後期高齢者7割   %4d%16d%11d%10d", 1, 1, 150, 0),
      " ",
  };
  EXPECT_EQ(ToUtf8(Slice(lines, list, claim.size())), ToUtf8(claim));
}

TEST_F(KokuhoBooksTest, KoukiClaimSheetPerInsurer) {
  WriteRows(MonthRows());
  Open();
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    EXPECT_NE(dd.GetText(claim_window::kContinueText).find("東京都後期高齢者広域連合請求書 1/2 枚目 のプリントをします。"),
              std::string::npos);
    dd.Press(claim_window::kContinuousButton);
    return 0;
  });
  Command(CM_KOUKI_CLAIM);
  const std::vector<DrawnPage> sheets = FormPages();
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(Pdfs(), 2);
  struct Expect {
    char code;
    int n;
    const char* text;
  };
  // The name ends at 後期高齢者 and is its 広域連合.
  const Expect tokyo[] = {
      {'h', 0, "東京都後期高齢者広域連合"}, {'h', 1, "39131156"}, {'n', 0, "1/2"}, {'y', 0, " 8"}, {'m', 0, "12"},
      {'f', 0, "  3"}, {'t', 0, "   4"}, {'p', 0, "  2081"}, {'l', 0, "   200"},
      {'f', 1, "  1"}, {'t', 1, "   3"}, {'p', 1, "   900"}, {'l', 1, "     0"},
      {'q', 0, "80"}, {'r', 0, "  1"}, {'s', 0, "  1"}, {'u', 0, "  338"}, {'v', 0, "  200"}, {'q', 1, "<none>"},
      {'q', 11, "86"}, {'r', 11, "  1"}, {'s', 11, "  3"}, {'u', 11, "  900"}, {'v', 11, "    0"},
      {'*', 0, "<none>"}};
  for (const Expect& e : tokyo) EXPECT_EQ(U(sheets[0].At(e.code, e.n)), U(e.text)) << e.code << e.n;
  EXPECT_EQ(U(sheets[1].At('h', 0)), U("大阪府後期高齢者広域連合"));
  EXPECT_EQ(sheets[1].At('f', 0), "<none>");
  EXPECT_EQ(sheets[1].At('f', 1), "  1");
  EXPECT_EQ(sheets[1].At('n', 0), "2/2");
}

// Yes prints the 国保 form of electronic claims, from the 国保 tally it
// runs unseen first (the 後期高齢者 tally alone has no 国保 figures).
TEST_F(KokuhoBooksTest, KoukiClaimElectronicIsTheKokuhoForm) {
  WriteRows(MonthRows());
  Open();
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDYES);
  AnswerContinuous(modals);
  Command(CM_KOUKI_CLAIM);
  const std::vector<DrawnPage> pages = FormPages();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].At('t', 0), "130153");
  EXPECT_EQ(client->KokuhoTallied, 1);
}

// More programmes of a ratio than the form has rows for: the sheet prints
// what fits and says what it could not show.
TEST_F(KokuhoBooksTest, KoukiSheetTellsProgrammesItHasNoRowsFor) {
  std::vector<TallyRow> rows;
  const char* payers[] = {"10", "11", "12", "15", "19", "20"};
  for (int i = 0; i < 6; ++i)
    rows.push_back(Row(("c" + std::to_string(i)).c_str(), 6, 39131156, "東京都後期高齢者", 9, 1, 100,
                       (std::string(payers[i]) + "136018").c_str()));
  WriteRows(rows);
  Open();
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  modals.ExpectBox("東京都後期高齢者広域連合 の9割 の公費は 6 種類ですが、請求書には 5 種類までしか書けません。");
  AnswerContinuous(modals);
  Command(CM_KOUKI_CLAIM);
  const std::vector<DrawnPage> sheets = FormPages();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].At('q', 4), "19");
  EXPECT_EQ(Pdfs(), 1);
}

// A twelfth programme of one insurer and ratio stops the tally: the
// message, no half-built page left behind, no claim sheet.
TEST_F(KokuhoBooksTest, KoukiTwelfthProgrammeStopsTheTally) {
  std::vector<TallyRow> rows;
  const char* payers[] = {"10", "11", "12", "15", "19", "20", "21", "22", "23", "24", "25", "28"};
  for (int i = 0; i < 12; ++i)
    rows.push_back(Row(("c" + std::to_string(i)).c_str(), 6, 39131156, "東京都後期高齢者", 9, 1, 100,
                       (std::string(payers[i]) + "136018").c_str()));
  WriteRows(rows);
  Open();
  modals.ExpectBox("公費の種類の数が多くて計算できません。");
  Command(CM_KOUKI_CLAIM);
  EXPECT_EQ(client->KoukiTallied, 0);
  EXPECT_EQ(client->ItemCount, 0);
  EXPECT_TRUE(FormPages().empty());
  EXPECT_EQ(Pdfs(), 0);
}


// ---- the demo month, tallied by the monthly run

// The demo clinic's December through the monthly run; the tally window then
// reads the file the run wrote.
class DemoMonthBooks : public DemoReceipts {
protected:
  void SetUp() override {
    DemoReceipts::SetUp();
    Settings.printerdisable = 0;
    PrintDialogWanted = 0;
    runEngine.SetClaimMonth(2026, 12);
    MonthlyRun run(runEngine, printing);
    int asked = 0;
    run.AskContinue = [&asked](const std::string&, unsigned char&, unsigned char& continuous) -> int {
      if (++asked == 1) continuous = 1;
      return asked == 1 ? 0 : IDOK;
    };
    ASSERT_EQ(run.Run(), MonthlyRun::Result::kDone) << answers.All();
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "zsyukei", tally));
    Settings.printerdisable = 1;  // the books' pages are looked at, not printed
    client = new BooksWindow(nullptr, "SK", Settings.wpath[0]);
    frame = new SkWindow(nullptr, "集計", client);
    ASSERT_TRUE(frame->Create());
    AnswerDecember(modals);
    client->AskClaimMonth();
  }
  void TearDown() override { delete frame; }

  void SetHeaderLine(const std::string& name, int n, const std::string& text) {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + name, bytes));
    size_t at = 0;
    for (int i = 0; i < n; ++i) at = bytes.find("\r\n", at) + 2;
    bytes.replace(at, bytes.find("\r\n", at) - at, text);
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + name, bytes));
  }
  std::vector<std::string> QuietLines(int command) {
    client->pages.clear();
    client->QuietPages = 1;
    frame->SendMessage(WM_COMMAND, command);
    client->QuietPages = 0;
    std::vector<std::string> lines;
    for (const DrawnPage& p : client->pages)
      for (size_t i = 0; i + 3 < p.texts.size(); ++i) lines.push_back(p.texts[i].text);
    return lines;
  }
  const TallyRow& RowOf(const char* chart) const {
    for (const TallyRow& r : client->ReceiptRows)
      if (std::string(r.chartNumber) == chart) return r;
    ADD_FAILURE() << chart << " not read";
    return client->ReceiptRows.front();
  }

  AnsweringHost answers;
  ReceiptEngine runEngine{answers};
  RecordingReceiptPrinter printer;
  ReceiptPrinting printing{runEngine, printer};
  ScopedProgramState state;
  TempFolder prints;
  ScopedPdfFolder pdfs{prints.path()};
  ScopedModals modals;
  std::string tally;
  SkWindow* frame = nullptr;
  BooksWindow* client = nullptr;
};

// The demo rows worked out by hand: of the clinic's own insurer k3 (a man
// of 72 paying 2 tenths, 一般高齢９割), h1 and j1 (both 一般本人家族, h1 with
// 乳児 programme 81, j1 with 51, which no column counts); k1 of the next
// insurer of the prefecture; k2 of Osaka; the 後期高齢者 receipts of Tokyo,
// i1 with programme 81, c3 of 7割 (c4 of the home-care package lies in
// zsyukei.zai, which these books do not read). The public yen: h1's 390
// and j1's 1,240 (its two visits' "#l624" as the counter took them, 620
// each).
TEST_F(DemoMonthBooks, BooksOfTheDemoMonth) {
  ASSERT_EQ(client->ReceiptRows.size(), 17u);
  const std::vector<std::string> kokuho = QuietLines(CM_TALLY_KOKUHO);
  const std::vector<std::string> book = {
      "   杉並区", "      一般高齢９割", ReceiptLine(RowOf("k3")), " ",
      "      一般本人家族", ReceiptLine(RowOf("h1")), ReceiptLine(RowOf("j1")), " ",
      F("          小計%16d%16d%11d%10d", 2, 3, 830, 1630), " ",
      "   杉並区", "      一般本人家族", ReceiptLine(RowOf("k1")), " ",
      "   大阪市", "      一般本人家族", ReceiptLine(RowOf("k2")), " ",
      // the claim list follows on the next page
  };
  EXPECT_EQ(ToUtf8(Slice(kokuho, 3, book.size())), ToUtf8(book));
  const size_t list = IndexOf(kokuho, "                    国保診療報酬請求書");
  const std::vector<std::string> claim = {
      "                    国保診療報酬請求書", " ",
      "   杉並区", F("%-26s%4d%16d%11d%10d", "      一般高齢９割", 1, 1, 194, 0),
      F("%-26s%4d%16d%11d%10d", "      一般本人家族", 2, 3, 830, 1630),
      F("              計%14d%16d%11d%10d", 3, 4, 1024, 1630), "          乳児 1  ", " ",
      "     130153 ij 1 194  l 0 0  m 2 830", "     k 0 0 0 公費  2 830 1630", "", "",
      "   杉並区", F("%-26s%4d%16d%11d%10d", "      一般本人家族", 1, 2, 1144, 0), " ",
      "     131151 ij 0 0  l 0 0  m 1 1144", "     k 0 0 0 公費  0 0 0", "", "",
      "   大阪市", F("%-26s%4d%16d%11d%10d", "      一般本人家族", 1, 1, 236, 0), " ",
      "     270017 ij 0 0  l 0 0  m 1 236", "     k 0 0 0 公費  0 0 0", "", ""};
  EXPECT_EQ(ToUtf8(Slice(kokuho, list, claim.size())), ToUtf8(claim));
  const size_t summary = IndexOf(kokuho, "                    国保診療報酬総括票");
  const std::vector<std::string> sums = {
      "                    国保診療報酬総括票", " ",
      F("   県内入院外%13d%12d%11d      請求書 %2d枚", 4, 2168, 1630, 2), " ",
      F("   県外入院外%13d%12d%11d      請求書 %2d枚", 1, 236, 0, 1), " ",
      F("   合計      %13d%12d%11d      請求書 %2d枚", 5, 2404, 1630, 3), " ",
      "   退職者  0  老健  0  公費  0  老人  0  乳児  1  ",
      "   身障  0  難病  0  母子家庭  0                   合計   1", " ",
      "   県外保険者     ", "               大阪市  ", " ", " ", " ", "   社保国保総合計", " ",
      F("%23d件%10d日%15d点%10d円", 5, 7, 2404, 1630)};
  EXPECT_EQ(ToUtf8(Slice(kokuho, summary, sums.size())), ToUtf8(sums));

  const std::vector<std::string> kouki = QuietLines(CM_TALLY_KOUKI);
  const std::vector<std::string> koukiBook = {
      "  東京都後期高齢者 39131156", "      後期高齢者9割", ReceiptLine(RowOf("i1")), ReceiptLine(RowOf("c1")),
      ReceiptLine(RowOf("c2")), " ", F("          小計%16d%16d%11d%10d", 3, 5, 2175, 190), " ",
      "      後期高齢者7割", ReceiptLine(RowOf("c3")), " "};
  EXPECT_EQ(ToUtf8(Slice(kouki, 3, koukiBook.size())), ToUtf8(koukiBook));
  const size_t koukiList = IndexOf(kouki, "39131156  東京都後期高齢者");
  // i1's programme 81 under its ratio, as 身障.
  EXPECT_EQ(ToUtf8(Slice(kouki, koukiList, 5)),
            ToUtf8({"39131156  東京都後期高齢者", F(" 後期高齢者9割   %4d%16d%11d%10d", 3, 5, 2175, 190),
                    F(" %-8s%2d%10d%16d%11d%10d", "身障", 81, 1, 1, 194, 190),
                    F(" 後期高齢者7割   %4d%16d%11d%10d", 1, 1, 466, 0), " "}));
}

// Every form of the demo month, printed: the placed figures as worked out
// above.
TEST_F(DemoMonthBooks, FormsOfTheDemoMonth) {
  Settings.printerdisable = 0;
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  AnswerContinuous(modals);
  frame->SendMessage(WM_COMMAND, CM_KOKUHO_CLAIM);
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDYES);
  AnswerContinuous(modals);
  frame->SendMessage(WM_COMMAND, CM_KOKUHO_CLAIM);
  AnswerContinuous(modals);
  frame->SendMessage(WM_COMMAND, CM_KOKUHO_SUMMARY);
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  AnswerContinuous(modals);
  frame->SendMessage(WM_COMMAND, CM_KOUKI_CLAIM);

  std::vector<DrawnPage> forms;
  for (const DrawnPage& p : client->pages)
    if (!p.templatePath.empty()) forms.push_back(p);
  ASSERT_EQ(forms.size(), 3u + 4u + 1u + 1u);
  struct Expect {
    size_t page;
    char code;
    int n;
    const char* text;
  };
  const Expect fields[] = {
      // paper: the clinic's insurer with two categories and their total,
      // the prefecture's next insurer, then Osaka's on its own form
      {0, 'h', 0, "杉並区"}, {0, 'h', 1, "130153"}, {0, 'f', 0, "  1"}, {0, 't', 0, "   1"}, {0, 'p', 0, "   194"},
      {0, 'f', 2, "  2"}, {0, 't', 2, "   3"}, {0, 'p', 2, "   830"}, {0, 'f', 12, "  3"}, {0, 'p', 12, "  1024"},
      {0, 'w', 7, "○"}, {0, 'n', 0, "1/3"},
      {1, 'h', 1, "131151"}, {1, 'f', 2, "  1"}, {1, 'p', 2, "  1144"}, {1, 'p', 12, "  1144"}, {1, 'n', 0, "2/3"},
      {2, 'h', 0, "大阪市"}, {2, 'h', 1, "270017"}, {2, 'f', 2, "  1"}, {2, 'p', 2, "   236"}, {2, 'n', 0, "3/3"},
      // electronic: the own prefecture a group of two insurers, Osaka a
      // group of one, each with its totals beside it
      {3, 't', 0, "130153"}, {3, 'G', 0, "  1"}, {3, 'H', 0, "   194"}, {3, 'M', 0, "  2"}, {3, 'N', 0, "   830"},
      {3, 't', 1, "131151"}, {3, 'M', 1, "  1"}, {3, 'N', 1, "  1144"},
      {3, 'G', 7, "  1"}, {3, 'H', 7, "   194"}, {3, 'M', 7, "  3"}, {3, 'N', 7, "  1974"},
      {4, 'U', 0, "  2"}, {4, 'V', 0, "   830"}, {4, 'X', 0, "  1630"}, {4, 'U', 1, "<none>"}, {4, 'X', 7, "  1630"},
      {5, 't', 0, "270017"}, {5, 'N', 0, "   236"}, {5, 'N', 7, "   236"}, {6, 'U', 0, "<none>"},
      // the summary sheet
      {7, 'a', 0, " 2"}, {7, 'a', 1, " 1"}, {7, 'a', 2, " 3"}, {7, 'f', 0, "     4"}, {7, 'p', 0, "     2168"},
      {7, 'f', 2, "     5"}, {7, 'p', 2, "     2404"}, {7, 'k', 4, "  1"}, {7, 'k', 8, "  1"}, {7, 'g', 0, "大阪市  "},
      // 後期高齢者: i1's programme 81 under the 9割 ratio
      {8, 'h', 0, "東京都後期高齢者広域連合"}, {8, 'f', 0, "  3"}, {8, 't', 0, "   5"}, {8, 'p', 0, "  2175"},
      {8, 'l', 0, "   190"}, {8, 'f', 1, "  1"}, {8, 'p', 1, "   466"}, {8, 'q', 0, "81"}, {8, 'r', 0, "  1"},
      {8, 'u', 0, "  194"}, {8, 'v', 0, "  190"}, {8, 'n', 0, "1/1"}};
  for (const Expect& e : fields)
    EXPECT_EQ(U(forms[e.page].At(e.code, e.n)), U(e.text)) << e.page << " " << e.code << e.n;

  int pdfs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(prints.path())) pdfs += entry.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, 9);
  KeepPdfs(prints.path());
}

}  // namespace
