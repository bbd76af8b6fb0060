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
//
// Files hold patients' data. A new file is made with mode 0660 and a new
// folder with 0770, whatever the user's umask, so that no account outside
// the owner and the clinic's group reads them; a file that is replaced whole
// keeps the mode and group it had. No file is read, appended to, cut or
// locked through a link in its place (the call fails with LastError ELOOP,
// and the clerk is told which file is a link); a whole-file write replaces
// the link itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace files {

std::string LinuxPath(std::string_view path);

// Reads a whole file. False when it cannot be opened or read.
[[nodiscard]] bool ReadFile(std::string_view path, std::string& out);

// Which file a path held and when it was last changed: equal stamps mean
// the file has not been replaced, resized or written since (every whole-file
// write renames a new file into place, which changes the stamp).
struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = -1;
  int64_t modified = 0, changed = 0;  // nanoseconds
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
           changed == o.changed;
  }
  bool operator!=(const FileStamp& o) const { return !(*this == o); }
};
// ReadFile that also gives the stamp of the very file it read.
[[nodiscard]] bool ReadFile(std::string_view path, std::string& out, FileStamp& stamp);
// The stamp of a plain file; false when there is none.
[[nodiscard]] bool StampOf(std::string_view path, FileStamp& stamp);

// A folder held open while this lives, so that the stamps of many of its
// files are looked up by name, without the folder's path being taken apart
// and walked for each.
class HeldFolder {
public:
  explicit HeldFolder(std::string_view path);
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  // As StampOf(path) for a path of this folder ("<folder>\\<name>"); a
  // path of any other folder is looked up as StampOf looks it up.
  [[nodiscard]] bool StampOf(std::string_view path, FileStamp& stamp) const;

private:
  std::string path_;  // as given, without a final separator
  int fd_ = -1;
};

// One file of ReadFiles: its path in, its bytes and stamp out when ok.
struct FileRead {
  std::string path;
  std::string bytes;
  FileStamp stamp;
  bool ok = false;
};
// Reads every file as ReadFile does, a few at once: a folder of charts
// waits on the disk, or on the share the folder lies on, far more than on
// the processor. Where no thread can be started, one by one.
void ReadFiles(std::vector<FileRead>& reads);

// Replaces a whole file: the data goes into a new file beside it, is flushed
// to disk and renamed over the old one, so a crash or a full disk never
// leaves half a file. False (and the old file untouched) on any failure.
//
// The new file is hidden beside the target (".chart.<PC>.<n>.new"). Each
// writer holds a lock on the one it writes, and takes the first that no live
// writer holds, so two writers at once (two PCs, two programs, the receive
// thread) never mix their data: the last rename wins whole. A new file left
// by a writer that was killed midway is no one's, and may even be a second
// name of the live file: the next store of the same file removes its name
// and creates its own new file afresh, never writing into it, and
// RemoveLeftoverNewFiles clears the rest at start-up.
[[nodiscard]] bool ReplaceFile(std::string_view path, std::string_view data);
// ReplaceFile for a report the program writes anew each time it runs (the
// lists of a monthly run): through a new file renamed over the old, as
// ReplaceFile, but neither the file nor its folder is flushed to disk first.
// A crash of the program never leaves half of it. A power cut may leave the
// report before, or an empty one, and a disk that tells of a failed write
// only when the file is closed (a full network share) may leave it short;
// that write is reported as failed all the same, and the next run writes
// the report again.
[[nodiscard]] bool ReplaceReportFile(std::string_view path, std::string_view data);
// The Linux path of the new file that ReplaceFile(path, ...) writes when no
// other writer is at work on the same file (tests put something in its way
// to make it fail).
std::string NewFilePath(std::string_view path);

// Creates a file that must not exist yet (a new patient's chart): like
// ReplaceFile, all of it or nothing, but an existing file is never replaced,
// even when another PC creates it at the same moment.
enum class CreateResult { kCreated, kExists, kFailed };
[[nodiscard]] CreateResult CreateNewFile(std::string_view path, std::string_view data);

// Removes, in the folder and in each folder directly below it, the new files
// that this PC's writers left when they were killed midway. A new file that
// a live writer holds is left alone. The number of files removed; removed,
// when given, gains the Shift-JIS path of each (folder, "\\" and names).
int RemoveLeftoverNewFiles(std::string_view folder, std::vector<std::string>* removed = nullptr);

// Holds an exclusive lock on a hidden lock file in a folder for as long as it
// lives, between threads, programs and (on a shared folder that supports
// locks) PCs. Read-modify-write of a shared file (a counter in chart.hed)
// happens under it, so that no writer undoes another's raise. A folder where
// no lock can be had (read-only, no lock support) is not locked; the write
// that follows then fails or goes on as it would without the lock.
//
// With a wait in milliseconds, it waits no longer than that for another
// holder to let go (0: one try), and then holds nothing: Busy() tells that
// case apart from a folder where no lock can be had at all.
class FolderLock {
public:
  FolderLock(std::string_view folder, const char* lockName);
  FolderLock(std::string_view folder, const char* lockName, int waitMilliseconds);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Locked() const { return fd_ >= 0; }
  bool Busy() const { return busy_; }
  // A link stands in the lock file's place (the clerk has been told): no
  // lock is had, though the folder may lock.
  bool Linked() const { return linked_; }

private:
  int fd_ = -1;
  bool busy_ = false;
  bool linked_ = false;
};

// Appends to a file, creating it when missing.
[[nodiscard]] bool AppendToFile(std::string_view path, std::string_view data);

