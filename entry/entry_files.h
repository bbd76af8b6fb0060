// The small text files the entry dialogs read straight from the own work
// folder: the canned comments of comment.yak, and the item text files
// (operat.sub, treat.sub, home.sub, inspect.sub) whose names may still stand
// in this month's record although the kind's loaded table lacks them.
// Nothing here writes them.
#pragma once

#include <string>
#include <vector>

class TListBox;
class TWindow;

// A line of comment.yak is read up to 79 bytes, an item text file's up to
// 63; the rest of a longer line is left out.
inline constexpr size_t kCommentLineLimit = 79;
inline constexpr size_t kItemTextLineLimit = 63;

// The lines of a text file of the own work folder, each cut to limit bytes
// on a character boundary, CR LF or LF ends, a final 0x1A dropped. A file
// that ends with a line end gives an empty last line, as a list box shows
// it. False when the file cannot be read.
[[nodiscard]] bool ReadOwnFolderLines(const char* name, size_t limit, std::vector<std::string>& lines);

// Fills the comment list from comment.yak: each line up to its first ","
// (what follows is the comment's claim code). When the file cannot be read:
// "comment.yakがありません" (owned by owner) and the list stays empty.
void LoadCommentList(TWindow* owner, TListBox& list);

// The item text file of a kind letter, or null for a kind without one.
const char* ItemTextFileName(char kind);

// The names a file of table lines in the own work folder holds: each line,
// read up to 63 bytes, up to its first blank. False when it cannot be read.
[[nodiscard]] bool ReadTableFileNames(const char* name, std::vector<std::string>& names);
// The same for the kind's item text file; false also for a kind without one.
[[nodiscard]] bool ReadItemTextNames(char kind, std::vector<std::string>& names);
