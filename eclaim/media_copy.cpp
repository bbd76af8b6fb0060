#include "eclaim/media_copy.h"

#include "core/program_start.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "eclaim/claim_writer.h"
#include "eclaim/jiki_dialog.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "resources/jiki_check_dialog_ids.h"

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

int Tell(TWindow* owner, const std::string& text, const char* caption = nullptr, unsigned flags = MB_OK) {
  return MessageBox(owner, text.c_str(), caption ? caption : ApplicationBoxCaption(), flags);
}

// The browser gives a folder without a final separator; the names below it
// are put behind one, so that a copy never lands beside the folder as
// "fooRECEIPTC.UKE".
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && !files::EndsWithBackslash(folder)) folder += '/';
  return folder;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

bool EndsWithNoCase(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// 処方書込: the prescription slips of the month before the claim file's
// month ("Syoho" with that month and the day, ".txt"), each under its own
// name into the chosen folder.
void CopyPrescriptionTexts(TWindow* owner, const std::string& folder, int claimFileMonth) {
  const std::string work = Settings.wpath[0];
  char prefix[24];
  std::snprintf(prefix, sizeof prefix, "Syoho%02d", claimFileMonth == 1 ? 12 : claimFileMonth - 1);
  std::vector<files::FolderEntry> entries;
  if (!files::ListFolder(work, entries)) return;
  for (const files::FolderEntry& e : entries) {
    if (e.isFolder || !StartsWithNoCase(e.name, prefix) || !EndsWithNoCase(e.name, ".txt")) continue;
    if (!files::CopyFile(work + e.name, folder + e.name)) (void)Tell(owner, "処方ファイルをコピーできません");
  }
}

// Yes of the medium question: the file as the payer's name in a new folder
// of the kind, year and month below the chosen one, and under its own name
// in the chosen folder. False when a failure ends the command.
bool CopyIntoMonthFolder(TWindow* owner, int kind, const std::string& folder, const std::string& data,
                         const files::LocalDateTime& written) {
  char monthFolder[1024];
  std::snprintf(monthFolder, sizeof monthFolder, "%s%s%u年%u月", folder.c_str(), MediaKindName(kind),
                static_cast<unsigned>(written.year % 100), static_cast<unsigned>(written.month));
  if (!files::MakeFolder(monthFolder)) {
    (void)Tell(owner, std::string(monthFolder) + " フォルダは作れません。");
    return false;
  }
  if (!files::ReplaceFile(std::string(monthFolder) + "/" + SubmissionFileName(kind), data)) {
    (void)Tell(owner, std::string(SubmissionFileName(kind)) + "をコピーできません");
    return false;
  }
  // The own work folder chosen: the claim file is already there.
  const std::string ownName = folder + MediaClaimFileName(kind);
  if (!files::SameFolder(ownName, std::string(Settings.wpath[0]) + MediaClaimFileName(kind)) &&
      !files::ReplaceFile(ownName, data)) {
    (void)Tell(owner, "jcsvファイルをコピーできません");
    return false;
  }
  return true;
}

// No of the medium question: the file alone at the root of an empty medium.
// False when the user or a failure ends the command.
bool WriteToEmptyMedium(TWindow* owner, int kind, const std::string& folder, const std::string& claimPath,
                        const std::string& data, const files::LocalDateTime& t) {
  const char* name = MediaKindName(kind);
  char text[1024];
  std::snprintf(text, sizeof text,
                "%sの %s %u/%u/%u %u:%u:%u を書き込みます。\n新しい空のフロッピーに%sのラベルをつけてドライブに入れて下さい。",
                name, claimPath.c_str(), static_cast<unsigned>(t.year % 100), static_cast<unsigned>(t.month),
                static_cast<unsigned>(t.day), static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                static_cast<unsigned>(t.second), name);
  if (Tell(owner, text, nullptr, MB_OKCANCEL) != IDOK) return false;
  std::vector<files::FolderEntry> entries;
  if (!files::ListFolder(folder, entries)) {
    (void)Tell(owner, "フロッピーに異常があります。調べて始めからやり直してください。");
    return false;
  }
  if (!entries.empty()) {
    (void)Tell(owner, "フロッピーが空ではありません。調べて始めからやり直してください。");
    return false;
  }
  if (!files::ReplaceFile(folder + SubmissionFileName(kind), data)) {
    (void)Tell(owner, "フロッピーに異常があります。調べて始めからやり直してください。");
    return false;
  }
  (void)Tell(owner, std::string(name) + " 書き込み終わりました。");
  return true;
}

}  // namespace

const char* MediaClaimFileName(int claimKind) {
  switch (claimKind) {
    case kClaimShaho: return "jcsvs.uke";
    case kClaimKokuho: return "jcsvk.uke";
    case kClaimRosai: return "jcsvr.uke";
    case kClaimKouki: return "jcsvkou.uke";
    default: return "jcsvkk.uke";
  }
}

