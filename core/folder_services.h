// Folder and file services of the chart folders: the numbered file list of
// a folder, the trailing end-of-file byte of appended text files, folder
// creation and the current folder. Paths are the program's own
// (Windows-style, Shift-JIS); files:: maps and compares them.
#pragma once

#include <string_view>

constexpr int kFolderRowWidth = 32;
constexpr int kFolderRowsMax = 500;
using FolderRow = char[kFolderRowWidth];

// The plain files of folder (no folders, no hidden files), sorted by the
// number that follows the first character of the name (k123 -> 123; equal
// numbers keep the order found). Each row holds the name, a NUL and the
// size in decimal; a file whose name and size do not fit a row is not one
// of the program's and is left out. At most min(capacity, 500) rows.
// Returns the number of rows, or -1 when the folder holds none (with
// showMessages, a box whose caption is "%s フォルダはありません。").
int ListFolderSorted(FolderRow* rows, int capacity, std::string_view folder, bool showMessages);

// The number a row's name carries after its first character (the digits
// right after it; none gives 0).
long FolderRowNumber(const char* row);

// Removes one trailing 0x1A from the file; a missing file is left alone.
void StripTrailingEof(std::string_view path);

// Creates the folder (and missing parents) with the system's call. 0 when it
// exists afterwards, -1 when it could not be made.
[[nodiscard]] int MakeFolder(std::string_view path);

// Makes the folder the program's current folder. 0, or -1 when it cannot.
[[nodiscard]] int ChangeDir(std::string_view path);
