/*
 * Clears a dialog's result lines and the state of a visit, and converts group codes such as "p12"
 * to kind and ordinal and back.
 */
#include "record/visit_entry_state.h"

#include "record/record_lines.h"

#include <cstdio>
#include <cstring>

// Leaves no NUL in the lines, so readers must stop at the line width.
void EntryResultLines::Blank() { std::memset(lines, ' ', sizeof lines); }

int EntryResultLines::CountUsed() const {
  return CountUsedLines(&lines[0][0], kEntryResultLineCount, kEntryResultLineWidth);
}

// Zeroed dispensing counters let AppendDrugItem charge those fees again; CurrentDays and AgeClass
// are not touched here.
void VisitEntryState::ResetForNewVisit() {
  PublicExpenseMode = kNoPublicExpense;
  CurrentKind = 0;
  TelephoneRevisits = 0;
  PriceOnlyMode = 0;
  FirstVisit = 0;
  SlipIssued = 0;
  ManagementExcluded = 0;
  NoConsultationItems = 0;
  NoFeeLines = 0;
  DrugInfoLines = 0;
  SpecificDiseaseCount = 0;
  OtherVisitThisMonth = 0;
  ChronicDiseaseAged = 0;
  OralDispensing = 0;
  ExternalDispensing = 0;
  InjectionDispensing = 0;
  BloodCollectionCount = 0;
  OralDrugKinds = 0;
  LongTermCount = 0;
  ExternalOverLimit = 0;
  TypeSItemCount = 0;
  NarcoticCount = 0;
  BiologicCount = 0;
  VisitLetter = 0;
  NursingHome = 0;
  FeeInNonPublicPart = 0;
  ReusedGroup[0] = '\0';
}

// "yp3" gives priced, p, 3, but "y12" is kind y, ordinal 12. Text after the digits is ignored.
bool ParseDoCode(const char* text, DoCodeParts& parts) {
  parts = DoCodeParts();
  if (!text) return false;
  size_t at = 0;
  if (text[0] == 'y' && text[1] >= 'a' && text[1] <= 'z') {
    parts.priced = true;
    at = 1;
  }
  char kind = text[at];
  if (!((kind >= 'a' && kind <= 'z') || (kind >= 'A' && kind <= 'Z'))) return false;
  ++at;
  int value = 0;
  int digits = 0;
  // No month has more than 150 groups of a kind.
  for (; text[at] >= '0' && text[at] <= '9' && digits < 4; ++at, ++digits) value = value * 10 + (text[at] - '0');
  // A fifth digit refuses the code: "p12345" fails rather than being read as 1234.
  if (digits == 0 || value == 0 || (text[at] >= '0' && text[at] <= '9')) return false;
  parts.kind = kind;
  parts.ordinal = value;
  return true;
}

bool FormatDoCode(const DoCodeParts& parts, char* out, size_t size) {
  // snprintf returns the length needed, so a cut code gives false: "yp12" needs size 5.
  int n = std::snprintf(out, size, parts.priced ? "y%c%d" : "%c%d", parts.kind, parts.ordinal);
  return n > 0 && static_cast<size_t>(n) < size;
}
