// What the section writers share about the fees of const.cst.
#pragma once

struct DetailLine;
struct LineDays;
class ClaimWriter;

// A fee's points and its claim code. A code missing from the fee table
// (told by the look-up) is noted in the file, so the run ends with its
// ".err" copy instead of a line under a stale claim code.
struct SectionFee {
  long points = 0;
  long code = 0;
  bool found = false;
};
SectionFee LookUpSectionFee(ClaimWriter& writer, const char* feeCode);

// An SI line of the fee under its claim code, carrying points; nothing when
// the fee is missing or the count is not above 0 (a count the counters leave
// at 0 or below claims nothing). True when written: the caller adds the
// points it claims to the patient's sum.
// days: a row of the month's day tables (ClaimWriter::RowDays), or the
// days, and the part's, a writer counted.
bool AppendFee(ClaimWriter& writer, int section, const SectionFee& fee, long points, int count, int mode,
               const int* days);
bool AppendFee(ClaimWriter& writer, int section, const SectionFee& fee, long points, int count, int mode,
               const LineDays& days);

// Tells that the points of a group's materials and drugs do not add up to
// the group's recorded points; the lines stay as written.
void TellPointSplitMismatch(ClaimWriter& writer, long recorded, long materials, long drugs);
