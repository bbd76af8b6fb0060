/*
 * Lets the user carry groups of last month's chart into a new month and shows the result as it
 * grows. The frame owns the new record and refers to the caller's chart; the client only holds
 * pointers into both and paints from them once Ready is set. A kind button opens the group dialog,
 * the numbers chosen there go to the record, and a repaint follows. The carried lines and pointers
 * reach the chart only on save, so cancelling leaves last month's in place. RunCarryOverWindow is
 * the way in and reports whether the user saved.
 */
#include "record/carry_over_window.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/input_file.h"
#include "core/mod_button_gadget.h"
#include "core/pick_list_dialogs.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/control_bar.h"
#include "platform/controls.h"
#include "platform/dc.h"
#include "platform/sjis.h"
#include "record/disease_dialogs.h"

#include <cstdio>
#include <cstring>
#include <memory>

using namespace carry_over;

namespace {

constexpr int kTextLeft = 10;
constexpr int kLineHeight = 20;
// The same length that ReadChosenGroups keeps of a line; the buffer in TextOf adds one byte for
// the NUL.
constexpr int kChosenLineBytes = 30;

// The kind is the letter a pointer entry begins with. It links a pointer found in the chart to the
// button and the command that carry its groups.
struct KindButton {
  char kind;
  int command;
  int glyph;
  const char* caption;
};

// The kinds that can be carried, with their buttons.
constexpr KindButton kKindButtons[] = {
    {'p', CM_CARRY_ORAL, kButtonGlyph, "内服p"},
    {'s', CM_CARRY_AS_NEEDED, kButtonGlyph, "屯服s"},
    {'c', CM_CARRY_EXTERNAL, kButtonGlyph, "外用c"},
    {'m', CM_CARRY_INTRAMUSCULAR, kButtonGlyph, "筋注m"},
    {'v', CM_CARRY_INTRAVENOUS, kButtonGlyph, "静注v"},
    {'q', CM_CARRY_SPECIAL_INJECTION, kButtonGlyph, "その他\n注射q"},
    {'t', CM_CARRY_TREATMENT, kTreatmentGlyph, "処置t"},
    {'i', CM_CARRY_EXAMINATION, kExaminationGlyph, "検査i"},
    {'x', CM_CARRY_IMAGING, kImagingGlyph, "画像x"},
};

const KindButton* ButtonOfKind(char kind) {
  for (const KindButton& b : kKindButtons)
    if (b.kind == kind) return &b;
  return nullptr;
}

TModButtonGadget* Button(int glyph, int command, const char* caption) {
  return new TModButtonGadget(glyph, command, TButtonGadget::Command, true, TButtonGadget::Up, false, caption);
}

std::string TextOf(const TEdit* edit, int line) {
  char buffer[kChosenLineBytes + 1];
  return edit->GetLine(buffer, sizeof buffer, line) ? std::string(buffer) : std::string();
}

}  // namespace

std::string CarryOverCaption(const ChartBuffers& chart, int carriedMonth) {
  const ChartHeader header(chart);
  char tail[48];
  // Only the last two digits of the year are shown: 202403 gives 24 and 3.
  std::snprintf(tail, sizeof tail, " 様   %02d 年 %d 月分から更新", (carriedMonth / 100) % 100, carriedMonth % 100);
  return header.NameCaption() + tail;
}

// ---- client

LyWindowCl::LyWindowCl(TWindow* parent, const char* title) : TWindow(parent, title) {}

LyWindowCl::~LyWindowCl() = default;

void LyWindowCl::Paint(TDC& dc, bool, const TRect&) {
  // The frame fills the two pointers in its constructor and Ready in its SetupWindow; a paint that
  // comes before that draws nothing.
  if (!Ready || !Diseases || !Record) return;
  dc.SelectFont("ＭＳ ゴシック", 0, 400, 128);
  int k = 1;
  for (const std::string& line : Record->ShownLines(*Diseases)) dc.TextOut(kTextLeft, kLineHeight * k++, line.c_str());
}

// ---- frame

DEFINE_RESPONSE_TABLE(LyWindow, TDecoratedFrame,
  EV_COMMAND(CM_CARRY_ORAL, CmCarryOral),
  EV_COMMAND(CM_CARRY_AS_NEEDED, CmCarryAsNeeded),
  EV_COMMAND(CM_CARRY_EXTERNAL, CmCarryExternal),
  EV_COMMAND(CM_CARRY_INTRAMUSCULAR, CmCarryIntramuscular),
  EV_COMMAND(CM_CARRY_INTRAVENOUS, CmCarryIntravenous),
  EV_COMMAND(CM_CARRY_SPECIAL_INJECTION, CmCarrySpecialInjection),
  EV_COMMAND(CM_CARRY_TREATMENT, CmCarryTreatment),
  EV_COMMAND(CM_NO_SURGERY, CmNoSurgery),
  EV_COMMAND(CM_CARRY_EXAMINATION, CmCarryExamination),
  EV_COMMAND(CM_CARRY_IMAGING, CmCarryImaging),
  EV_COMMAND(CM_SHOW_FILE, CmShowFile),
  EV_COMMAND(CM_DIAGNOSES, CmDiagnoses),
  EV_COMMAND(CM_SAVE, CmSave),
  EV_COMMAND(CM_CANCEL, CmCancel),
  EV_MESSAGE(WM_CLOSE, EvClose));

