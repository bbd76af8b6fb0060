/*
 * Sets up the daily-record window and keeps its controls in step with the state of the visit. The
 * constructor clears the chart and text buffers, but makes controls only for the title "DW";
 * SetupWindow then prepares them and goes straight on to the choice of a patient. ControlsBuilt
 * tells the two sorts of client apart. FeesComputed goes with the two end buttons: VisitChanged
 * clears it and disables them, so that a changed visit has to be computed again before it is
 * stored.
 */
#include "record/dw_window.h"

#include "core/chart_file.h"
#include "core/chart_hed.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/owner_draw.h"
#include "record/right_list.h"
#include "resources/daily_record_ids.h"

#include <cstdlib>
#include <cstring>

// ---- frame

DwWindow::DwWindow(TWindow* parent, const char* title, TWindow* client) : TDecoratedFrame(parent, title, client) {
  // Attr is read when the window is created, so place and size have to be set in the constructor.
  PlaceAtFrameGeometry(Attr);
  SetAcceleratorTable(kDailyRecordAccelerators);
}

DwWindow::~DwWindow() = default;

// ---- client

DEFINE_RESPONSE_TABLE(DwWindowCl, TWindow,
                      EV_NOTIFY(IDC_ENTRY_LIST, LBN_DBLCLK, EvItemDblClk),
                      EV_NOTIFY(IDC_HISTORY_LIST, LBN_DBLCLK, EvHistoryDblClk),
                      EV_COMMAND(CM_ENTRY_ORAL, CmEntryOral),
                      EV_COMMAND(CM_ENTRY_AS_NEEDED, CmEntryAsNeeded),
                      EV_COMMAND(CM_ENTRY_EXTERNAL, CmEntryExternal),
                      EV_COMMAND(CM_ENTRY_INTRAMUSCULAR, CmEntryIntramuscular),
                      EV_COMMAND(CM_ENTRY_INTRAVENOUS, CmEntryIntravenous),
                      EV_COMMAND(CM_ENTRY_SPECIAL_INJECTION, CmEntrySpecialInjection),
                      EV_COMMAND(CM_ENTRY_TREATMENT, CmEntryTreatment),
                      EV_COMMAND(CM_ENTRY_SURGERY, CmEntrySurgery),
                      EV_COMMAND(CM_ENTRY_GUIDANCE, CmEntryGuidance),
                      EV_COMMAND(CM_ENTRY_HOME_CARE, CmEntryHomeCare),
                      EV_COMMAND(CM_ENTRY_OTHER, CmEntryOther),
                      EV_COMMAND(CM_ENTRY_EXAMINATION, CmEntryExamination),
                      EV_COMMAND(CM_ENTRY_IMAGING, CmEntryImaging),
                      EV_COMMAND(CM_PRESCRIPTION_SLIP, CmPrescriptionSlip),
                      EV_COMMAND(CM_SHOW_FILE, CmShowFile),
                      EV_COMMAND(CM_DIAGNOSIS, CmDiagnosis),
                      EV_COMMAND(CM_END_NEW, CmEndNew),
                      EV_COMMAND(CM_END_SAME, CmEndSame),
                      EV_COMMAND(CM_COMPUTE, CmCompute),
                      EV_COMMAND(CM_CANCEL_VISIT, CmCancel),
                      EV_COMMAND(CM_SAME_AS_BEFORE, CmSameAsBefore),
                      EV_COMMAND(CM_DELETE_PREV_ITEM, CmDeletePrevItem),
                      EV_COMMAND(CM_DELETE_PREV_VISIT, CmDeletePrevVisit),
                      EV_COMMAND(CM_DELETE_VISIT, CmDeleteVisit),
                      EV_COMMAND(CM_SPARE_FIELD, CmSpareField),
                      EV_COMMAND(CM_PHONE_REVISIT, CmPhoneRevisit),
                      EV_COMMAND(CM_REMARKS, CmRemarks),
                      EV_COMMAND(CM_NON_PUBLIC, CmNonPublic),
                      EV_COMMAND(CM_DRUG_INFO_1, CmDrugInfo1),
                      EV_COMMAND(CM_DRUG_INFO_2, CmDrugInfo2),
                      EV_COMMAND(CM_FORCE_WRITE, CmForceWrite),
                      EV_COMMAND(CM_SIMPLE_STATEMENT, CmSimpleStatement),
                      EV_COMMAND(CM_DETAILED_STATEMENT, CmDetailedStatement),
                      EV_COMMAND(CM_VIEWER, CmViewer),
                      EV_COMMAND(CM_DW_HELP, CmHelp),
                      EV_COMMAND(CM_IGNORE_324, CmIgnore324),
                      EV_COMMAND(CM_IGNORE_PAGE_UP, CmIgnorePageUp),
                      EV_COMMAND(CM_IGNORE_PAGE_DOWN, CmIgnorePageDown));

