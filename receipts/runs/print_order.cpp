/*
 * Puts the receipts of a run into the sequence in which they are printed and claimed. RowOfReceipt
 * condenses a built receipt into a RunRow, and PrintOrder later passes the rows through up to
 * three payer blocks, which add row indices to one shared vector. The 社保 block is driven by the
 * line numbers of bunrui.f, so ReadClassification has to run first; the other two go by insurer,
 * burden class and payers. The claim kind functions decide which charts and blocks belong to a
 * claim.
 */
#include "receipts/runs/print_order.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/insurance_number.h"
#include "core/receipt_row.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_state.h"
#include "receipts/runs/run_text.h"

#include <set>

namespace {

// The 国保 bucket of a row, or -1 for a category no bucket takes.
int KokuhoBucket(const RunRow& row) {
  const int c = row.category;
  // The benefit matters only up to 48000000: category 3 with benefit 7 shares bucket 3 with
  // category 4, while other rows of category 3 go to bucket 2. Above that limit category 3 gets
  // bucket 5 and so comes before categories 1 and 2 in buckets 6 and 7.
  if (row.insurerNumber <= 48000000) {
    switch (c) {
      case 1: return 0;
      case 2: return 1;
      case 3: return row.benefit == 7 ? 3 : 2;
      case 4: return 3;
      case 5: return 4;
      case 6: return 10;
      case 7: return 11;
      default: return -1;
    }
  }
  switch (c) {
    case 1: return 6;
    case 2: return 7;
    case 3: return 5;
    case 4: return 8;
    case 5: return 9;
    default: return -1;
  }
}

ReceiptRow KindRow(const RunRow& r) {
  ReceiptRow row{};
  row.categoryDigit = static_cast<char>('0' + r.category);
  row.insurerNumber = static_cast<int32_t>(r.insurerNumber);
  (void)sjis::CopyBounded(row.firstPayerNumber, sizeof row.firstPayerNumber, r.firstPayer.substr(0, 8));
  (void)sjis::CopyBounded(row.secondPayerNumber, sizeof row.secondPayerNumber, r.secondPayer.substr(0, 8));
  return row;
}

}  // namespace

int ChartClaimKind(const char* insurerNumber, const char* firstRecipient) {
  const InsurerClass c = InsurerNumberClass(insurerNumber);
  if (c == kInsurerEmployee) return kClaimShaho;
  if (c == kInsurerLateElderly) return kClaimKouki;
  if (c < 0) return kClaimKokuho;
  if (c == kInsurerUnknown && firstRecipient && firstRecipient[0] && firstRecipient[0] != ' ') return kClaimShaho;
  return kClaimNone;
}

bool KindFitsClaim(int chartKind, int claimKind) {
  // Tested first so that a chart without a kind cannot match through the plain comparison below.
  if (chartKind == kClaimNone) return false;
  if (claimKind == kClaimKokuhoKouki) return chartKind == kClaimKokuho || chartKind == kClaimKouki;
  return chartKind == claimKind;
}

PrintBlocks BlocksOfClaim(int claimKind) {
  PrintBlocks blocks;
  switch (claimKind) {
    case kClaimShaho: blocks.kokuho = blocks.kouki = false; break;
    case kClaimKokuho: blocks.shaho = blocks.kouki = false; break;
    case kClaimKouki: blocks.shaho = blocks.kokuho = false; break;
    case kClaimKokuhoKouki: blocks.shaho = false; break;
    default: break;
  }
  return blocks;
}

bool ReadClassification(std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + "bunrui.f", text)) return false;
  size_t at = 0;
  // Blank lines are kept, because a line's index serves as its class number in ShahoBlock. A last
  // line without a newline is still taken, and a newline at the very end adds no extra line.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.back() == '\x1A') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return true;
}

RunRow RowOfReceipt(const ReceiptState& s, const std::string& path, char folder) {
  RunRow row;
  row.path = path;
  row.folder = folder;
  const ChartHeader header(s.Chart);
  row.homeCare = (s.Totals.PackageMark & 3) != 0;
  row.category = AgeBurdenClass(s.Chart.header, s.Claim.YearMonth, s.ElderlyRates);
  // A negative class becomes 0, which neither the 国保 nor the 後期高齢者 block takes.
  if (row.category < 0) row.category = 0;
  row.insurerNumber = LeadingNumber(header.InsurerNumber());
  row.benefit = static_cast<int>(LeadingNumber(header.Benefit()) % 10);
  const bool substitute = s.SubstitutePayer[0] != '\0';
  row.firstPayer = substitute ? TrimBlanks(s.SubstitutePayer) : TrimBlanks(header.FirstPayer());
  // A substitute payer pushes the header's first payer into second place, and the header's second
  // payer is then left out of the row.
  row.secondPayer = substitute ? TrimBlanks(header.FirstPayer()) : TrimBlanks(header.SecondPayer());
  return row;
}

