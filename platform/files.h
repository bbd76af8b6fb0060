// Files and folders for the program. Every path the program keeps is a
// Shift-JIS, Windows-style path as it is stored in settings and data
// ("C:\MOK\k\k123", "k\k123", "/home/clinic/mok\k\k123"); these functions map
// it to a Linux path themselves, so no caller ever builds a Linux path.
//
// Mapping rules (LinuxPath):
// - "\" and "/" both separate components; a 0x5C that is the second byte of a
//   double-byte character is part of the name, not a separator;
// - a drive "X:" maps to the folder named by the environment variable
//   MOK_DRIVE_X (upper-case letter), or to /mnt/x when it is not set;
// - a component that does not exist with its exact spelling is matched
//   case-insensitively (single-byte letters only) against the names in its
//   folder, as Windows would find it;
// - names are converted from Shift-JIS to UTF-8 for the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace files {

std::string LinuxPath(std::string_view path);

// Reads a whole file. False when it cannot be opened or read.
bool ReadFile(std::string_view path, std::string& out);

// Replaces a whole file: the data goes into a new file beside it, is flushed
// to disk and renamed over the old one, so a crash or a full disk never
// leaves half a file. False (and the old file untouched) on any failure.
// Each writer (PC and thread) has a new file of its own, so two PCs replacing
// one shared file at once never mix their data: the last rename wins whole.
bool ReplaceFile(std::string_view path, std::string_view data);
// The Linux path of the new file that ReplaceFile(path, ...) writes when
// called from this thread (tests put something in its way to make it fail).
std::string NewFilePath(std::string_view path);

// Appends to a file, creating it when missing.
bool AppendToFile(std::string_view path, std::string_view data);

// Removes the last byte of a file when it is 0x1A (the end mark of text files
// that are appended to).
bool StripTrailingEofByte(std::string_view path);

bool FileExists(std::string_view path);    // a plain file
bool FolderExists(std::string_view path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool MakeFolder(std::string_view path);
bool DeleteFile(std::string_view path);
// Copies a file; the target is replaced whole as by ReplaceFile.
bool CopyFile(std::string_view from, std::string_view to);
bool RenameFile(std::string_view from, std::string_view to);
// Size in bytes, or -1 when the file does not exist.
int64_t FileSize(std::string_view path);

struct FolderEntry {
  std::string name;  // Shift-JIS
  int64_t size = 0;
  bool isFolder = false;
  bool isHidden = false;  // a name beginning with "."
};
// The entries of a folder (without "." and ".."), in no particular order.
bool ListFolder(std::string_view path, std::vector<FolderEntry>& out);

// The process's current folder, as a Shift-JIS Linux path without a final
// separator, and changing it.
std::string CurrentFolder();
bool ChangeFolder(std::string_view path);

// The error number of the last failed call of this module, for messages.
int LastError();

// Called with the Linux path of every file written (replaced, appended,
// copied, renamed into place), after the write. The scripted runner prints
// them; null turns it off.
using WriteObserver = void (*)(const std::string& linuxPath);
void SetWriteObserver(WriteObserver observer);

}  // namespace files
