#include "record/pending_operations.h"

#include "platform/modal.h"
#include "record/dw_window.h"
#include "record/record_lines.h"

#include <string>

void ShowNotYetAvailable(DwWindowCl& window, const char* what) {
  std::string text = std::string(what) + " はまだ使えません。";
  MessageBox(&window, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

void RepeatPreviousVisit(DwWindowCl& w) { ShowNotYetAvailable(w, "同前"); }
void AddSlipFee(DwWindowCl& w) { ShowNotYetAvailable(w, "処方箋料"); }
void AddDrugInfoFee(DwWindowCl& w, int) { ShowNotYetAvailable(w, "薬剤情報提供料"); }
void RunStatementProgram(DwWindowCl& w, StatementKind) { ShowNotYetAvailable(w, "明細"); }

void EditPastVisit(DwWindowCl& w, int) { ShowNotYetAvailable(w, "診療履歴の編集"); }

// ---- members of the window

void DwWindowCl::ComputeVisitFees(int) { ShowNotYetAvailable(*this, "計算"); }
void DwWindowCl::SaveRecord(int) { ShowNotYetAvailable(*this, "終了"); }
void DwWindowCl::SaveRecordSamePatient() { ShowNotYetAvailable(*this, "終了"); }

