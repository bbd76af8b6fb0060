// What a labour-accident or automobile-liability receipt needs beyond the
// chart: the answers of the questions asked while it is built (how the
// treatment began and ended, its course, the claim count, the automobile
// fees), the period worked out from them and the texts its fields write for
// one another. The answers stay until the next such receipt is built; the
// labour-accident claim writer reads them after the build.
#pragma once

#include <cstring>
#include <type_traits>

constexpr int kRosaiProgressLines = 2;
constexpr int kRosaiProgressWidth = 72;
constexpr int kRosaiProgressLineBytes = 50;  // a line of the form holds 25 full-width characters
constexpr int kRosaiProgressInputBytes = 100;  // 99 bytes typed and the NUL
constexpr int kRosaiFeeEntryCount = 4;
constexpr int kRosaiFeeTextWidth = 72;
constexpr int kJibaiWordWidth = 72;
constexpr int kJibaiOtherNameWidth = 40;

// One row of the labour-accident fees outside the points: its text, its
// amount in yen and the row of the item table of kind "e" it came from
// (0 when it came from none).
struct RosaiFeeEntry {
  char Text[kRosaiFeeTextWidth];
  int Amount;
  int TableRow;
};

// The visit-kind codes of the first question and the outcome codes of the
// second, as the forms print them.
enum RosaiStart : int { kRosaiFirstVisit = 1, kRosaiTransferStart = 3, kRosaiContinuing = 5, kRosaiRelapse = 7 };
enum RosaiOutcome : int { kRosaiCured = 1, kRosaiOngoing = 3, kRosaiTransferred = 5, kRosaiStopped = 7, kRosaiDied = 9 };

struct LabourInputs {
  int RosaiGroupNumber;  // set by the labour-accident claim run; 0 in a receipt run
  int RosaiClaimCount;
  int RosaiStartCode;
  int RosaiOutcomeCode;
  char RosaiProgressText[kRosaiProgressLines][kRosaiProgressWidth];
  int RosaiPeriodStart[3];  // year, month, day
  int RosaiPeriodEnd[3];
  unsigned char RosaiSpecialCount;  // days without a first visit below the outpatient-management points
  RosaiFeeEntry RosaiFeeEntries[kRosaiFeeEntryCount];
  int JibaiCertificateYen;
  char JibaiCertificateText[kJibaiWordWidth];
  int JibaiStatementYen;
  char JibaiStatementText[kJibaiWordWidth];
  int JibaiOtherYen[2];
  char JibaiOtherName[2][kJibaiOtherNameWidth];
  // The texts one field writes and another places: the visit-kind and
  // outcome codes ('N', read by 'M') and the claim months ('n', read by
  // 'y' 0).
  char CodeText[5];
  char ClaimsText[5];
  void Reset() { std::memset(this, 0, sizeof *this); }
};

static_assert(std::is_trivially_copyable_v<LabourInputs>, "reset with memset");
