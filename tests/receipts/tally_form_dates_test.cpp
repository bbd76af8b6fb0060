// The dates on the payers' claim forms of one month: the 社保 claim form,
// the welfare claim, the 国保 claim and the 後期高齢者 claim of the demo
// month, printed on the recording printer, read as one convention, the year
// of the date in its era beside the form's era label.
#include "platform/clock.h"
#include "receipts/runs/receipt_print.h"
#include "resources/tally_window_ids.h"
#include "tests/receipts/tally_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tally_window;

namespace {

std::string Trimmed(std::string text) {
  const std::string wideBlank = "　";
  for (size_t at; (at = text.find(wideBlank)) != std::string::npos;) text.replace(at, wideBlank.size(), " ");
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The printed line of a sheet that holds the first text starting with label:
// every text drawn at its height, left to right, blanks trimmed, one blank
// apart.
std::string LineOf(const RecordedTexts& texts, const std::string& label) {
  const std::string& want = label;
  int y = 0;
  bool found = false;
  for (const DrawnItem& item : texts)
    if (!found && item.text.compare(0, want.size(), want) == 0) y = item.y, found = true;
  if (!found) return "<no " + label + ">";
  std::vector<DrawnItem> line;
  for (const DrawnItem& item : texts)
    if (item.y == y && !Trimmed(item.text).empty()) line.push_back(item);
  std::stable_sort(line.begin(), line.end(), [](const DrawnItem& a, const DrawnItem& b) { return a.x < b.x; });
  std::string text;
  for (const DrawnItem& item : line) text += (text.empty() ? "" : " ") + Trimmed(item.text);
  return text;
}

class FormDates : public DemoClinicTally<SkWindowCl> {
protected:
  void SetUp() override {
    DemoClinicTally::SetUp();
    if (HasFatalFailure()) return;
    WriteBytes(In("zsyukei"), DemoMonthTally());
    ASSERT_TRUE(MakeWindow());
    AnswerDecember(modals);
    client->AskClaimMonth();
    client->FormPrinter = &recorder;
  }

  // A claim command with every page printed without a question.
  void Print(int command) {
    AnswerContinuous(modals);
    frame->SendMessage(WM_COMMAND, command);
  }

  clock_source::ScopedPin today{2027, 1, 6};
  RecordingReceiptPrinter recorder;
};

// Claimed on 6 January 2027 for December 2026: 令和 9 and 令和 8 on every
// sheet, never the year less 1988 (39) of the older forms.
TEST_F(FormDates, ThePayersFormsOfOneMonthPrintOneConvention) {
  Print(CM_SHAHO_CLAIM);
  Print(CM_WELFARE_CLAIM);
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  Print(CM_KOKUHO_CLAIM);
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  Print(CM_KOUKI_CLAIM);

  // The two dated lines of each sheet, whole: the claim date's and the
  // claim month's (one line on the 社保 form).
  struct Sheet {
    const char* title;
    const char* dateLine;
    const char* monthLine;
  };
  const char* kShaho = "令和 8 年 12 月分 請求日 令和 9 年 1 月 6 日";
  const char* kDate = "請求日 令和 9 年 1 月 6 日";
  const char* kMonth = "令和 8 年 12 月分";
  // The demo month: two 社保 sheets, b4's welfare claim, three 国保
  // insurers, one 後期高齢者 insurer.
  const std::vector<Sheet> sheets = {
      {"社保請求書", kShaho, kShaho},
      {"社保請求書", kShaho, kShaho},
      {"福祉医療費請求書", "負担者番号 13001 請求日 令和 9 年 1 月 6 日", "杉並区 殿 令和 8 年 12 月診療分"},
      {"国保請求書", kDate, kMonth},
      {"国保請求書", kDate, kMonth},
      {"国保請求書", kDate, kMonth},
      {"後期高齢者請求書", kDate, kMonth},
  };
  const std::vector<RecordingReceiptPrinter::Job>& jobs = recorder.Jobs();
  ASSERT_EQ(jobs.size(), sheets.size());
  for (size_t i = 0; i < sheets.size(); ++i) {
    EXPECT_EQ(U(jobs[i].title), U(sheets[i].title)) << i;
    EXPECT_EQ(U(LineOf(jobs[i].texts, "請求日")), U(sheets[i].dateLine)) << i;
    EXPECT_EQ(U(LineOf(jobs[i].texts, "令和")), U(sheets[i].monthLine)) << i;
  }
}

}  // namespace