LyWindow::LyWindow(TWindow* parent, const char* caption, LyWindowCl* client, ChartBuffers& chart,
                   int carriedMonth)
    : TDecoratedFrame(parent, caption, client),
      client_(client),
      chart_(chart),
      carriedMonth_(carriedMonth),
      record_(chart) {
  PlaceAtFrameGeometry(Attr);
  SetAcceleratorTable(kAccelerators);
  if (client_) {
    client_->Diseases = &chart_.diseases;
    client_->Record = &record_;
  }
  // A button for each kind last month holds, in the order the kinds first
  // appear among its pointers.
  auto* kinds = new TControlBar(this);
  kinds->SetGadgetFont("ＭＳ ゴシック", 10);
  std::string seen;
  for (int i = 0; i < kPointerCount && chart_.pointers[i][0] != ' ' && chart_.pointers[i][0] != '\0'; ++i) {
    const char kind = chart_.pointers[i][0];
    const KindButton* b = ButtonOfKind(kind);
    // Pointers of the kinds p, i, p, x give the buttons p, i, x. A kind without a row in the table
    // gets no button.
    if (!b || seen.find(kind) != std::string::npos) continue;
    seen += kind;
    kinds->Insert(Button(b->glyph, b->command, b->caption));
  }
  Insert(*kinds, Top);
  auto* commands = new TControlBar(this);
  commands->SetGadgetFont("ＭＳ ゴシック", 10);
  commands->Insert(Button(kButtonGlyph, CM_SHOW_FILE, "記録^f"));
  commands->Insert(Button(kButtonGlyph, CM_DIAGNOSES, "病名^d"));
  commands->Insert(Button(kButtonGlyph, CM_SAVE, "終了^e"));
  commands->Insert(Button(kButtonGlyph, CM_CANCEL, "中止^z"));
  Insert(*commands, Top);
}

LyWindow::~LyWindow() = default;

void LyWindow::SetupWindow() {
  TDecoratedFrame::SetupWindow();
  if (client_) client_->Ready = 1;
  Repaint();
}

void LyWindow::Repaint() {
  if (client_) client_->Invalidate();
}

void LyWindow::TellFull() {
  MessageBox(this, "記録欄がいっぱいで、これ以上は持ち越せません。", ApplicationBoxCaption(), MB_OK);
}

// LyDialog keeps a reference to chosen and fills it in its CmOk, so the caller's list has to live
// until Execute returns.
bool LyWindow::ChooseGroups(char kind, ChosenGroups& chosen) {
  LyDialog dialog(this, kGroupDialogId, kind, chart_, chosen);
  CurrentDialog = &dialog;
  return dialog.Execute() != IDCANCEL;
}

void LyWindow::CarryOverKind(char kind, const ChosenGroups& chosen, std::vector<int>* ordinals) {
  if (record_.CarryKind(kind, chosen, ordinals) == NewMonthRecord::CarryResult::kFull) TellFull();
  Repaint();
}

// Examinations have a handler of their own below, because carrying their order lines needs the
// ordinals that these handlers do not ask for.
#define CARRY_KIND_COMMAND(handler, kind)      \
  void LyWindow::handler() {                   \
    ChosenGroups chosen;                       \
    if (ChooseGroups(kind, chosen)) CarryOverKind(kind, chosen); \
  }

CARRY_KIND_COMMAND(CmCarryOral, 'p')
CARRY_KIND_COMMAND(CmCarryAsNeeded, 's')
CARRY_KIND_COMMAND(CmCarryExternal, 'c')
CARRY_KIND_COMMAND(CmCarryIntramuscular, 'm')
CARRY_KIND_COMMAND(CmCarryIntravenous, 'v')
CARRY_KIND_COMMAND(CmCarrySpecialInjection, 'q')
CARRY_KIND_COMMAND(CmCarryTreatment, 't')
CARRY_KIND_COMMAND(CmCarryImaging, 'x')

#undef CARRY_KIND_COMMAND

void LyWindow::CmNoSurgery() {
  MessageBox(this, "手術は持ち越しが出来ません。", ApplicationBoxCaption(), MB_OK);
}

