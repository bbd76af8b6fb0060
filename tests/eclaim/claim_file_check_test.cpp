// The check that every claim-file test runs must itself catch each kind of
// damage it is there for.
#include "tests/eclaim/claim_file_check.h"

#include <gtest/gtest.h>

namespace {

// These three lines pass together, so a row below that alters one of them fails through its own
// damage. The hyphens in the last field are allowed because field 10 of IR is not numeric.
const std::string kIr = "IR,2,13,1,1312345,,クリニック,202701,00,03-3123-4567\r\n";
const std::string kSy = "SY,8833421,20190410,1,,,01,\r\n";
const std::string kGo = "GO,1,0,99\r\n";

TEST(ClaimFileCheck, CatchesEachKindOfDamage) {
  EXPECT_EQ(CheckClaimFile(kIr + kSy + kGo), "");
  const struct {
    std::string bytes;
    const char* why;
  } bad[] = {
      {"", "empty"},
      {kIr + kSy + "GO,1,0,99\n", "LF alone"},
      {kIr + kSy + "GO,1,0,99", "no line end at the end"},
      {kIr + kSy + kGo + "\x1A", "an end-of-file byte the layout does not put"},
      {kIr + "SY,8833421,20190410,1,,,01\r\n" + kGo, "a field short"},
      {kIr + "SY,8833421,20190410,1,,,01,,\r\n" + kGo, "a field too many"},
      {"IR,2, 3,1,1312345,,x,202701,00,tel\r\n" + kSy + kGo, "a blank in a numeric field"},
      {"IR,2,13,1,1312345678,,x,202701,00,tel\r\n" + kSy + kGo, "an institution code of 10 digits"},
      {kIr + "HO,  130153,,,1,2,,,,,,,,,\r\n" + kGo, "a padded insurer number"},
      {kIr + kSy + "\x82\r\n" + kGo, "half a double-byte character"},
      {kSy + kIr + kGo, "IR not first"},
      {kIr + kSy, "no GO"},
      {kIr + kGo + kSy, "a record after GO"},
      {kIr + "ガーゼ はありません。\r\n" + kGo, "a note is no record of a claim file"},
      {kIr + "IY,21,1,620000001,1.5.1,3,1" + std::string(37, ',') + "\r\n" + kGo, "no decimal quantity"},
  };
  // Only a non-empty answer is asked for, not which message, so a row must be correct apart from
  // its one fault. The 37 commas, for example, fill the IY line up to 44 fields, leaving 1.5.1 as
  // the reason.
  for (const auto& b : bad) EXPECT_NE(CheckClaimFile(b.bytes), "") << b.why;
  // The same bytes are refused in the loop under the default kind, so the kind alone decides here.
  EXPECT_EQ(CheckClaimFile(kIr + "ガーゼ はありません。\r\n" + kGo, ClaimFileKind::kErrorCopy), "")
      << "a note stands in an error copy";
}

}  // namespace
