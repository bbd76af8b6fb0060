#include "eclaim/section_fee.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "eclaim/claim_writer.h"
#include "eclaim/detail_line.h"
#include "receipts/receipt_engine.h"

#include <cstring>

SectionFee LookUpSectionFee(ClaimWriter& w, const char* feeCode) {
  ScopedElectronicClaimMode claimMode;
  const int points = ConstPoints(feeCode, w.State().ElderlyRates);
  if (points < 0) {
    w.WriteMissingNote(feeCode);
    return SectionFee{};
  }
  return SectionFee{points, LastClaimCode, true};
}

void CopyDayCounts(DetailLine& line, const int* days) {
  if (days) std::memcpy(line.dayCounts, days, sizeof line.dayCounts);
}