void LyWindow::CmCarryExamination() {
  ChosenGroups chosen;
  if (!ChooseGroups('i', chosen)) return;
  std::vector<int> ordinals;
  // Even when the record fills up here, ordinals holds the numbers of the groups that did fit and
  // 0 for the rest, so order lines are looked for only where the examination was copied.
  CarryOverKind('i', chosen, &ordinals);
  auto read = [this](const std::string& path, ChartBuffers& archived) {
    char name[256];
    // A path too long for the buffer counts as a chart that cannot be read, so the search goes on
    // with the month before.
    if (!sjis::CopyBounded(name, sizeof name, path)) return false;
    InputFile reader(this, name, archived, false, true);
    return reader.ok();
  };
  const std::string chartName(ChartHeader(chart_).ChartName());
  if (CarryOrderLinesFromArchives(record_, carriedMonth_, Settings.spath, chartName.c_str(), chosen, ordinals,
                                  read) == NewMonthRecord::CarryResult::kFull)
    TellFull();
  Repaint();
}

void LyWindow::CmShowFile() {
  // The view shows the lines and pointers still held by the chart, which are last month's; groups
  // carried so far exist only in record_ and do not appear.
  const int length = RecordTextEnd(chart_.recordText);
  FileDispDialog dialog(this, kChartViewDialogId, chart_.header, chart_.diseases, chart_.recordLines, chart_.pointers,
                        chart_.recordText, length);
  CurrentDialog = &dialog;
  (void)dialog.Execute();  // a view only: nothing changes
}

void LyWindow::CmDiagnoses() {
  TodayInfo today;
  GetToday(today);
  DateYmd date;
  date.year = today.year;
  date.month = today.month;
  date.day = today.day;
  // This works on the chart's own disease list: the new record holds no diseases, and WriteInto
  // leaves them as they are. The repaint is needed because the client lists them above the groups.
  RunDiseaseText(this, "不要の病名を削除して下さい。", chart_.diseases, date);
  Repaint();
}

void LyWindow::CmSave() {
  // This overwrites the lines that record_ reads its groups from, so no further carrying is
  // possible and the window closes right after.
  record_.WriteInto(chart_);
  // Saving and cancelling both pass 0 to CloseWindow, so this flag is what tells them apart for
  // the caller.
  saved_ = true;
  CloseWindow(0);
}

void LyWindow::CmCancel() {
  CloseWindow(0);
}

LRESULT LyWindow::EvClose(WPARAM, LPARAM) {
  // Closing the window from its title bar counts as cancelling; the 0 returned below marks the
  // message as handled.
  CmCancel();
  return 0;
}

// ---- group dialog

DEFINE_RESPONSE_TABLE(LyDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_NOTIFY(kGroupList, LBN_SELCHANGE, EvListSelChange));

LyDialog::LyDialog(TWindow* parent, int resourceId, char kind, const ChartBuffers& lastMonth, ChosenGroups& chosen)
    : SyohDialog(parent, resourceId),
      kind_(kind),
      lastMonth_(lastMonth),
      chosen_(chosen),
      list_(new TListBox(this, kGroupList)),
      edit_(new TEdit(this, kChosenEdit)) {
  HelpContext = kGroupHelpContext;
}

LyDialog::~LyDialog() = default;

void LyDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  SetCaption("繰り越す処方を記入してください。");
  list_->ClearList();
  for (const std::string& line : GroupDialogLines(lastMonth_, kind_)) list_->AddString(line.c_str());
}

void LyDialog::EvListSelChange() {
  const int sel = list_->GetSelIndex();
  if (sel < 0) return;
  const std::string line = list_->StringAt(sel);
  // Only heading lines such as "p2" begin with the kind letter. Item and summary lines begin with
  // blanks, so clicking one adds nothing.
  if (line.empty() || line[0] != kind_) return;
  edit_->Insert((line + "\r\n").c_str());
  edit_->SetFocus();
}

void LyDialog::CmOk() {
  std::vector<std::string> lines;
  // The last line of the edit box is left out, so an entry counts once a line break follows it.
  // After clicks on "p1" and "p3" the box has three lines, and the empty third is not read.
  for (int i = 0; i + 1 < edit_->GetNumLines(); ++i) lines.push_back(TextOf(edit_, i));
  chosen_ = ReadChosenGroups(lines);
  CloseWindow(IDOK);
}

bool RunCarryOverWindow(TWindow* owner, ChartBuffers& chart, int carriedMonth) {
  const std::string caption = CarryOverCaption(chart, carriedMonth);
  // The frame works directly on the caller's chart, so when this returns true the chart already
  // holds the new month.
  LyWindow frame(owner, caption.c_str(), new LyWindowCl, chart, carriedMonth);
  if (!frame.ExecuteModal()) return false;
  return frame.Saved();
}
