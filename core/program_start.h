// Starting the outside programs the settings name, the way every caller
// does it: words split at blanks into an argument vector (never a shell),
// the program not waited for, and a program that cannot be started told
// with the system's error number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TWindow;

// The words of text, split at blanks and tabs.
std::vector<std::string> SplitWords(std::string_view text);

// Starts program with args without waiting. 0, or the system's error number
// after "プログラムは実行できません。 ErrNo=%d" in a box of owner.
int StartProgramOrTell(TWindow* owner, const std::string& program, const std::vector<std::string>& args);

// The user's own text editor, named by the extra setting "editor" (its
// program and any options), started on a file (the path as the program
// writes it, e.g. "C:\MOK\diag.ref"). Without the setting "エディターが使えません。"
// (caption "エラー") and nothing is started; a program that cannot be
// started is told as above. Both are plain boxes.
enum class EditorStart { kStarted, kNoEditor, kNotStarted };
EditorStart StartEditorOn(const std::string& path);
