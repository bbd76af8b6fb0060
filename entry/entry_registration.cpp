/*
 * Hands the record side functions that create the disease and entry dialogs, so that they can be
 * opened through a TDialog pointer. Each maker creates a new dialog on every call and keeps no
 * pointer to it. RegisterEntryDialogs has to run before a dialog is asked for through these
 * makers.
 */
#include "entry/entry_registration.h"

#include "entry/disease_table_dialog.h"
#include "entry/disease_text_dialog.h"
#include "entry/drug_dialog.h"
#include "entry/exam_dialog.h"
#include "entry/imaging_dialog.h"
#include "entry/procedure_dialog.h"
#include "record/disease_dialogs.h"
#include "record/entry_dialogs.h"

namespace {

TDialog* MakeDiseaseTable(TWindow* parent, DiseaseRecords& diseases, const DateYmd& visitDate,
                          const char* patientName) {
  return new DiagDialog2(parent, disease_table::kDialogId, "", diseases, visitDate, patientName);
}

TDialog* MakeDiseaseText(TWindow* parent, const char* caption, DiseaseRecords& diseases, const DateYmd& defaultDate) {
  return new DiagDialog(parent, disease_text::kDialogId, caption, diseases, defaultDate);
}

TDialog* MakeProcedureDialog(DwWindowCl& window) { return new OthDialog(window); }

TDialog* MakeExamDialog(DwWindowCl& window) { return new InsDialog(window); }
TDialog* MakeDrugDialog(DwWindowCl& window) { return new YakDialog2(window); }
TDialog* MakeImagingDialog(DwWindowCl& window) { return new XzDialog(window); }

}  // namespace

// The disease makers have setters of their own because their parameters differ; the other four
// share one signature, taking just the window, and are told apart by EntryDialogKind.
void RegisterEntryDialogs() {
  SetDiseaseTableMaker(MakeDiseaseTable);
  SetDiseaseTextMaker(MakeDiseaseText);
  (void)SetEntryDialogMaker(EntryDialogKind::kProcedures, MakeProcedureDialog);
  (void)SetEntryDialogMaker(EntryDialogKind::kExaminations, MakeExamDialog);
  (void)SetEntryDialogMaker(EntryDialogKind::kDrugs, MakeDrugDialog);
  (void)SetEntryDialogMaker(EntryDialogKind::kImaging, MakeImagingDialog);
}
