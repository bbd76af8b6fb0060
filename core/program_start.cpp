/*
 * Mends at start what stores cut short left behind, and starts outside programs. Other subsystems
 * must hand in their repairs through AddStartRepair before RepairAfterCutShortStores runs, since
 * it walks their list once. The repair steps add their lines to one vector, which becomes both the
 * box's text and the return value. StartEditorOn splits its setting into words and leaves the
 * start and its error box to StartProgramOrTell.
 */
#include "core/program_start.h"

#include "core/closing_mark.h"
#include "core/run_files.h"
#include "core/settings.h"
#include "core/shared_list.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// A local static is built at the first call, so a repair can be added even while other files'
// globals are still being initialised.
std::vector<StartRepair>& StartRepairs() {
  static std::vector<StartRepair> repairs;
  return repairs;
}

// Lines beyond these are counted, not listed: the box must fit the screen.
constexpr size_t kListedRepairs = 30;

}  // namespace

void AddStartRepair(StartRepair repair) {
  std::vector<StartRepair>& repairs = StartRepairs();
  if (std::find(repairs.begin(), repairs.end(), repair) == repairs.end()) repairs.push_back(repair);
}

std::string RepairedText(const std::vector<std::string>& repaired, bool cutShort) {
  std::string text = cutShort ? "前回は途中で終わっていたので、次のとおり直しました。"
                              : "前回の保存で書き込めなかったところを、次のとおり直しました。";
  for (size_t i = 0; i < repaired.size() && i < kListedRepairs; ++i) text += "\n" + repaired[i];
  // With 35 lines, 30 are listed and this one says 5 more; with exactly 30 it is left out.
  if (repaired.size() > kListedRepairs) text += "\nほか " + std::to_string(repaired.size() - kListedRepairs) + " 件";
  return text;
}

std::vector<std::string> RepairAfterCutShortStores(TWindow* owner) {
  std::vector<std::string> repaired;
  // The stores to finish first: a repair below may itself store.
  size_t caughtUp = 0;
  // caughtUp picks the box's wording below: with caughtUp 2 and two lines in all, 2 < 2 is false
  // and the text speaks of the last store; one line more from a later step gives 2 < 3, the text
  // for a run cut short.
  FinishCutShortStores(owner, &repaired, &caughtUp);
  FinishCutShortClosings(owner, &repaired);
  run_files::FinishCutShortRunFiles(owner, &repaired);
  // A repair must not call AddStartRepair from here: growing the vector would invalidate this
  // loop.
  for (StartRepair repair : StartRepairs()) repair(owner, repaired);
  std::vector<std::string> removed;
  for (int i = 0, n = WorkFolderCount(); i < n; ++i) files::RemoveLeftoverNewFiles(Settings.wpath[i], &removed);
  for (const std::string& path : removed) repaired.push_back("書きかけのまま残ったファイル " + path + " を消しました。");
  for (const std::string& path : TPrinter::RemoveLeftoverPdfParts())
    repaired.push_back("印刷の途中で残ったファイル " + sjis::FromUtf8(path) + " を消しました。");
  // Only mirrors and lists that stores which ended could not reach: this
  // PC's last run did not end midway, and the title must not say so.
  if (!repaired.empty())
    MessageBox(owner, RepairedText(repaired, caughtUp < repaired.size()).c_str(), "起動時の修復", MB_OK);
  return repaired;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Trailing blanks leave i at start, so no empty word is added. Quotes have no special meaning.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

int StartProgramOrTell(TWindow* owner, const std::string& program, const std::vector<std::string>& args) {
  int error = program.empty() ? ENOENT : process::Start(program, args, std::string(), process::Wait::No);
  if (error != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "プログラムは実行できません。 ErrNo=%d", error);
    MessageBox(owner, text, "", MB_OK);
  }
  return error;
}

EditorStart StartEditorOn(const std::string& path) {
  char editor[512];
  std::vector<std::string> words;
  if (GetExtraSetting("editor", editor, sizeof editor)) words = SplitWords(editor);
  if (words.empty()) {
    MessageBox(nullptr, "エディターが使えません。", "エラー", MB_OK);
    return EditorStart::kNoEditor;
  }
  std::vector<std::string> args(words.begin() + 1, words.end());
  // The file goes last, as one argument, so blanks in its path do not split it.
  args.push_back(files::LinuxPath(path));
  return StartProgramOrTell(nullptr, words[0], args) == 0 ? EditorStart::kStarted : EditorStart::kNotStarted;
}
