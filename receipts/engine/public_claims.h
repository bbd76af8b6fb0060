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
  // The payer pays for the whole month, not only for the public-expense
  // part that a programme's law opens ("#K"): it is claimed for the
  // receipt's points and days, not for the part's. A month without a
  // separate part is the part throughout, and either way gives the same.
  bool wholeMonth = false;
};

// Empty for a receipt that no public payer pays a part of.
std::vector<PublicClaim> PublicClaimsOf(const ReceiptState& s);

// The place among the receipt's public claims (0 the 1st, 1 the 2nd, ...)
// of the payer of the public-expense part, whose row the part's own figures
// fill on the page; 0 when no payer is one of the part (the part then
// stands in the 1st payer's row, as a month public throughout).
size_t PartPayerPlace(const std::vector<PublicClaim>& claims);

// What a built receipt claims from one of its public payers: the points of
// the lines whose burden class names it, and its days. A payer of the whole
// month is claimed for the receipt's points and days; a payer of the
// public-expense part for the part's (the whole month when the month has no
// separate part). Read after the build: the part's figures are set at its end.
long ClaimedPoints(const ReceiptState& s, const PublicClaim& claim);
int ClaimedDays(const ReceiptState& s, const PublicClaim& claim);
