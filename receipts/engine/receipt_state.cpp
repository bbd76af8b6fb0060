/*
 * Gives a new receipt state its empty starting values, finds table rows for kind letters and
 * appends remark lines. The constructor clears the written-marks together with the data, because
 * later partial resets trust those marks. Both remark calls take the line at Count and refuse once
 * it reaches 100.
 */
#include "receipts/engine/receipt_state.h"

#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

int GroupDayKindIndex(char kind) {
  static const char kKinds[] = "pscvmqtohaix";
  // For a zero kind strchr would match the terminator and give 12, one past the last row.
  const char* at = kind ? std::strchr(kKinds, kind) : nullptr;
  return at ? static_cast<int>(at - kKinds) : -1;
}

bool Remarks::Add(const char* text, int column) {
  if (Count < 0 || Count >= kRemarkLineCount) return false;
  Touch(Count);
  char* line = Lines[Count];
  std::memset(line, ' ', kRemarkLineWidth - 1);
  line[kRemarkLineWidth - 1] = '\0';
  column = std::clamp(column, 0, kRemarkLineWidth - 1);
  // The text stops at the line's NUL, never splitting a double-byte character.
  std::string cut = sjis::Cut(text ? text : "", static_cast<size_t>(kRemarkLineWidth - 1 - column));
  std::memcpy(line + column, cut.data(), cut.size());
  // At column 70 one byte fits, so the NUL lands at index 71 at the latest.
  line[column + cut.size()] = '\0';
  ++Count;
  return true;
}

bool Remarks::AddEmpty() {
  if (Count < 0 || Count >= kRemarkLineCount) return false;
  ++Count;
  return true;
}

ReceiptState::ReceiptState() {
  std::memset(&Chart, 0, sizeof Chart);
  std::memset(MonthFlags, '0', sizeof MonthFlags);
  std::memset(LastVisitFlags, '0', sizeof LastVisitFlags);
  std::memset(PublicMarks, 0, sizeof PublicMarks);
  std::memset(SubstitutePayer, 0, sizeof SubstitutePayer);
  std::memset(SubstituteRecipient, 0, sizeof SubstituteRecipient);
  std::memset(ReceiptMonthText, 0, sizeof ReceiptMonthText);
  std::memset(ReceiptYearText, 0, sizeof ReceiptYearText);
  // Reset would follow row marks that are still indeterminate here.
  Days.ResetAll();
  PublicDays.ResetAll();
  std::memset(PublicMonthFlags, '0', sizeof PublicMonthFlags);
  std::memset(PublicLastVisitFlags, '0', sizeof PublicLastVisitFlags);
  Counters.Reset();
  Totals.Reset();
  Class.Reset();
  RemarkText.Reset();
  Sections.ResetAll();
  Labour.Reset();
}
