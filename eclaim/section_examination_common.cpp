/*
 * Looks up fees and table items for the examination claim and reads numbers from columns of their
 * records. A failed lookup is noted as missing through the claim writer and returns a default
 * result, which callers must test before use. The remaining functions read the receipt state:
 * whether a section has entries, and the month's stretch of the record text.
 */
#include "eclaim/section_examination_common.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/item_record.h"
#include "core/text_convert.h"
#include "eclaim/claim_writer.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_state.h"
#include "record/drug_points.h"
#include "record/visit_record_stream.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

ExamFee LookUpExamFee(ClaimWriter& w, const char* feeCode) {
  ScopedElectronicClaimMode claimMode;
  const int before = LastClaimCode;
  // Cleared first, so a code left by an earlier lookup cannot pass for this fee's.
  LastClaimCode = 0;
  const int points = ConstPoints(feeCode, w.State().ElderlyRates);
  const long code = LastClaimCode;
  if (points < 0) LastClaimCode = before;
  // A line under claim code 0 would be refused by every payer: a fee
  // without its code counts as missing.
  if (points < 0 || code == 0) {
    w.WriteMissingNote(feeCode);
    return ExamFee{};
  }
  return ExamFee{points, code, true};
}

ExamItem FindExamItem(ClaimWriter& w, char kind, const std::string& name) {
  const ItemTable& table = TableOfKind(kind);
  const int index = FindTableItem(name.c_str(), table, w.State().ElderlyRates, 1);
  // Index 0 counts as not found, just like a negative one.
  if (index <= 0) {
    w.WriteMissingNote(name);
    return ExamItem{};
  }
  return ExamItem{index, table.Record(index), std::atol(table.ClaimCode(index))};
}

namespace {

std::string_view ColumnText(const char* record, int column) {
  if (column < 0) return {};
  const std::string_view text = ItemRecord::OfTable(record).Tail(static_cast<size_t>(column));
  const size_t at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

}  // namespace

long RecordNumberAt(const char* record, int column) {
  return column < 0 ? 0 : ItemRecord::OfTable(record).Number(static_cast<size_t>(column));
}

long RecordHundredthsAt(const char* record, int column) {
  const int64_t value = DecimalTenThousandths(ColumnText(record, column));
  // The division cuts off and does not round: 12399 ten-thousandths give 123 hundredths. A
  // negative value becomes 0.
  return value < 0 ? 0 : static_cast<long>(value / 100);
}

bool AnyEntryDone(const SectionList& list) {
  for (int k = 0; k <= kLastGroupEntry; ++k)
    if (list[k].Times != 0) return true;
  return false;
}

std::string MonthStream(ClaimWriter& w) {
  const char* text = w.State().Chart.recordText;
  int at = text[0] == visit_stream::kEndMarker ? 1 : 0;
  const int start = at;
  // An end marker closes the month only when "?" follows directly; any other stays in the returned
  // text.
  while (at < kRecordTextSize && text[at] != kEofByte && text[at] != '\0' &&
         !(text[at] == visit_stream::kEndMarker && at + 1 < kRecordTextSize && text[at + 1] == '?'))
    ++at;
  return std::string(text + start, static_cast<size_t>(at - start));
}

