// What the program does as it starts besides reading its tables: mending
// what stores cut short left behind. And starting the outside programs the
// settings name, the way every caller does it: words split at blanks into an
// argument vector (never a shell), the program not waited for, and a program
// that cannot be started told with the system's error number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TWindow;

// A repair that a subsystem above the core runs at start (a change of
// several files cut short, finished or undone): it appends one line for
// each thing it repaired, naming the chart, the visit and the file.
using StartRepair = void (*)(TWindow* owner, std::vector<std::string>& repaired);
// Adds a repair to those the start runs after its own; a repair added twice
// runs once.
void AddStartRepair(StartRepair repair);

// After a crash, a killed program or a power cut: the charts themselves are
// whole, but the hidden new files of the stores cut short are litter in
// every work folder, a visit stored without its money-list line gets it now
// and every mirror's copy of its chart is brought level with the own
// folder's (core/shared_list.h), and the repairs added above run. What was repaired
// is told in one box (owner's), its lines returned; nothing repaired, no box.
std::vector<std::string> RepairAfterCutShortStores(TWindow* owner);

// The box's text for the lines repaired; cutShort false when every one of
// them tells of what a store that ended could not reach then.
std::string RepairedText(const std::vector<std::string>& repaired, bool cutShort = true);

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
