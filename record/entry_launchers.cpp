// The entry dialogs as the daily record opens them, and the calls through
// which a dialog hands its groups back (the work itself is VisitEntries').
#include "core/chart_header.h"
#include "core/reference_tables.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/modal.h"
#include "record/dw_window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The dialogs' captions name the patient.
std::string PatientName(const ChartBuffers& chart) { return std::string(ChartHeader(chart).PatientName()); }
}  // namespace

// A look-up that switched the kind's table to its ".sub" file switches back
// before the next dialog lists the table.
static void SwitchTableBack(DwWindowCl& window) {
  if (window.TableVariantSwitched != 1) return;
  int result = SwitchTableVariant(&window, static_cast<char>(window.CurrentKind));
  window.TableVariantSwitched = 0;
  // The tables could not be read again: the program cannot go on (message shown).
  if (result < 0) EndProgramNow(LoadTablesExitCode(result));
}

int DwWindowCl::RunEntryDialog(EntryDialogKind kind, const char* caption) {
  // The program registers every kind's maker as it starts; only a test of
  // the daily record alone runs without them, and then nothing opens.
  EntryDialogMaker maker = GetEntryDialogMaker(kind);
  if (!maker) return -1;
  // The drug-list mode belongs to the procedure dialog's own picks (it sets
  // it itself): left over in another dialog, it would refuse non-drug picks
  // and drop priced groups of one point.
  DrugPickMode = 0;
  TDialog* dialog = maker(*this);
  if (!dialog) return -1;
  EntryDialogStarting();
  if (caption) dialog->SetCaption(caption);
  CurrentDialog = dialog;
  int result = dialog->Execute();
  delete dialog;
  CloseIfLinesFull();
  return result;
}

// A group did not fit: the month's lines are full and the window closes,
// once the dialog that was handing the group back has ended.
void DwWindowCl::CloseIfLinesFull() {
  if (!closeAfterDialog_) return;
  closeAfterDialog_ = false;
  (GetParent() ? GetParent() : this)->PostMessage(WM_CLOSE);
}

void DwWindowCl::EnterDrugs() {
  NarcoticCount = 0;
  BiologicCount = 0;
  CurrentDays = 0;
  SwitchTableBack(*this);
  if (PriceOnlyMode) {
    DialogGroupCount = 0;
    int result = RunEntryDialog(EntryDialogKind::kDrugs, "薬価計算");
    if (result == IDOK) OpenPatientFile();
    else if (result != IDCANCEL) ChosenGroup = 0;
    return;
  }
  std::string caption = PatientName(Chart) + " 様 処方入力";
  if (RunEntryDialog(EntryDialogKind::kDrugs, caption.c_str()) == IDOK) ChosenGroup = 0;
}

void DwWindowCl::EnterProcedures() {
  SwitchTableBack(*this);
  std::string caption = PatientName(Chart) + " 様";
  DialogGroupCount = 0;
  ReusedGroup[0] = '\0';
  (void)RunEntryDialog(EntryDialogKind::kProcedures, ControlsBuilt ? caption.c_str() : nullptr);
}

void DwWindowCl::EnterExaminations() {
  SwitchTableBack(*this);
  std::string caption = PatientName(Chart) + " 様検査入力";
  (void)RunEntryDialog(EntryDialogKind::kExaminations, ControlsBuilt ? caption.c_str() : nullptr);
  DialogGroupCount = 0;
}

void DwWindowCl::EnterImaging() {
  ResultLines.Blank();
  const ItemTable& imaging = TableOfKind('x');
  CurrentTable = imaging.records;
  TableCount = imaging.count;
  ReusedGroup[0] = '\0';
  std::string caption = PatientName(Chart) + " 様 レントゲン入力";
  (void)RunEntryDialog(EntryDialogKind::kImaging, ControlsBuilt ? caption.c_str() : nullptr);
}

StoreLinesResult DwWindowCl::StoreEntryLines() {
  StoreLinesResult result = Entries().StoreEntryLines(ResultLines);
  if (result == StoreLinesResult::kFull) {
    closeAfterDialog_ = true;
    // Called with no dialog running: nothing to wait for.
    if (!CurrentDialog) CloseIfLinesFull();
  }
  return result;
}

int DwWindowCl::AppendDrugItem() { return Entries().AppendDrugItem(); }
int DwWindowCl::ShowItemLines(int n, int value) { return Entries().ShowItemLines(n, value); }
void DwWindowCl::AppendProcedureItem() { Entries().AppendProcedureItem(); }
int DwWindowCl::RequireDiagnosisKind(char kind) { return Entries().RequireDiagnosisKind(kind); }
int DwWindowCl::AppendTableItem() { return Entries().AppendTableItem(); }
int DwWindowCl::CountGroupReferences(char kind, int n, const char* text) {
  return Entries().CountGroupReferences(kind, n, text);
}

int DwWindowCl::StoreImagingItem(int ordinal) {
  return Entries().StoreImagingItem(ResultLines, ordinal, ControlsBuilt);
}

void DwWindowCl::LendPricingState() {
  Pricing.lateElderly = LateElderly;
  Pricing.tableVariantSwitched = TableVariantSwitched;
  Pricing.externalOverLimit = ExternalOverLimit;
}

void DwWindowCl::TakePricingState() {
  TableVariantSwitched = Pricing.tableVariantSwitched;
  ExternalOverLimit = static_cast<unsigned char>(Pricing.externalOverLimit > 255 ? 255 : Pricing.externalOverLimit);
}

int DwWindowCl::ComputeItemPoints(char kind, int n, int reductionFlag) {
  LendPricingState();
  int points = Pricing.ComputeItemPoints(this, Chart, kind, n, reductionFlag == 0);
  CurrentKind = kind;
  TakePricingState();
  return points;
}
