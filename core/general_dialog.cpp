/*
 * Fills a dialog from Settings and carries the edited values back. SetupWindow copies Settings
 * into the controls; on OK, ReadFields parses them into a copy, which is compared with Settings
 * key by key, taken over as a whole and offered for saving. CmEditor goes another way: it starts
 * an editor on mok.ini and reloads the settings from the file. If that reload fails, the dialog
 * closes with a flag that makes RunGeneralDialog close the main frame too.
 */
#include "core/general_dialog.h"

#include "core/program_start.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "resources/general_dialog_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kGeneralHelpContext = 6070;
// Room for more than any field may hold, so that an over-long input is seen
// and refused instead of being cut.
constexpr int kFieldBuffer = kWorkFolderSlots * kFolderPathSize + 64;

std::string FieldText(TEdit* edit) {
  // The vector starts zeroed, so the result is an empty string if GetText writes nothing.
  std::vector<char> buffer(kFieldBuffer);
  edit->GetText(buffer.data(), kFieldBuffer);
  return buffer.data();
}

// The number at the start of a text: leading digits (a sign allowed), 0
// when there are none.
int LeadingNumber(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

void SetNumber(TEdit* edit, int value) { edit->SetText(std::to_string(value).c_str()); }

// Empty pieces are kept, so each folder keeps its position: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty piece.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> pieces;
  size_t pos = 0;
  for (;;) {
    size_t comma = text.find(',', pos);
    pieces.push_back(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    if (comma == std::string::npos) return pieces;
    pos = comma + 1;
  }
}

}  // namespace

DEFINE_RESPONSE_TABLE(GeneralDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(general_dialog::kEditor, CmEditor));

GeneralDialog::GeneralDialog(TWindow* mainFrame, int resourceId)
    : SyohDialog(mainFrame, resourceId),
      mainFrame_(mainFrame),
      systemFolder_(new TEdit(this, general_dialog::kSystemFolder)),
      workFolders_(new TEdit(this, general_dialog::kWorkFolders)),
      serialLink_(new TCheckBox(this, general_dialog::kSerialLink)),
      port_(new TEdit(this, general_dialog::kPort)),
      displayRate_(new TEdit(this, general_dialog::kDisplayRate)),
      receiptScroll_(new TEdit(this, general_dialog::kReceiptScroll)),
      receiptScrollX_(new TEdit(this, general_dialog::kReceiptScrollX)),
      printOriginX_(new TEdit(this, general_dialog::kPrintOriginX)),
      printOriginY_(new TEdit(this, general_dialog::kPrintOriginY)) {
  HelpContext = kGeneralHelpContext;
}

void GeneralDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  systemFolder_->SetText(Settings.spath);
  workFolders_->SetText(WorkFolderList(Settings).c_str());
  port_->SetText(Settings.port);
  SetNumber(displayRate_, Settings.displayrate);
  SetNumber(receiptScroll_, Settings.rpscroll[0]);
  SetNumber(receiptScrollX_, Settings.rpscroll[1]);
  SetNumber(printOriginX_, Settings.porgx);
  SetNumber(printOriginY_, Settings.porgy);
  // Any non-zero value shows as checked but is read back as 1, so a stored 2 counts as changed on
  // OK.
  serialLink_->SetCheck(Settings.RS232C != 0 ? BF_CHECKED : BF_UNCHECKED);
}

void GeneralDialog::Show(const char* text) { MessageBox(this, text, ApplicationBoxCaption(), MB_OK); }

