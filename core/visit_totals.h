// The totals of one visit (or of one part of a public-expense visit): the
// points, the patient's share and the points by kind of act. Filled by
// SumRecordPoints and completed by the co-payment.
#pragma once

enum VisitTotalField {
  kTotalPoints = 0,
  kCopaymentYen,           // as stored in "#l"
  kCopaymentRounded,       // rounded to 10 yen, shown and exported
  kHomeCarePoints,         // kind h
  kDrugPoints,             // kinds p, s, c, b, B, w
  kInjectionPoints,        // kinds v, m, q
  kTreatmentPoints,        // kind t
  kOperationPoints,        // kind o
  kExaminationPoints,      // kind i, ordinary examinations
  kImagingPoints,          // kind x
  kGuidancePoints,         // kind a
  kSpecialExaminationPoints,  // kind i of the special examinations
  kVisitTotalCount
};

struct VisitTotals {
  int value[kVisitTotalCount] = {};

  int& operator[](int i) { return value[i]; }
  int operator[](int i) const { return value[i]; }
};
