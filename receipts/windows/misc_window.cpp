/*
 * Opens the check-rule window and prints blank forms. Each command of FormWindow settles on a
 * template file in the first work folder and a paper kind, and hands both to
 * FormWindowCl::PrintBlankForm, which loads the template, renders the page and sends it to the
 * printer. The one client serves form after form, so its template and paper kind are shared state
 * that each print replaces.
 */
#include "receipts/windows/misc_window.h"

#include "core/folder_services.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/mok_window.h"
#include "core/pick_list_dialogs.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "core/settings.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/windows/check_rules_window.h"
#include "receipts/windows/rp_window.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int kKindGlyph = 226;
constexpr int kFormGlyph = 467;
// 31 bytes of file name and a closing null for each row of the pick list.
constexpr int kPickRecordWidth = 32;
constexpr int kPickHelpContext = 6170;
constexpr int kFirstLineLength = 48;

// One entry of a button bar, inserted in array order. With a caption, command and glyph count and
// width is ignored; without one, only width is used.
struct Button {
  const char* caption;  // null: a separator of `width`
  int command;
  int glyph;
  int width;
};

void InsertButtons(TControlBar* bar, const Button* buttons, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Button& b = buttons[i];
    if (!b.caption) {
      bar->Insert(new TSeparatorGadget(b.width));
      continue;
    }
    bar->Insert(
        new TModButtonGadget(b.glyph, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false, b.caption));
  }
}

std::string InFolder0(const char* name) { return std::string(Settings.wpath[0]) + name; }

void TellCannotOpen(TWindow* owner, const std::string& path) {
  char text[300];
  // A path too long for the 300 bytes is cut, and the message then loses its end.
  std::snprintf(text, sizeof text, "%s が開けません。", path.c_str());
  MessageBox(owner, text, ApplicationBoxCaption(), MB_OK);
}

}  // namespace

// ---- the miscellany window

DEFINE_RESPONSE_TABLE(MiscelWindow, TDecoratedFrame,
  EV_COMMAND(CM_MISC_CHECK_RULES, CmCheckRules),
  EV_COMMAND(CM_MISC_FORMS, CmForms),
  EV_COMMAND(CM_MISC_CLOSE, CmClose),
  EV_COMMAND(CM_MISC_HELP, CmHelp));

MiscelWindow::MiscelWindow(TWindow* parent, MiscelWindowCl* client) : TDecoratedFrame(parent, "いろいろ", client) {
  SetAcceleratorTable(kPageWindowAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  const Button kButtons[] = {{"チェック\nファイル作成", CM_MISC_CHECK_RULES, kFormGlyph, 0},
                             {nullptr, 0, 0, 20},
                             {"用紙", CM_MISC_FORMS, kKindGlyph, 0},
                             {nullptr, 0, 0, 20},
                             {nullptr, 0, 0, 20},
                             {"終了^e", CM_MISC_CLOSE, kKindGlyph, 0}};
  InsertButtons(bar, kButtons, std::size(kButtons));
  Insert(*bar, Top);
  auto* status = new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight);
  status->SetText("チェックファイルの作成、無記入用紙のプリントなどをします。");
  Insert(*status, Bottom);
}

// The new window is given this window's parent where there is one, so closing this window does not
// take the new one with it.
void MiscelWindow::CmCheckRules() { OpenCheckRuleWindow(GetParent() ? GetParent() : this); }

// The parent is chosen as in CmCheckRules, so the forms window can outlast this one.
void MiscelWindow::CmForms() {
  auto* client = new FormWindowCl();
  auto* window = new FormWindow(GetParent() ? GetParent() : this, client);
  if (window->Create()) window->Show(SW_SHOW);
}

// Posting the close lets the command handler finish before the window is destroyed.
void MiscelWindow::CmClose() {
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}

void MiscelWindow::CmHelp() { ShowHelp(this, kMiscHelpContext); }

void OpenMiscWindow(MokWindow& frame) {
  auto* window = new MiscelWindow(&frame, new MiscelWindowCl());
  if (window->Create()) window->Show(SW_SHOW);
}

// ---- the blank forms

void FormWindowCl::SetupWindow() {
  // No form is chosen at the start; the path is emptied before the base set-up runs.
  TemplatePath[0] = '\0';
  PpWdw::SetupWindow();
}

