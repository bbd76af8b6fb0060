/*
 * Installs three functions as handlers through two setters and returns true without testing any
 * result.
 */
#include "eclaim/eclaim_commands.h"

#include "eclaim/claim_run.h"
#include "eclaim/media_copy.h"
#include "receipts/windows/rp_window_cl.h"

bool RegisterEclaimCommands() {
  (void)SetElectronicClaimHandler(MakeElectronicClaim);
  SetElectronicFileCommands(WriteClaimMedia, RunClaimCheck);
  return true;
}
