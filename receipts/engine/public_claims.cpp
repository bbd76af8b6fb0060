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
  // A payer whose law opens the public-expense part pays for that part; any
  // other pays for the whole month, whichever line it stands in.
  auto wholeMonth = [&header](HeaderLine line) {
    return line == HeaderLine::ThirdPayer || !IsPublicExpenseLaw(header.Text(line));
  };
  // Beside the insurer the burden goes with the last payer, who pays what
  // the others leave to the patient; a payer alone carries it itself.
  claims.push_back({HeaderLine::FirstPayer, HeaderLine::FirstRecipient, payers == 1 || payers == 2,
                    wholeMonth(HeaderLine::FirstPayer)});
  if (publicAlone && payers == 2 && digitFirst(HeaderLine::SecondPayer)) {
    // Two payers without an insurer: the second is a payer of the receipt
    // as much as the first, and the payers count it.
    claims.push_back({HeaderLine::SecondPayer, HeaderLine::SecondRecipient, false, wholeMonth(HeaderLine::SecondPayer)});
  }
  if (payers >= 3 && digitFirst(HeaderLine::SecondPayer))
    claims.push_back({HeaderLine::SecondPayer, HeaderLine::SecondRecipient, true, wholeMonth(HeaderLine::SecondPayer)});
  if (payers >= 4 && digitFirst(HeaderLine::ThirdPayer))
    claims.push_back({HeaderLine::ThirdPayer, HeaderLine::ThirdRecipient, true, wholeMonth(HeaderLine::ThirdPayer)});
  return claims;
}

size_t PartPayerPlace(const std::vector<PublicClaim>& claims) {
  for (size_t i = 0; i < claims.size(); ++i)
    if (!claims[i].wholeMonth) return i;
  return 0;
}

long ClaimedPoints(const ReceiptState& s, const PublicClaim& claim) {
  return claim.wholeMonth ? s.Totals.TotalPoints : s.Totals.PublicPartPoints;
}

int ClaimedDays(const ReceiptState& s, const PublicClaim& claim) {
  return claim.wholeMonth || !s.PublicPartSeparate ? s.Days.RealDays : s.PublicPartDays;
}
