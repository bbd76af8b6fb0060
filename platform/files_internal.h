// What the file functions share among their source files; not for callers.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace files::internal {

// Reports a write to the observer (see SetWriteObserver).
void Written(const std::string& linuxPath);
// Keeps errno for LastError; always false, so a failure reads "return Fail();".
bool Fail();
// Writes all of data, going on after an interrupted write.
bool WriteAll(int fd, std::string_view data);
// Asks the write gate (see SetWriteGate) before a call that changes the disk;
// false (errno ENOSPC, LastError set) when the call is to fail.
bool MayWrite(const char* call, const std::string& linuxPath);

// What the program makes holds patients' data: its files are for the owner
// and the clinic's group, never for other accounts, whatever the user's
// umask (the folders of a share take the modes the share gives them).
constexpr mode_t kFileMode = 0660;
constexpr mode_t kFolderMode = 0770;
// Gives a file just created by this program kFileMode.
void GiveNewFileMode(int fd);
// Opens a file of data with flags, never through a link in its place: a
// link there fails with ELOOP and is named to the clerk. With create, a
// missing file is made afresh with kFileMode. -1 (errno set) on failure.
int OpenDataFile(const std::string& linuxPath, int flags, bool create);
// When errno is ELOOP and linuxPath is a link, tells the clerk (once per
// link and run, and only where a box can be shown) that the program neither
// reads nor writes through it. errno is kept.
void TellIfLink(const std::string& linuxPath);
// Tells the clerk that linuxPath is a link (link_notice.cpp).
void TellLink(const std::string& linuxPath);

}  // namespace files::internal