DwWindowCl::DwWindowCl(const char* title)
    : TWindow(nullptr, title), WindowFont("ＭＳ ゴシック", 16, 0, 400, 128) {
  // Cleared ahead of the title test, because the clients without controls use the chart and the
  // entry state too.
  ClearChartBuffers(Chart);
  ResultLines.Blank();
  std::memset(ShortTexts, 0, sizeof ShortTexts);
  std::memset(LongTexts, 0, sizeof LongTexts);
  (void)ReadChartHed();
  // A null or different title leaves ControlsBuilt at 0 and the control pointers null.
  if (title == nullptr || std::strcmp(title, kDailyRecordTitle) != 0) return;

  char value[64];
  if (GetExtraSetting("dwcolor", value, sizeof value)) {
    // Only kept here; SetupWindow applies it. hasBackground_ is needed because a setting of
    // "0,0,0" gives the same value as background_ has without one.
    background_ = ParseRgbSetting(value);
    hasBackground_ = true;
  }
  FeesComputed = 0;
  ControlsBuilt = 1;
  BuildControls();
}

DwWindowCl::~DwWindowCl() {
  std::memset(ShortTexts, 0, sizeof ShortTexts);
  std::memset(LongTexts, 0, sizeof LongTexts);
}

void DwWindowCl::SetupWindow() {
  // The base set-up has to run before the colour, font and button calls, which work on the created
  // window.
  TWindow::SetupWindow();
  if (!ControlsBuilt) return;
  // Without the setting the window keeps the system's button face.
  if (hasBackground_) SetBkgndColor(background_);
  SetControlsFont();
  // Nothing is computed yet, so both end buttons start disabled, in line with the 0 in
  // FeesComputed.
  ButtonWithId(CM_END_NEW)->EnableWindow(false);
  ButtonWithId(CM_END_SAME)->EnableWindow(false);
  for (int i = 0; i < 40; ++i) ExamFlags[i] = 0;
  ModeBox->SetText("通常入力ﾓｰﾄﾞ");
  TableVariantSwitched = 0;
  // Comes last because it may load a chart and begin a visit; a reset placed after it could wipe
  // what that has set.
  OpenPatientFile();
}

// Acts once per computation: with FeesComputed already 0, further calls return at once. The flag
// is cleared ahead of the ControlsBuilt test, so clients without the buttons lose it too.
void DwWindowCl::VisitChanged() {
  if (FeesComputed != 1) return;
  FeesComputed = 0;
  // A client without controls (the derived windows) has no end buttons.
  if (!ControlsBuilt) return;
  ButtonWithId(CM_END_NEW)->EnableWindow(false);
  ButtonWithId(CM_END_SAME)->EnableWindow(false);
}

// Reads PastEditMode and does not watch it, so it has to be called after a change of that flag,
// also to bring the default colours back.
void DwWindowCl::ApplyControlColours() {
  if (!ControlsBuilt) return;
  // Red on yellow: the boxes that tell a stored visit is being edited.
  for (TEdit* box : {ModeBox, VisitDateBox()}) {
    if (PastEditMode) box->SetColors(RGB(255, 0, 0), RGB(255, 255, 100));
    else box->UseDefaultColors();
  }
}

// The empty override lets a right click do nothing, as the base class's handler is not called.
void DwWindowCl::EvRButtonDown(unsigned, const TPoint&) {}

// Without an entry list the line is dropped silently, unless a derived client overrides this.
void DwWindowCl::ListEntryLine(const std::string& sjisText) {
  if (EntryList) EntryList->AddString(sjisText.c_str());
}

// "255,,30" gives red 255, green 0 and blue 30, since atoi finds no number before the second
// comma; "255,200" leaves blue at 0. Null is read as an empty text and gives black. No limit is
// applied here, so the setting has to keep its numbers within 0 to 255.
COLORREF ParseRgbSetting(const char* value) {
  int rgb[3] = {0, 0, 0};
  const char* p = value ? value : "";
  for (int i = 0; i < 3; ++i) {
    rgb[i] = std::atoi(p);
    const char* comma = std::strchr(p, ',');
    if (!comma) break;
    p = comma + 1;
  }
  return RGB(rgb[0], rgb[1], rgb[2]);
}
