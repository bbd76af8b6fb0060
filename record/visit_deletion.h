// Taking whole visits back out of the month's record text: the visit in
// progress ("全消去") and the last stored visit with it ("前回消"). Both end
// the text with the end marker and 0x1A, since the chart is stored right
// after; the record lines and pointer entries stay as they are.
#pragma once

#include "core/chart_buffers.h"
#include "record/visit_fees.h"

#include <string>
#include <vector>

class DwWindowCl;

// "前回消" and "全消去" of the daily-record window: asked, done, the chart
// stored, then the same patient's next visit or the next patient.
void DeleteLastVisit(DwWindowCl& window);
void EraseWholeVisit(DwWindowCl& window);

// Cuts the text at the "!" of the visit in progress: the end marker takes
// its place. The new length (the end marker not counted), or -1 when no
// visit opener stands after the month header.
int EraseVisitInProgress(char* text, int length);

// "全消去" of a stored visit being edited: the visits set aside take its
// place, without the monthly flags it had raised; its part outside the
// public expense, when it was closed in two parts, goes with it. The new
// length (the end marker not counted), kNoRoom when they would not fit, or
// -1 when that part has lost its closing block.
constexpr int kNoRoom = -2;
int EraseEditedVisit(char* text, const PastVisitEdit& edit);

struct LastVisitRemoval {
  bool removed = false;
  // The month's flags as they stood before the removed visit.
  std::string flags;
  int length = 0;  // the end marker counted
  // The visit that is now the last: its points and co-payment.
  long points = 0;
  long copayment = 0;
};

// Removes the last stored visit and the visit in progress. When the removed
// visit was the first of its month block, the block's header keeps its year
// and month and its flags become "00000000". Nothing is removed when the
// visit in progress opens a month block.
LastVisitRemoval RemoveLastStoredVisit(char* text, int length);