const char* MediaKindName(int claimKind) {
  switch (claimKind) {
    case kClaimShaho: return "社保";
    case kClaimKokuho: return "国保";
    case kClaimRosai: return "労災";
    case kClaimKouki: return "後期高齢";
    default: return "国保+後期高齢";
  }
}

// The labour-accident insurer reads its own name in the month folder as on
// a medium of its own.
const char* SubmissionFileName(int claimKind) { return claimKind == kClaimRosai ? "ROUSAIC.UKE" : "RECEIPTC.UKE"; }

void WriteClaimMedia(TWindow* owner) {
  for (;;) {
    int kind = kClaimNone, fullWidth = 0;
    if (!AskClaimKind(owner, kind, fullWidth)) return;
    // Every copy is made from these bytes, each written whole.
    const std::string claimPath = std::string(Settings.wpath[0]) + MediaClaimFileName(kind);
    std::string data;
    files::LocalDateTime written;
    if (!files::FileExists(claimPath) || !files::ReadFile(claimPath, data) ||
        !files::ModificationTime(claimPath, written)) {
      (void)Tell(owner, claimPath + " ファイルを開けません。");
      return;
    }
    std::string folder;
    if (!AskFolder(owner, folder) || folder.empty()) return;
    folder = WithSeparator(folder);
    if (kind == kClaimPrescription) {
      CopyPrescriptionTexts(owner, folder, written.month);
      continue;
    }
    const int medium = Tell(owner,
                            "HD,USBメモリ等で選択フォルダ下に保険種年月フォルダを作り書込みは「はい」\n"
                            "フロッピーに書込みは「いいえ」\n中止は「キャンセル」",
                            "", MB_YESNOCANCEL);
    if (medium == IDYES && !CopyIntoMonthFolder(owner, kind, folder, data, written)) return;
    if (medium == IDNO && !WriteToEmptyMedium(owner, kind, folder, claimPath, data, written)) return;
  }
}

int StartClaimChecker(TWindow* owner, const std::string& claimFileName) {
  const std::string work = Settings.wpath[0];
  const std::string target = work + claimFileName;
  // In the usual install the current folder is the own work folder: the
  // file is then already where the checker looks.
  const std::string source = files::CurrentFolder() + "/" + claimFileName;
  if (!files::SameFolder(source, target) && !files::CopyFile(source, target))
    (void)Tell(owner, "jcsvファイルコピーできません");

  std::string program;
  std::vector<std::string> args;
  char command[512];
  if (GetExtraSetting("rececheck", command, sizeof command)) {
    std::vector<std::string> words = SplitWords(command);
    if (!words.empty()) {
      program = words[0];
      args.assign(words.begin() + 1, words.end());
    }
  }
  if (program.empty()) program = files::LinuxPath(std::string(Settings.spath) + "rececheck.exe");
  args.push_back(files::LinuxPath(target));
  const int error = process::Start(program, args, files::LinuxPath(Settings.spath), process::Wait::No);
  if (error != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "プログラムは実行できません。 ErrNo=%d", error);
    (void)MessageBox(nullptr, text, "", MB_OK);
  }
  return error;
}

using namespace jiki_check_dialog;

DEFINE_RESPONSE_TABLE(JikiCheckDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

JikiCheckDialog::JikiCheckDialog(TWindow* parent) : SyohDialog(parent, kDialogId) {
  errorFileBox_ = new TCheckBox(this, kErrorFileBox);
  shaho_ = new TRadioButton(this, kShahoRadio);
  kokuho_ = new TRadioButton(this, kKokuhoRadio);
  kouki_ = new TRadioButton(this, kKoukiRadio);
  rosai_ = new TRadioButton(this, kRosaiRadio);
  kokuhoKouki_ = new TRadioButton(this, kKokuhoKoukiRadio);
}

JikiCheckDialog::~JikiCheckDialog() = default;

void JikiCheckDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  HelpContext = kHelpContext;
  shaho_->SetCheck(BF_CHECKED);
  // Without electronic claims the labour-accident file does not exist.
  if (!ElectronicClaimsEnabled) {
    rosai_->Show(SW_HIDE);
    rosai_->EnableWindow(false);
  }
}

void JikiCheckDialog::CmOk() {
  // The last file checked wins, in this order.
  const struct {
    TRadioButton* radio;
    const char* name;
  } order[] = {{shaho_, "jcsvs"}, {kokuho_, "jcsvk"}, {kouki_, "jcsvkou"}, {rosai_, "jcsvr"}, {kokuhoKouki_, "jcsvkk"}};
  std::string name = "jcsvs";
  for (const auto& o : order)
    if (o.radio->GetCheck() == BF_CHECKED && (o.radio != rosai_ || ElectronicClaimsEnabled)) name = o.name;
  name += errorFileBox_->GetCheck() == BF_CHECKED ? ".err" : ".uke";
  (void)StartClaimChecker(this, name);
  CloseWindow(IDOK);
}

void RunClaimCheck(TWindow* owner) {
  JikiCheckDialog dialog(owner);
  (void)dialog.Execute();
}