void FormWindowCl::Paint(TDC& dc, bool, const TRect&) { ShowPage(dc); }

// The result says whether the form was loaded, not whether a sheet was printed: a cancelled print
// still returns true. PrintTwo relies on it to decide about the second sheet.
bool FormWindowCl::PrintBlankForm(const std::string& path, int paperKind) {
  // A blank form has no placed texts.
  ClearItems();
  // The previous form's template is released before the next is loaded, as the same client prints
  // them all.
  FreeTemplate();
  // LoadTemplate takes no argument, so the path must be in TemplatePath first; if it does not fit,
  // the load is not tried.
  if (!sjis::CopyBounded(TemplatePath, sizeof TemplatePath, path) || LoadTemplate() != kTemplateLoaded) {
    // A sheet without its form would be a blank sheet of paper.
    TemplatePath[0] = '\0';
    // The message names path, as TemplatePath has just been emptied.
    TellCannotOpen(this, path);
    return false;
  }
  // The paper kind stays in the client after the print, and CmOther uses it again.
  PaperKind = paperKind;
  PageReady = 1;
  RenderPage(PageHeight / DisplayUnit, PageHeight / DisplayUnit);
  RpPrintout printout(TemplatePath, this);
  // A sheet is counted only when PrintWindow returns 1; without a printer the page is still
  // rendered.
  if (Printer && Printer->PrintWindow(this, printout, PrintDialogWanted) == 1) ++SheetsPrinted;
  return true;
}

DEFINE_RESPONSE_TABLE(FormWindow, TDecoratedFrame,
  EV_COMMAND(CM_FORM_RECEIPT, CmReceipt),
  EV_COMMAND(CM_FORM_WELFARE, CmWelfare),
  EV_COMMAND(CM_FORM_SHAHO, CmShaho),
  EV_COMMAND(CM_FORM_KOKUHO, CmKokuho),
  EV_COMMAND(CM_FORM_KOKUHO_SUMMARY, CmKokuhoSummary),
  EV_COMMAND(CM_FORM_HEALTH_CENTRE, CmHealthCentre),
  EV_COMMAND(CM_FORM_PRESCRIPTION, CmPrescription),
  EV_COMMAND(CM_FORM_OTHER, CmOther),
  EV_COMMAND(CM_MISC_HELP, CmHelp),
  EV_COMMAND(CM_MISC_CLOSE, CmClose));

FormWindow::FormWindow(TWindow* parent, FormWindowCl* client)
    : TDecoratedFrame(parent, "用紙の印刷", client), client_(client) {
  PlacePageFrame(*this, FrameGeometry.y);
  SetAcceleratorTable(kBlankFormAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  const Button kButtons[] = {
      {"レセプトr", CM_FORM_RECEIPT, kFormGlyph, 0},
      {"社会福祉\n請求書^h", CM_FORM_WELFARE, kFormGlyph, 0},
      {nullptr, 0, 0, 10},
      {"社保請\n求書^s", CM_FORM_SHAHO, kFormGlyph, 0},
      {"国保請\n求書^k", CM_FORM_KOKUHO, kFormGlyph, 0},
      {nullptr, 0, 0, 10},
      {"国保総\n括表K", CM_FORM_KOKUHO_SUMMARY, kFormGlyph, 0},
      {nullptr, 0, 0, 10},
      {"健康\nセンターk", CM_FORM_HEALTH_CENTRE, kFormGlyph, 0},
      {"処方箋b", CM_FORM_PRESCRIPTION, kKindGlyph, 0},
      {nullptr, 0, 0, 10},
      {"その他e", CM_FORM_OTHER, kKindGlyph, 0},
      {nullptr, 0, 0, 10},
      {"ヘルプ", CM_MISC_HELP, kKindGlyph, 0},
      {"終了^e", CM_MISC_CLOSE, kKindGlyph, 0},
  };
  InsertButtons(bar, kButtons, std::size(kButtons));
  Insert(*bar, Top);
  auto* status = new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight);
  status->SetText("無記入用紙のプリントをします。");
  Insert(*status, Bottom);
}

// The result can be dropped because PrintBlankForm has already told the user of a form that can't
// be opened.
void FormWindow::Print(const char* name, int paperKind) {
  if (client_) (void)client_->PrintBlankForm(InFolder0(name), paperKind);
}

