/*
 * Looks up fees of const.cst and appends them as detail lines. The look-up result passes unchanged
 * to the append step, which writes only for a found fee with a count above 0 and leaves the
 * patient's sum to its caller.
 */
#include "eclaim/section_fee.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "eclaim/claim_writer.h"
#include "eclaim/detail_line.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"

#include <cstdio>
#include <cstring>
#include <string>

SectionFee LookUpSectionFee(ClaimWriter& w, const char* feeCode) {
  ScopedElectronicClaimMode claimMode;
  const int points = ConstPoints(feeCode, w.State().ElderlyRates);
  // Only a negative result means missing; a fee of 0 points still counts as found.
  if (points < 0) {
    w.WriteMissingNote(feeCode);
    return SectionFee{};
  }
  // LastClaimCode belongs to the latest look-up, so it is read before another one can replace it.
  return SectionFee{points, LastClaimCode, true};
}

bool AppendFee(ClaimWriter& w, int section, const SectionFee& fee, long points, int count, int mode, const int* days) {
  return AppendFee(w, section, fee, points, count, mode, w.RowDays(days));
}

bool AppendFee(ClaimWriter& w, int section, const SectionFee& fee, long points, int count, int mode,
               const LineDays& days) {
  if (!fee.found || count <= 0) return false;
  w.AppendDetail(DetailLineOf(section, fee.code, 0, points, count, mode, days));
  return true;
}

void TellPointSplitMismatch(ClaimWriter& w, long recorded, long materials, long drugs) {
  const ChartHeader header(w.State().Chart);
  char text[512];
  std::snprintf(text, sizeof text,
                "特定器材、薬剤の合計点異常\njcsvをエディターで修正して下さい\nカルテ番号=%s,記録時の合計点=%ld,"
                "磁気レセ器材点数=%ld,薬剤点数=%ld",
                std::string(header.ChartName()).c_str(), recorded, materials, drugs);
  (void)w.Engine().Host().Tell(text, nullptr, MB_OK);
}
