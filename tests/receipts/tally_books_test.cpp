// The tally books without a window: over a plain page, with the lines, the
// page questions and the forms kept by the test, the 国保 tally and its
// claim form run from the month's files; a broken claim-form template is
// told, prints nothing and leaves the rows and the tally as they were.
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/tallies/tally_books.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The page goes before the books that are given it.
struct PlainPage {
  PageSheet page;
};

class PlainBooks : private PlainPage, public TallyBooks {
public:
  explicit PlainBooks(const std::string& folder) : TallyBooks(page, folder.c_str()) {}

  std::vector<std::string> lines, questions, forms;
  int previews = 0;

  void AddLine(const char* text) override { lines.push_back(text); }
  void FinishPages() override {}
  int AskPage(const char* text) override {
    questions.push_back(text);
    return IDOK;
  }
  TWindow* BoxOwner() override { return nullptr; }
  void PreviewPage() override { ++previews; }
  bool PrintPageSheet(const char*, bool) override {
    ADD_FAILURE() << "the forms print on the books' own printer";
    return false;
  }
  void FormLoaded(const std::string& path) override { forms.push_back(path); }
};

TallyRow Row(const char* chart, long insurer, const char* insurerName, int days, int points) {
  TallyRow r;
  EXPECT_TRUE(sjis::CopyBounded(r.chartNumber, sizeof r.chartNumber, chart));
  EXPECT_TRUE(sjis::CopyBounded(r.patientName, sizeof r.patientName, std::string("患者") + chart));
  r.categoryDigit = 3;
  EXPECT_TRUE(sjis::CopyBounded(r.insurerName, sizeof r.insurerName, insurerName));
  r.insurerNumber = static_cast<int>(insurer);
  r.treatmentYearMonth = 2612;
  r.realDays = days;
  r.points = points;
  return r;
}

class TallyBooksTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(MOK_DEMO, clinic.path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetWorkFolder(0, clinic.folder()));
    Settings.ken = 13;
    Settings.kokuho = 1;
    ElectronicClaimsEnabled = 0;
    PrintDialogWanted = 0;
    Write("bunrui.f", "杉並区\r\n130153\r\n*\r\n");
    std::string tally;
    for (const TallyRow& r : {Row("n1", 130153, "杉並区", 2, 500), Row("n2", 130153, "杉並区", 3, 700),
                              Row("o1", 270017, "大阪市", 1, 250)})
      tally += FormatTallyLine(r) + "\r\n";
    Write("zsyukei", tally);
    books.Claim = {2026, 12, 202612};
    books.FormPrinter = &recorder;
    books.ReadClassification();
    ASSERT_EQ(books.ReadTally(), 0);
    ASSERT_EQ(books.ReceiptRows.size(), 3u);
  }

  std::string In(const std::string& name) const { return clinic.folder() + name; }
  void Write(const std::string& name, const std::string& bytes) { ASSERT_TRUE(files::ReplaceFile(In(name), bytes)); }

  ScopedSettings settings;
  ScopedProgramState state;
  TempFolder clinic;
  ScopedModals modals;
  clock_source::ScopedPin today{2027, 1, 8};
  RecordingReceiptPrinter recorder;
  PlainBooks books{clinic.folder()};
};

TEST_F(TallyBooksTest, KokuhoTallyAndClaimFormWithoutAWindow) {
  books.KokuhoClaim();
  EXPECT_EQ(books.KokuhoTallied, 1) << "the claim ran the tally it needs first";
  ASSERT_FALSE(books.lines.empty());
  EXPECT_EQ(books.lines[0], "                              2026 年 12 月分　国保");
  // A sheet per insurer, each shown, asked and printed on its template
  // (Osaka's on the other prefectures' form); the form is dropped after the
  // last.
  ASSERT_EQ(recorder.Jobs().size(), 2u);
  EXPECT_EQ(recorder.Jobs()[0].title, "国保請求書");
  EXPECT_EQ(books.previews, 2);
  EXPECT_EQ(books.questions.size(), 2u);
  EXPECT_EQ(books.forms, (std::vector<std::string>{In("kseik.tmp"), In("kseikgai.tmp"), ""}));
  EXPECT_EQ(books.TallyPage().ItemCount, 0);
}

TEST_F(TallyBooksTest, BrokenClaimFormTemplateIsToldAndPrintsNothing) {
  books.TallyKokuho();
  ASSERT_EQ(books.KokuhoTallied, 1);
  // "*12" is refused by the template reader itself.
  Write("kseik.tmp", "\"M\"\r\n!\r\n#\r\n$\r\n%\r\n&\r\n*12 0 800 100 0 0 0\r\n");
  modals.ExpectBox("kseik.tmp");
  books.KokuhoClaim();
  EXPECT_TRUE(recorder.Jobs().empty());
  EXPECT_EQ(books.previews, 0);
  EXPECT_TRUE(books.forms.empty());
  EXPECT_EQ(books.ReceiptRows.size(), 3u);
  EXPECT_EQ(books.KokuhoTallied, 1) << "the rows and their tally stay for the next command";
}

}  // namespace
