// The public-expense payers a built receipt claims from: one claim record
// (KO) each, in the order the claim file writes them. The claim writer
// writes them from this list and the receipt's page prints its public rows
// from it, so the page and the claim name the same payers, and the
// patient's burden stands on the row of the payer whose record carries it.
#pragma once

#include "core/chart_header.h"

#include <vector>

struct ReceiptState;

struct PublicClaim {
  HeaderLine payer;
  HeaderLine recipient;
  bool carriesBurden;  // the record's amount field holds the patient's burden
};

// Empty for a receipt that no public payer pays a part of.
std::vector<PublicClaim> PublicClaimsOf(const ReceiptState& s);
