// The clinic's institution code: a claim is begun only on seven digits, and
// a setting of any other form stops the command with a box naming the
// setting before any file is written.
#include "core/settings.h"
#include "eclaim/claim_run.h"
#include "eclaim/institution_code.h"
#include "platform/modal.h"
#include "tests/eclaim/claim_test_support.h"

namespace {

TEST(InstitutionCode, SevenDigitsAndNothingElse) {
  const struct {
    const char* code;
    bool fits;
  } cases[] = {{"1312345", true},  {"0000000", true},   {"1312345678", false}, {"131234", false},
               {"131234a", false}, {" 131234", false},  {"1312345 ", false},   {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsInstitutionCode(c.code), c.fits) << "\"" << c.code << "\"";
}

class InstitutionCodeClaim : public ClaimTest {};

// The ten digits the demo once had (prefecture, table, clinic): told, no
// payer kind asked, no claim file written or emptied.
TEST_F(InstitutionCodeClaim, ACodeOfTenDigitsStopsTheClaimBeforeAnyFile) {
  std::snprintf(Settings.code, sizeof Settings.code, "%s", "1312345678");
  ASSERT_TRUE(files::ReplaceFile(dir_.folder() + "jcsvs.uke", "earlier"));
  {
    ScopedModals modals;
    modals.ExpectBox("医療機関コード（MOK.INI の code）が７桁の数字ではありません。\ncode=1312345678\n"
                     "設定を直してから電算レセを作って下さい。");
    ClaimWindow window(host_, claim_);
    MakeElectronicClaim(nullptr, window.engine, window.printing);
    ASSERT_EQ(modals.Boxes().size(), 1u) << modals.BoxTexts();
    // The program's caption, as every other box of the claim run has.
    EXPECT_EQ(modals.Box(0).caption, ApplicationBoxCaption());
  }
  EXPECT_EQ(Read("jcsvs.uke"), "earlier");
  for (const char* name : {"jcsv", "jcsvk.uke", "jcsvkou.uke", "jcsvkk.uke", "jcsvr.uke", "jikierr"})
    EXPECT_FALSE(Exists(name)) << name;
}

}  // namespace
