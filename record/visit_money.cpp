#include "record/visit_money.h"

#include "core/one_line_question.h"
#include "platform/modal.h"
#include "record/copayment.h"
#include "record/visit_entry_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kConfirmationLimit = 50;

void TakeCategories(const VisitTotals& t, int* c) {
  c[kCategoryHomeCare] = t[kHomeCarePoints];
  c[kCategoryMedication] = t[kDrugPoints];
  c[kCategoryInjection] = t[kInjectionPoints];
  c[kCategoryTreatment] = t[kTreatmentPoints];
  c[kCategorySurgery] = t[kOperationPoints];
  c[kCategoryExamination] = t[kExaminationPoints];
  c[kCategoryImaging] = t[kImagingPoints];
  c[kCategoryManagement] = t[kGuidancePoints];
  c[kCategoryPathology] = t[kSpecialExaminationPoints];
}

// Other: what no category of its own takes (the consultation of a part
// that has none, the co-payment's neighbours, the prescription fees).
int OtherOf(const int* c, int total) {
  int other = total;
  for (int i = 0; i < kVisitCategoryCount; ++i)
    if (i != kCategoryOther) other -= c[i];
  return other;
}

}  // namespace

void VisitMoney::BeginComputation(unsigned char publicExpenseMode) {
  for (int& points : CategoryPoints) points = 0;
  if (publicExpenseMode != kNonPublicPart) BloodTakenInPublicPart = false;
}

void VisitMoney::ConfirmCopayment(int yen) {
  if (yen == Totals[kCopaymentYen]) return;
  Totals[kCopaymentYen] = yen;
  Totals[kCopaymentRounded] = RoundTo10Yen(yen);
}

int ComputeVisitCopayment(TWindow* owner, VisitMoney& money, CopaymentVisit& visit,
                          unsigned char publicExpenseMode) {
  int* categories = money.CategoryPoints;
  PublicPartTotals& pub = money.PublicPart;
  VisitTotals& totals = money.Totals;

  if (publicExpenseMode != kNonPublicPart) {
    ComputeCopayment(owner, visit, totals);
    TakeCategories(totals, categories);
    categories[kCategoryOther] = OtherOf(categories, totals[kTotalPoints]);
    pub.share = totals[kCopaymentRounded];
    // A public-expense visit not closed in parts is public as a whole: its
    // public part is the visit, not what an earlier visit (or patient) left.
    if (publicExpenseMode == kClosingPublicPart || publicExpenseMode == kPublicExpenseVisit) {
      std::memcpy(pub.categories, categories, sizeof pub.categories);
      pub.total = totals[kTotalPoints];
    }
  } else {
    // The non-public part: its own items after "#G", added to the public
    // part's, and its own share by the chart's burden.
    VisitTotals rest;
    ComputeNonPublicCopayment(owner, visit, rest);
    int restCategories[kVisitCategoryCount] = {};
    TakeCategories(rest, restCategories);
    categories[kCategoryConsultation] = pub.categories[kCategoryConsultation];
    int restSum = 0;
    for (int i = 0; i < kVisitCategoryCount; ++i) {
      if (i == kCategoryConsultation || i == kCategoryOther) continue;
      categories[i] = pub.categories[i] + restCategories[i];
      restSum += restCategories[i];
    }
    categories[kCategoryOther] = pub.categories[kCategoryOther] + rest[kTotalPoints] - restSum;
    totals = rest;
    totals[kTotalPoints] = rest[kTotalPoints] + pub.total;
  }

  ApplyMonthlyCaps(visit, totals);
  if (totals[kCopaymentYen] == 0) return 0;
  auto confirm = [&](const char* format, int yen, int& answerTo) {
    char prompt[256];
    std::snprintf(prompt, sizeof prompt, format, yen);
    char answer[kConfirmationLimit] = {};
    OneLineQuestion question{"一部負担確認", prompt, kConfirmationLimit, 0};
    if (AskOneLine(owner, question, answer) == IDOK && answer[0] != '\0') answerTo = std::atoi(answer);
  };
  const char* kPublicShare = "公費の一部負担は %d円 になります\nこれでよければ空欄のままOKを\n訂正なら半角数字で入力して下さい";
  if (publicExpenseMode == kPublicExpenseVisit || publicExpenseMode == kClosingPublicPart) {
    int corrected = totals[kCopaymentYen];
    confirm(kPublicShare, pub.share, corrected);
    money.ConfirmCopayment(corrected);
    // The amount confirmed is the public part's co-payment wherever it is
    // shown or written, not the one computed before the question.
    pub.share = totals[kCopaymentRounded];
  } else if (publicExpenseMode == kNonPublicPart) {
    if (pub.copayment != 0) confirm(kPublicShare, pub.share, pub.share);
    int corrected = totals[kCopaymentYen];
    confirm("公費外の負担は %d円 になります\nこれでよければ空欄のままOKを\n訂正なら半角数字で入力して下さい",
            totals[kCopaymentRounded], corrected);
    money.ConfirmCopayment(corrected);
  }
  return totals[kCopaymentYen];
}