// Removes the last byte of a file when it is 0x1A (the end mark of text files
// that are appended to).
[[nodiscard]] bool StripTrailingEofByte(std::string_view path);
// Both in one: the data appended after the file's last byte, or in its
// place when that is 0x1A; the file is created when missing.
[[nodiscard]] bool AppendToFileBeforeEofByte(std::string_view path, std::string_view data);

// A file appended to again and again, kept open while this lives: the
// first append is made as AppendToFileBeforeEofByte makes it, the others
// after it (the file is this object's to append to while it is held), and
// each is on disk when it returns. The file is opened at the first append
// (and again after a failed one).
class HeldAppendFile {
public:
  explicit HeldAppendFile(std::string path) : path_(std::move(path)) {}
  ~HeldAppendFile();
  HeldAppendFile(const HeldAppendFile&) = delete;
  HeldAppendFile& operator=(const HeldAppendFile&) = delete;
  [[nodiscard]] bool Append(std::string_view data);
  const std::string& Path() const { return path_; }

private:
  void Close();
  std::string path_;
  std::string linuxPath_;
  int fd_ = -1;
};

bool FileExists(std::string_view path);    // a plain file
bool FolderExists(std::string_view path);
// Creates the folder and any missing parents; true when it exists afterwards.
[[nodiscard]] bool MakeFolder(std::string_view path);
[[nodiscard]] bool DeleteFile(std::string_view path);
// Copies a file; the target is replaced whole as by ReplaceFile.
[[nodiscard]] bool CopyFile(std::string_view from, std::string_view to);
[[nodiscard]] bool RenameFile(std::string_view from, std::string_view to);
// Size in bytes, or -1 when the file does not exist.
int64_t FileSize(std::string_view path);
// When the file was last written, in local time.
struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
[[nodiscard]] bool ModificationTime(std::string_view path, LocalDateTime& out);
// How many seconds ago the file was last written, by this PC's clock (less
// than zero when the file's time is ahead of it, as a share's server clock
// may be). False when the file cannot be looked up.
[[nodiscard]] bool SecondsSinceWritten(std::string_view path, int64_t& seconds);

struct FolderEntry {
  std::string name;  // Shift-JIS
  int64_t size = 0;
  bool isFolder = false;
  bool isHidden = false;  // a name beginning with "."
};
// The entries of a folder (without "." and ".."), in no particular order.
// withSizes false leaves every size at -1 and looks an entry up only where
// the folder does not tell whether it is a folder (a listing of thousands
// of charts that reads each of them anyway).
[[nodiscard]] bool ListFolder(std::string_view path, std::vector<FolderEntry>& out, bool withSizes = true);

// The process's current folder, as a Shift-JIS Linux path without a final
// separator, and changing it. exact, when given, is false when a name on the
// way holds a character that Shift-JIS cannot write (it shows as "?").
std::string CurrentFolder(bool* exact = nullptr);
[[nodiscard]] bool ChangeFolder(std::string_view path);

// ---- paths compared and trimmed (folder_paths.cpp)

// A text as the user is shown it: every Linux path in it (a word that starts
// with "/") written with "/" only, so that "/home/clinic/mok\zsyukei.hen"
// shows as "/home/clinic/mok/zsyukei.hen". A path ends at a blank, a line
// end or a closing bracket. The places of charts and files the data keeps
// ("k\k123", "C:\MOK\") are shown as the clerk knows them.
std::string ShownPaths(std::string_view text);

// True when the path ends with a "\" of its own (a 0x5C that is the second
// byte of a double-byte character does not count).
bool EndsWithBackslash(std::string_view path);
// The path without its final separators ("\" or "/"); a root "/" stays.
std::string WithoutFinalSeparator(std::string_view path);
// Whether the current folder is folder: as texts, with the letter case of
// single-byte letters and final separators ignored, as the desk system
// compared them; or as the file system finds them (SameFolder), so that a
// folder reached through a link or a mount is the folder all the same.
bool IsCurrentFolder(std::string_view folder);
// Paths compare as the folders and files they name, not as texts: after
// mapping to the disk, making them absolute and resolving ".", "..", links
// and a final separator. "/mnt/pc2/data/mok/" is not the own "/data/mok/"
// although it contains it.
bool SameFolder(std::string_view a, std::string_view b);
// True when path is folder itself or lies below it.
bool PathInFolder(std::string_view path, std::string_view folder);

// The error number of the last failed call of this module, for messages.
int LastError();

// Asked before every call of this module that changes the disk (a file
// replaced, created, appended to, cut, copied, renamed or deleted, a folder
// made, exchanged or removed), with the call's name and the Linux path it
// changes. A gate that returns false makes the call fail at once with ENOSPC,
// as a full disk would, and nothing is changed. Tests use it to fail or end
// a process before the Nth write; null (the default) lets every call through.
using WriteGate = bool (*)(const char* call, const std::string& linuxPath);
void SetWriteGate(WriteGate gate);

// Tells the clerk of the links that calls on other threads (a background
// writer, ReadFiles' readers) found in a file's place, where no box can be
// shown. Called on the main thread after such work; elsewhere it does nothing.
void TellLinksFoundMeanwhile();

// Swaps the names of two folders in one step, so that whoever looks up
// either name finds one of the two whole, never neither. False (with
// LastError EINVAL, ENOSYS or EOPNOTSUPP) on a file system that cannot do
// it in one step; the caller then renames one after the other itself.
[[nodiscard]] bool ExchangeFolders(std::string_view a, std::string_view b);
// Removes a folder and everything below it. True when it is gone.
[[nodiscard]] bool RemoveFolderTree(std::string_view path);

// Called with the Linux path of every file written (replaced, appended,
// copied, renamed into place), after the write. The scripted runner prints
// them; null turns it off.
using WriteObserver = void (*)(const std::string& linuxPath);
void SetWriteObserver(WriteObserver observer);

}  // namespace files
