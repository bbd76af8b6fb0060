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
  // The payer pays a part of every line of the month (the 2nd payer beside
  // a 1st whose programme is only a part of it): it is claimed for the
  // receipt's points and days, not for the public-expense part's.
  bool wholeMonth = false;
};

// Empty for a receipt that no public payer pays a part of.
std::vector<PublicClaim> PublicClaimsOf(const ReceiptState& s);

// What a built receipt claims from one of its public payers: the points of
// the lines whose burden class names it, and its days. A payer of the whole
// month is claimed for the receipt's points and days; the 1st payer for the
// public-expense part (the whole month when the month has no separate
// part). Read after the build: the part's figures are set at its end.
long ClaimedPoints(const ReceiptState& s, const PublicClaim& claim);
int ClaimedDays(const ReceiptState& s, const PublicClaim& claim);
