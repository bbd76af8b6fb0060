// What the file functions share among their source files; not for callers.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace files::internal