// Stops at the first bad field, which leaves next partly filled; the caller must then discard it.
bool GeneralDialog::ReadFields(SettingsRecord& next) {
  auto tooLong = [this](const char* label) {
    std::string text = std::string(label) + " が長すぎます。";
    Show(text.c_str());
    return false;
  };
  if (!SetFolderSetting(next.spath, FieldText(systemFolder_))) return tooLong("システム");

  std::vector<std::string> pieces = SplitAtCommas(FieldText(workFolders_));
  // Pieces after the fifth are dropped; the folders after the last piece
  // become empty.
  for (int i = 0; i < kWorkFolderSlots; ++i) {
    // next arrives as a copy of Settings, so without this an old folder would stay in a slot that
    // gets no piece. "a,,b" fills slots 0 and 2 and leaves 1 empty.
    next.wpath[i][0] = '\0';
    if (static_cast<size_t>(i) >= pieces.size() || pieces[i].empty()) continue;
    if (!SetFolderSetting(next.wpath[i], pieces[i])) return tooLong("ワーク");
  }
  // Without an own work folder the program could not start again.
  if (next.wpath[0][0] == '\0') {
    Show("ワーク のフォルダを入れて下さい。");
    return false;
  }

  std::string port = FieldText(port_);
  // A length equal to the array's size is refused too, because the NUL needs the last byte.
  if (port.size() >= sizeof next.port) return tooLong("通信ポート名");
  std::snprintf(next.port, sizeof next.port, "%s", port.c_str());

  next.displayrate = LeadingNumber(FieldText(displayRate_));
  // Every preview divides by it.
  if (next.displayrate < 1) {
    Show("プリンター／ディスプレイ比 は 1 以上にして下さい。");
    return false;
  }
  // These four may be 0 or negative; a text with no leading number counts as 0.
  next.porgx = LeadingNumber(FieldText(printOriginX_));
  next.porgy = LeadingNumber(FieldText(printOriginY_));
  next.rpscroll[0] = LeadingNumber(FieldText(receiptScroll_));
  next.rpscroll[1] = LeadingNumber(FieldText(receiptScrollX_));
  next.RS232C = serialLink_->GetCheck() == BF_CHECKED ? 1 : 0;
  return true;
}

void GeneralDialog::CmOk() {
  char systemFolder[kFolderPathSize];
  // Saving must go to the folder in force before the change, and Settings.spath may already name
  // the new one by then.
  std::memcpy(systemFolder, Settings.spath, sizeof systemFolder);

  // Everything is checked before anything changes.
  SettingsRecord next = Settings;
  if (!ReadFields(next)) return;

  // Holds one bit per changed key, so that the save is told which keys to write.
  unsigned changed = 0;
  auto compare = [&changed](IniKey key, bool differs) {
    if (differs) changed |= IniKeyBit(key);
  };
  compare(IniKey::spath, std::strcmp(next.spath, Settings.spath) != 0);
  bool foldersDiffer = false;
  // All work folders share one key, so a difference in a single slot marks the whole list as
  // changed.
  for (int i = 0; i < kWorkFolderSlots; ++i) foldersDiffer |= std::strcmp(next.wpath[i], Settings.wpath[i]) != 0;
  compare(IniKey::wpath, foldersDiffer);
  compare(IniKey::port, std::strcmp(next.port, Settings.port) != 0);
  compare(IniKey::displayrate, next.displayrate != Settings.displayrate);
  compare(IniKey::porgx, next.porgx != Settings.porgx);
  compare(IniKey::porgy, next.porgy != Settings.porgy);
  compare(IniKey::rpscroll, next.rpscroll[0] != Settings.rpscroll[0] || next.rpscroll[1] != Settings.rpscroll[1]);
  compare(IniKey::RS232C, next.RS232C != Settings.RS232C);

  if (changed != 0) {
    Settings = next;
    // Settings has already been replaced here, so answering No keeps the new values in the running
    // program and leaves the file alone.
    if (MessageBox(this, "この変更を MOK.INI に書き込みますか。", "", MB_YESNO) == IDYES)
      (void)SaveIniFileChanges(systemFolder, changed);  // a failure shows its own message
  }
  if (changed & IniKeyBit(IniKey::spath)) Show("この変更は次回立ちあげた時から有効になります。");
  CloseWindow(IDOK);
}

void GeneralDialog::CmEditor() {
  // With no editor started there is nothing to reload, and the dialog stays open.
  if (StartEditorOn(std::string(Settings.spath) + "mok.ini") == EditorStart::kNoEditor) return;
  // The editor's changes are read at the next start; this reads the file as
  // it stands.
  if (!LoadIniFile(mainFrame_)) {
    // Only noted here; the main frame is closed after this dialog has ended.
    settingsLost_ = true;
    CloseWindow(IDCANCEL);
  }
}

void RunGeneralDialog(TWindow* mainFrame) {
  GeneralDialog dialog(mainFrame, general_dialog::kResourceId);
  CurrentDialog = &dialog;
  dialog.Execute();
  // Execute has returned by now, so the frame is not closed underneath a running dialog.
  if (dialog.SettingsLost() && mainFrame) mainFrame->CloseWindow(0);
}
