// Our own check of an electronic claim file, run over every file the tests
// write: Shift-JIS throughout, every line ended by CR LF, no end-of-file
// byte (the layout puts none), IR first and GO last, the field count of
// each record kind, and digits only in the numeric fields (a decimal point
// only where the layout has quantities and prices).
#pragma once

#include <string>

enum class ClaimFileKind {
  kClaim,      // a file under its real name: records only
  kErrorCopy,  // a ".err" copy: note lines ("… はありません。") may stand between records
};

// "" when the file passes, else what is wrong and where (line numbers from 1).
std::string CheckClaimFile(const std::string& bytes, ClaimFileKind kind = ClaimFileKind::kClaim);
