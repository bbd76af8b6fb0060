/*
 * Splits the "editor" setting at blanks and tabs into a program and its options, then starts it
 * with the file added. Failures are shown in a box and returned as false.
 */
#include "core/editor_program.h"

#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/process.h"

#include <cstdio>
#include <string>
#include <vector>

bool StartEditorOn(const std::string& path) {
  char editor[512];
  std::vector<std::string> words;
  if (GetExtraSetting("editor", editor, sizeof editor)) {
    for (const char* p = editor; *p;) {
      while (*p == ' ' || *p == '\t') ++p;
      const char* start = p;
      while (*p && *p != ' ' && *p != '\t') ++p;
      if (p > start) words.emplace_back(start, p);
    }
  }
  // Also catches a setting of blanks only, and must come before words.begin() + 1 is formed.
  if (words.empty()) {
    MessageBox(nullptr, "エディターが使えません。", "エラー", MB_OK);
    return false;
  }
  std::vector<std::string> args(words.begin() + 1, words.end());
  // The path goes last as one argument, so blanks in it do not split it.
  args.push_back(files::LinuxPath(path));
  const int error = process::Start(words[0], args, std::string(), process::Wait::No);
  if (error != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "プログラムは実行できません。 ErrNo=%d", error);
    MessageBox(nullptr, text, "", MB_OK);
    return false;
  }
  return true;
}
