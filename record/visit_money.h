// The money of the open visit: its points by category, its totals and
// co-payment, and what the public part of a public-expense visit came to.
// The fee computation fills it, the window shows it, the store writes it to
// the money list and the statements. It holds no window and asks nothing
// itself: a step that has to ask is handed the owner of its questions.
#pragma once

#include "core/visit_totals.h"

class TWindow;
struct CopaymentVisit;

// The eleven categories of a visit's points, in the order the statements and
// the window's boxes use.
enum VisitCategory : int {
  kCategoryConsultation,
  kCategoryManagement,
  kCategoryHomeCare,
  kCategoryMedication,
  kCategoryInjection,
  kCategoryTreatment,
  kCategorySurgery,
  kCategoryExamination,
  kCategoryImaging,
  kCategoryOther,
  kCategoryPathology,
  kVisitCategoryCount
};

struct PublicPartTotals {
  int categories[kVisitCategoryCount] = {};
  int total = 0;      // points of the public part
  int share = 0;      // its co-payment, rounded
  int copayment = 0;  // the yen of its "#l" when the public part was opened again
};

struct VisitMoney {
  // The points of the visit by category; in the non-public part of a
  // public-expense visit, both parts together.
  int CategoryPoints[kVisitCategoryCount] = {};
  // The public part of a public-expense visit; in a visit closed in two
  // parts it stays as the public part left it while the other part is
  // computed.
  PublicPartTotals PublicPart;
  // The points and the co-payment: [kCopaymentYen] as stored in "#l",
  // [kCopaymentRounded] as shown and charged.
  VisitTotals Totals;
  // The blood collection fee went with the public part, so the non-public
  // part does not take it again.
  bool BloodTakenInPublicPart = false;

  // A computation starts from no points; the public part's blood collection
  // is forgotten unless the part computed is the non-public one.
  void BeginComputation(unsigned char publicExpenseMode);
  // An amount the clerk typed over the computed one is what the patient
  // pays, and what the window shows.
  void ConfirmCopayment(int yen);
};

// The co-payment step of the computation: the totals of the visit's items
// (those after "#G" in the non-public part, added to the public part's),
// the categories the items fill (the consultation's is the consultation
// step's), the patient's share and the month's caps. A share of a
// public-expense visit is put to the clerk to confirm or correct (questions
// owned by owner). Returns the yen the visit's "#l" stores, 0 when the
// patient pays nothing.
int ComputeVisitCopayment(TWindow* owner, VisitMoney& money, CopaymentVisit& visit,
                          unsigned char publicExpenseMode);
