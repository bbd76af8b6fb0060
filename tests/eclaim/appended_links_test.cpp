// The lists the program appends to, on their way to the claim (the day's
// prescription slips, the tallies, the claim run's error list), and a link
// put in their place.
#include "receipts/engine/tally_line.h"
#include "record/prescription_slip.h"
#include "tests/common/file_modes.h"
#include "tests/common/temp_folder.h"
#include "tests/eclaim/claim_test_support.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// A link put in place of a list the program appends to (the day's
// prescription slips, the tallies, the claim run's error list), leading to a
// file outside the clinic's folders or to nowhere: nothing is written
// through it. The clerk is told which file is a link, then what could not
// be written, as for a list that cannot be opened.
TEST_F(ClaimTest, AppendedListsAreNeverWrittenThroughALink) {
  const std::string tellsOf = " はリンクです。リンクの先は読みも書きもしません。リンクを元のファイルに置き換えて下さい。";
  const struct {
    const char* name;
    std::function<bool()> append;
    std::vector<std::string> then;  // the boxes after the link's
  } cases[] = {
      {"Syoho1215.txt", [] { return AppendPrescriptionFile("slip\r\n&\r\n", TodayInfo{2026, 12, 15}); }, {}},
      {"zsyukei", [this] { return AppendTallyText(host_, "tally\r\n", TallyFile::kOrdinary); },
       {"zsyukei file が開けません。"}},
      {"zsyukei.zai", [this] { return AppendTallyText(host_, "tally\r\n", TallyFile::kHomeCare); },
       {"zsyukei file が開けません。"}},
      {"jikierr",
       [this] {
         ClaimWindow window(host_, claim_);
         ClaimWriter writer(window.engine);
         writer.ListPatientFault("fault");
         return writer.FinishClaimFile(1) == 0;
       },
       {dir_.path() + "/jikierr が書き込めません。", "合計書レコード書き込めませんでした。"}},
  };
  for (const auto& c : cases) {
    for (bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dangling ? " leading nowhere" : " leading to a private file"));
      TempFolder outside;
      const std::string secret = outside.path() + "/secret", nowhere = outside.path() + "/nowhere";
      ASSERT_TRUE(WriteExactFile(secret, "private\r\n\x1a"));
      ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
      const std::string link = dir_.path() + "/" + c.name;
      std::filesystem::remove(link);
      ASSERT_EQ(::symlink((dangling ? nowhere : secret).c_str(), link.c_str()), 0);
      {
        ScopedModals modals;
        modals.ExpectBox(link + tellsOf);
        for (const std::string& box : c.then) modals.ExpectBox(box);
        EXPECT_FALSE(c.append());
      }
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      EXPECT_EQ(FileText(secret), "private\r\n\x1a");
      EXPECT_EQ(ModeOf(secret).mode, 0600u);
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
      std::filesystem::remove(link);
    }
  }
}

}  // namespace
