// The user's own text editor, named by the extra setting "editor" of
// mok.ini: the program and any options of its own, separated by blanks.
#pragma once

#include <string>

// Starts the editor on a file (the path as the program writes it, e.g.
// "C:\MOK\diag.ref") and does not wait for it. Without the setting the
// message "エディターが使えません。" (caption "エラー"); when the program
// cannot be started, "プログラムは実行できません。 ErrNo=%d" with the
// system's error number. Both are plain boxes. True when it started.
bool StartEditorOn(const std::string& path);
