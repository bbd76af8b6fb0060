#include "receipts/engine/public_claims.h"

#include "receipts/engine/receipt_state.h"

#include <string_view>

std::vector<PublicClaim> PublicClaimsOf(const ReceiptState& s) {
  std::vector<PublicClaim> claims;
  const int payers = s.Class.PayerCount;
  const bool publicAlone = s.Class.PayerKind == 2;
  if (!publicAlone && payers < 2) return claims;
  const ChartHeader header(s.Chart);
  auto digitFirst = [&header](HeaderLine line) {
    const std::string_view t = header.Text(line);
    return !t.empty() && t[0] >= '0' && t[0] <= '9';
  };
  // Beside the insurer the burden goes with the last payer, who pays what
  // the others leave to the patient; a payer alone carries it itself.
  claims.push_back({HeaderLine::FirstPayer, HeaderLine::FirstRecipient, payers == 1 || payers == 2});
  // The 2nd payer pays for the lines of the 1st payer's part and for those
  // after it (classes 7 and 6 without an insurer, 4 and 3 beside one), so
  // for the whole month.
  if (publicAlone && payers == 2 && digitFirst(HeaderLine::SecondPayer)) {
    // Two payers without an insurer: the second is a payer of the receipt
    // as much as the first, and the payers count it.
    claims.push_back({HeaderLine::SecondPayer, HeaderLine::SecondRecipient, false, true});
  }
  if (payers >= 3 && digitFirst(HeaderLine::SecondPayer))
    claims.push_back({HeaderLine::SecondPayer, HeaderLine::SecondRecipient, true, payers == 3});
  if (payers >= 4 && digitFirst(HeaderLine::ThirdPayer))
    claims.push_back({HeaderLine::ThirdPayer, HeaderLine::ThirdRecipient, true});
  return claims;
}

long ClaimedPoints(const ReceiptState& s, const PublicClaim& claim) {
  return claim.wholeMonth ? s.Totals.TotalPoints : s.Totals.PublicPartPoints;
}

int ClaimedDays(const ReceiptState& s, const PublicClaim& claim) {
  return claim.wholeMonth || !s.PublicPartSeparate ? s.Days.RealDays : s.PublicPartDays;
}
