// The command handlers of the daily-record window. Each is thin: it hands
// the work to the operation that does it and keeps the end buttons honest.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/modal.h"
#include "record/chart_commands.h"
#include "record/disease_display.h"
#include "record/dw_window.h"
#include "record/item_comment_editor.h"
#include "record/item_deletion.h"
#include "record/past_visits.h"
#include "record/prescription_slip.h"
#include "record/visit_deletion.h"
#include "record/visit_repeat.h"
#include "resources/daily_record_ids.h"

#include <string>

namespace {
constexpr unsigned kDailyRecordHelpContext = 102;
}

void DwWindowCl::EnterDrugKind(char kind) {
  CurrentKind = kind;
  EnterDrugs();
  VisitChanged();
}

void DwWindowCl::EnterProcedureKind(char kind) {
  CurrentKind = kind;
  EnterProcedures();
  VisitChanged();
}

void DwWindowCl::CmEntryOral() { EnterDrugKind('p'); }
void DwWindowCl::CmEntryAsNeeded() { EnterDrugKind('s'); }
void DwWindowCl::CmEntryExternal() { EnterDrugKind('c'); }
void DwWindowCl::CmEntryIntramuscular() { EnterDrugKind('m'); }
void DwWindowCl::CmEntryIntravenous() { EnterDrugKind('v'); }
void DwWindowCl::CmEntrySpecialInjection() { EnterDrugKind('q'); }
void DwWindowCl::CmEntryTreatment() { EnterProcedureKind('t'); }
void DwWindowCl::CmEntrySurgery() { EnterProcedureKind('o'); }
void DwWindowCl::CmEntryGuidance() { EnterProcedureKind('a'); }
void DwWindowCl::CmEntryHomeCare() { EnterProcedureKind('h'); }
void DwWindowCl::CmEntryOther() { EnterProcedureKind('e'); }

void DwWindowCl::CmEntryExamination() {
  CurrentKind = 'i';
  EnterExaminations();
  VisitChanged();
}

void DwWindowCl::CmEntryImaging() {
  CurrentKind = 'x';
  EnterImaging();
  VisitChanged();
}

void DwWindowCl::CmPrescriptionSlip() {
  IssuePrescriptionSlip(*this);
  VisitChanged();
}

void DwWindowCl::CmShowFile() { ShowWholeChart(*this); }
void DwWindowCl::CmDiagnosis() { EditDiseases(*this); }
// A store that failed leaves the visit open and computed: the user may try
// again.
void DwWindowCl::CmEndNew() { (void)SaveRecord(0); }
void DwWindowCl::CmEndSame() { SaveRecordSamePatient(); }

void DwWindowCl::CmCompute() {
  // A computation that stopped (cancelled, a faulty disease date, a full
  // record text) leaves nothing that could be stored.
  if (ComputeVisitFees(0) != 0) {
    VisitChanged();
    return;
  }
  FeesComputed = 1;
  if (ControlsBuilt) {
    ButtonWithId(CM_END_NEW)->EnableWindow(true);
    ButtonWithId(CM_END_SAME)->EnableWindow(true);
  }
}

void DwWindowCl::CmCancel() { CancelVisit(); }

void DwWindowCl::CmSameAsBefore() {
  RepeatPreviousVisit(*this);
  VisitChanged();
}

void DwWindowCl::CmDeletePrevItem() {
  DeleteLastItem(*this);
  VisitChanged();
}

void DwWindowCl::CmDeletePrevVisit() {
  DeleteLastVisit(*this);
  VisitChanged();
}

void DwWindowCl::CmDeleteVisit() { EraseWholeVisit(*this); }
void DwWindowCl::CmSpareField() { EditSpareField(*this); }

void DwWindowCl::CmPhoneRevisit() {
  AskTelephoneRevisit();
  VisitChanged();
}

void DwWindowCl::CmRemarks() { EnterRemarks(*this); }

void DwWindowCl::CmNonPublic() {
  if (PublicExpenseMode == kNoPublicExpense) return;
  if (MessageBox(this, "公費外入力に移ります\n公費入力が全て出来ていますか", "", MB_YESNO) != IDYES) return;
  if (EntryList) EntryList->AddString("公費外診療");
  PublicExpenseMode = kClosingPublicPart;
  // Closing the public part ends no visit: the end buttons wait for "計算".
  if (ComputeVisitFees(1) != 0) PublicExpenseMode = kPublicExpenseVisit;
}

// The fee is an item of the visit: a computed visit has to be computed again.
void DwWindowCl::CmDrugInfo1() {
  AddDrugInfoFee(1);
  VisitChanged();
}

void DwWindowCl::CmDrugInfo2() {
  AddDrugInfoFee(2);
  VisitChanged();
}
void DwWindowCl::CmSimpleStatement() { RunStatementProgram(*this, StatementKind::kSimple); }
void DwWindowCl::CmDetailedStatement() { RunStatementProgram(*this, StatementKind::kDetailed); }
void DwWindowCl::CmViewer() { OpenImageViewer(*this); }
void DwWindowCl::CmHelp() { ShowHelp(this, kDailyRecordHelpContext); }

// The page and arrow keys are the window's, so that they move nothing.
void DwWindowCl::CmIgnore324() {}
void DwWindowCl::CmIgnorePageUp() {}
void DwWindowCl::CmIgnorePageDown() {}

// A double click on a line of a group opens the item editor on the group's
// first line (the nearest line above that does not begin with a blank).
void DwWindowCl::EvItemDblClk() {
  if (!EntryList) return;
  int index = EntryList->GetSelIndex();
  for (; index >= 0; --index) {
    const std::string text = EntryList->StringAt(index);
    if (!text.empty() && text[0] != ' ') {
      if (EditEntryGroup(*this, text.c_str(), index) != IDCANCEL) VisitChanged();
      return;
    }
  }
}

void DwWindowCl::EvHistoryDblClk() {
  if (HistoryList && EditPastVisit(*this, HistoryList->GetSelIndex())) VisitChanged();
}
