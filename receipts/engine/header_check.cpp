// The header lines a receipt cannot be claimed without. The gaps are told in
// the build's problem text and the receipt is still built, so that the
// clerk sees the form with the gap; only the continuous run stops at them,
// with a box the clerk answers before the next chart.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/claim_mode.h"
#include "core/insurance_number.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <string>
#include <string_view>

int ReceiptEngine::CheckBuiltReceiptHeader(std::string& out) {
  const int checked = CheckReceiptHeader(out);
  if (checked < 0 && ElectronicClaimMode) {
    const ChartHeader header(state_.Chart);
    out += "  " + std::string(header.ChartName()) + " " + std::string(header.PatientName());
    host_.WriteMissingNote(out);
  }
  return checked;
}

int ReceiptEngine::CheckReceiptHeader(std::string& out) {
  ReceiptState& s = state_;
  const ChartHeader header(s.Chart);
  const size_t before = out.size();

  bool noDisease = true;
  for (const auto& record : s.Chart.diseases)
    if (record[0] != ' ' && record[0] != '\0') noDisease = false;
  if (noDisease && !page_->PrintChartsWithoutRecord) out += std::string(header.ChartName()) + " 病名欄が空白です。";

  // Only the first gap is named. A chart without insurance has no insurer,
  // card number or benefit to name, unless the receipt claims a public
  // payer in the insurer's place.
  const InsuranceCategoryCode category = InsuranceCategory(s.Chart.header);
  static const HeaderLine kNeeded[] = {HeaderLine::PatientName, HeaderLine::Sex,        HeaderLine::BirthDate,
                                       HeaderLine::InsurerNumber, HeaderLine::CardNumber, HeaderLine::Benefit};
  for (HeaderLine line : kNeeded) {
    if (!header.IsBlank(line)) continue;
    const bool personal = line == HeaderLine::PatientName || line == HeaderLine::Sex || line == HeaderLine::BirthDate;
    if (personal || category >= 0 || s.SubstitutePayer[0] != '\0') {
      const int n = static_cast<int>(line);
      out += " " + std::string(ChartHedLines[n], strnlen(ChartHedLines[n], kChartHedWidth)) + " が抜けています。";
    }
    break;
  }

  const std::string_view insurer = header.Trimmed(HeaderLine::InsurerNumber);
  size_t at = 0;
  if (insurer.size() > 4 && ReadDigits(insurer, at) < 10000) out += "保険者番号に誤りが有ります。";

  if (ElectronicClaimMode) {
    const std::string_view symbol = header.Trimmed(HeaderLine::CardSymbol);
    if (symbol.find(' ') != std::string_view::npos || sjis::Contains(symbol, "　"))
      out += "記号に誤りが有ります。";
  }

  if (page_->ContinuousFlag && out.size() > before) {
    const std::string text = "\n" + out;
    host_.Tell(text.c_str(), nullptr, MB_OK);
    return -1;
  }
  return 0;
}
