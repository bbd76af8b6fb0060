// What the examination and imaging sections share: fee codes and table items
// with their claim codes, the month's record text.
#pragma once

#include "core/reference_tables.h"
#include "eclaim/detail_line.h"

#include <string>

class ClaimWriter;
struct SectionList;

// A fee code of const.cst: its points and claim code. A code the table
// lacks, or one without a claim code, is noted in the file (the run then
// keeps only its ".err" copy) and gives found false.
struct ExamFee {
  long points = 0;
  long code = 0;
  bool found = false;
};
ExamFee LookUpExamFee(ClaimWriter& w, const char* feeCode);

// An item of a kind's table: its record (40 columns) and claim code; index
// -1 when the name is not there (the look-up told the user).
struct ExamItem {
  int index = -1;
  const char* record = "";
  long code = 0;
  bool Found() const { return index > 0; }
};
ExamItem FindExamItem(ClaimWriter& w, char kind, const std::string& name);

// The number written from a column of a table record (leading blanks
// skipped), 0 when there is none.
long RecordNumberAt(const char* record, int column);
// The same in hundredths ("62.00" 6200, "1.48" 148).
long RecordHundredthsAt(const char* record, int column);

// Whether the receipt counted the section at all: its totals entry or a
// group entry done at least once.
bool AnyEntryDone(const SectionList& list);

// The record text of the month built: from its start to its end byte or the
// next month's block.
std::string MonthStream(ClaimWriter& w);