namespace {

// What the blocks ask of every row, once per row rather than once per
// class, insurer and bucket.
struct RowClasses {
  explicit RowClasses(const std::vector<RunRow>& rows) {
    for (const RunRow& row : rows) {
      kindCodes.push_back(ReceiptKindCode(KindRow(row)));
      insurerClasses.push_back(InsurerNumberClass(std::to_string(row.insurerNumber).c_str()));
    }
  }
  std::vector<int> kindCodes;       // the receipt kind code
  std::vector<int> insurerClasses;  // the insurer's class
};

void ShahoBlock(const std::vector<RunRow>& rows, const RowClasses& classes,
                const std::vector<std::string>& classification, std::vector<size_t>& order) {
  for (int n = 2; n <= 71 && n < static_cast<int>(classification.size()); ++n) {
    const std::string& line = classification[static_cast<size_t>(n)];
    if (TrimBlanks(line).empty() || sjis::Contains(line, "小計") || n == 62) continue;
    const int cls = n == 69 ? -4 : n == 70 ? -2 : n == 71 ? -3 : n;
    // Within each class the home-care package receipts come first.
    for (bool homeCare : {true, false}) {
      for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].homeCare == homeCare && classes.kindCodes[i] == cls) order.push_back(i);
      }
    }
  }
}

void KokuhoBlock(const std::vector<RunRow>& rows, const RowClasses& classes, bool homeCare,
                 std::vector<size_t>& order) {
  // The sets sort the insurers and drop duplicates. Insurers 67138057 and 138057 both reduce to
  // 138057, whose first two digits, 13, are compared with Settings.ken; with 13 set there, 138057
  // comes after 148011 and 270012 although it is smaller.
  std::set<long> other, own;
  for (size_t i = 0; i < rows.size(); ++i) {
    const RunRow& row = rows[i];
    if (row.homeCare != homeCare || classes.insurerClasses[i] >= 0) continue;
    const long insurer = row.insurerNumber % 1000000;
    (insurer / 10000 == Settings.ken ? own : other).insert(insurer);
  }
  std::vector<long> insurers(other.begin(), other.end());
  insurers.insert(insurers.end(), own.begin(), own.end());
  for (long insurer : insurers) {
    for (int bucket = 0; bucket < 12; ++bucket) {
      for (bool withPayer : {true, false}) {
        for (size_t i = 0; i < rows.size(); ++i) {
          const RunRow& row = rows[i];
          if (row.homeCare != homeCare || row.insurerNumber % 1000000 != insurer) continue;
          if (classes.insurerClasses[i] >= 0) continue;
          // Bucket -1 equals none of 0 to 11, so such a row stays untaken.
          if (KokuhoBucket(row) != bucket) continue;
          // From category 6 up it is the second payer that decides whether the row goes with those
          // that have a payer.
          const std::string& payer = row.category < 6 ? row.firstPayer : row.secondPayer;
          if (payer.empty() == withPayer) continue;
          order.push_back(i);
        }
      }
    }
  }
}

void KoukiBlock(const std::vector<RunRow>& rows, const RowClasses& classes, bool homeCare,
                std::vector<size_t>& order) {
  std::set<long> insurers;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].homeCare == homeCare && classes.insurerClasses[i] == kInsurerLateElderly)
      insurers.insert(rows[i].insurerNumber);
  // Whole insurer numbers are compared here, not their last six digits as for 国保. A row of a
  // category other than 6 or 7 is left out.
  for (long insurer : insurers) {
    for (int category : {6, 7}) {
      for (bool withPayer : {true, false}) {
        for (size_t i = 0; i < rows.size(); ++i) {
          const RunRow& row = rows[i];
          if (row.homeCare != homeCare || row.insurerNumber != insurer || row.category != category) continue;
          const bool hasPayer = !row.firstPayer.empty() || !row.secondPayer.empty();
          if (hasPayer != withPayer) continue;
          order.push_back(i);
        }
      }
    }
  }
}

}  // namespace

std::vector<size_t> PrintOrder(std::vector<RunRow>& rows, const std::vector<std::string>& classification,
                               PrintBlocks blocks) {
  const RowClasses classes(rows);
  std::vector<size_t> order;
  if (blocks.shaho) ShahoBlock(rows, classes, classification, order);
  // Each pass covers the entire block, so an insurer with both sorts of receipts comes up twice,
  // first among the home-care ones and again among the rest.
  if (blocks.kokuho)
    for (bool homeCare : {true, false}) KokuhoBlock(rows, classes, homeCare, order);
  if (blocks.kouki)
    for (bool homeCare : {true, false}) KoukiBlock(rows, classes, homeCare, order);
  // The result holds indices, so rows must keep its order and length while the result is in use.
  for (size_t i : order) rows[i].taken = true;
  return order;
}
