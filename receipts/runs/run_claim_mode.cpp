// The monthly run as an electronic claim run: only the folders of the
// claim's payer kind, and a closing message that names the kind.
#include "receipts/runs/monthly_run.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/collect_chart.h"

bool MonthlyRun::IsClaimRun() const { return ElectronicClaimMode && ClaimKind != kClaimNone; }

bool MonthlyRun::FolderFitsClaim(const std::vector<ListedChart>& list) {
  for (const ListedChart& listed : list) {
    if (!listed.read || !ReadRunChart(engine_, listed.path, listed.bytes, listed.stamp, true, /*fresh=*/true))
      continue;
    const ChartHeader header(engine_.State().Chart);
    const int kind = ChartClaimKind(std::string(header.Trimmed(HeaderLine::InsurerNumber)).c_str(),
                                    std::string(header.Trimmed(HeaderLine::FirstRecipient)).c_str());
    return KindFitsClaim(kind, ClaimKind);
  }
  return false;
}
