#include "core/program_start.h"

#include "core/settings.h"
#include "core/shared_list.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/process.h"

#include <cerrno>
#include <cstdio>

void RepairAfterCutShortStores(TWindow* owner) {
  for (int i = 0, n = WorkFolderCount(); i < n; ++i) files::RemoveLeftoverNewFiles(Settings.wpath[i]);
  FinishCutShortStores(owner);
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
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
  args.push_back(files::LinuxPath(path));
  return StartProgramOrTell(nullptr, words[0], args) == 0 ? EditorStart::kStarted : EditorStart::kNotStarted;
}
