#include "eclaim/eclaim_commands.h"

#include "eclaim/claim_run.h"
#include "receipts/rp_window_cl.h"

bool RegisterEclaimCommands() {
  (void)SetElectronicClaimHandler(MakeElectronicClaim);
  return true;
}