// The second sheet is tried only if the first form loaded, so a missing first form gives one error
// and no half set. The message box holds the second sheet back until the user answers it.
void FormWindow::PrintTwo(const char* first, const char* second, int paperKind) {
  if (!client_ || !client_->PrintBlankForm(InFolder0(first), paperKind)) return;
  MessageBox(this, "２枚目をプリントします。", ApplicationBoxCaption(), MB_OK);
  (void)client_->PrintBlankForm(InFolder0(second), paperKind);
}

void FormWindow::CmReceipt() { Print("recept.tmp", 0); }
void FormWindow::CmWelfare() { Print("syahuku.tmp", 0); }
void FormWindow::CmShaho() { PrintTwo("syaseik1.tmp", "syaseik2.tmp", 0); }

void FormWindow::CmKokuho() {
  // The question comes up only when electronic claims are enabled. Yes prints the two landscape
  // sheets; any other answer falls through to the ordinary single form.
  if (ElectronicClaimsEnabled && MessageBox(this, "磁気レセプト用請求書ですね。", "", MB_YESNO) == IDYES) {
    PrintTwo("jseik1.tmp", "jseik2.tmp", kPaperA4Landscape);
    return;
  }
  Print("kseik.tmp", 0);
}

void FormWindow::CmKokuhoSummary() { Print("soka.tmp", 0); }
void FormWindow::CmHealthCentre() { Print("kenko.tmp", 0); }

// The slip's form says on its first line whether it is a B5 form.
void FormWindow::CmPrescription() {
  // The file is read here only to choose the paper; Print then has the client load it as a
  // template.
  const std::string path = InFolder0("rp.tmp");
  std::string text;
  if (!files::ReadFile(path, text)) {
    TellCannotOpen(this, path);
    return;
  }
  // Without a line end, end is npos and substr takes the whole text, which Cut then limits to 48
  // bytes.
  size_t end = text.find_first_of("\r\n");
  std::string first = sjis::Cut(text.substr(0, end), kFirstLineLength);
  // A first line with a "B" in it, such as "B5", selects B5 portrait. Any other, an empty one
  // included, selects A5 portrait.
  Print("rp.tmp", first.find('B') != std::string::npos ? kPaperB5Portrait : kPaperA5Portrait);
}

// Offers the templates of the work folder in a pick list and prints the chosen one. A name
// qualifies when it holds ".tmp" in lower case anywhere, not just at its end.
void FormWindow::CmOther() {
  std::vector<FolderRow> rows(kFolderRowsMax);
  const int n = ListFolderSorted(rows.data(), kFolderRowsMax, Settings.wpath[0], false);
  std::vector<char> records;
  for (int i = 0; i < n; ++i) {
    if (!std::strstr(rows[size_t(i)], ".tmp")) continue;
    // The record is zeroed first, so the bytes after a short name are null and the rows keep their
    // fixed width.
    char record[kPickRecordWidth] = {};
    (void)sjis::CopyBounded(record, sizeof record, rows[size_t(i)]);
    records.insert(records.end(), record, record + kPickRecordWidth);
  }
  // With no template found there is nothing to offer, so the dialog is not opened.
  if (records.empty()) return;
  // An all-zero row closes the list after the last name.
  records.insert(records.end(), kPickRecordWidth, '\0');
  static const int kNoTabStops[] = {0};
  // Starts above zero to stand for no choice, which the test after the dialog relies on.
  int picked = 1;
  FnDisplayDialog pick(this, kPickListDialogId, records.data(), kNoTabStops, &picked, kPickRecordWidth,
                       kPickHelpContext);
  // A pick list closed without a choice prints nothing.
  if (pick.Execute() != IDOK || picked > 0) return;
  PickedLine[0] = '\0';
  // The negated pick is the row: -2 leads to byte 2 x 32 = 64, the third name. The pointer is into
  // records, which must not change before the print.
  const char* name = &records[size_t(-picked) * kPickRecordWidth];
  // No paper kind is known for a freely chosen form, so the client's present one is passed back:
  // after a B5 prescription form, the next one picked here is printed as B5 too.
  if (client_) (void)client_->PrintBlankForm(InFolder0(name), client_->PaperKind);
}

void FormWindow::CmHelp() { ShowHelp(this, kBlankFormHelpContext); }

// Focus goes to the main client first, then the close is posted so that this handler can return
// before the window goes.
void FormWindow::CmClose() {
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}
