// The clerk's notice of a link found where a file of data should be: the
// program neither reads nor writes through it (an account that may write in
// the clinic's folders could otherwise lead a store or a read to any file
// the clerk may reach).
#include "platform/files.h"
#include "platform/files_internal.h"

#include "platform/modal.h"
#include "platform/sjis.h"

#include <mutex>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

std::mutex g_mutex;
std::set<std::string> g_told;     // the links told of: path, file and when it was made
std::set<std::string> g_pending;  // found on threads that show no box

bool OnMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }

void Tell(const std::string& linuxPath) {
  {
    // A run of a thousand receipts that finds its tally a link tells of it
    // once, then fails each write as ever. A link made anew in its place
    // (another file, made at another moment) is told of again.
    struct stat st {};
    const bool there = ::lstat(linuxPath.c_str(), &st) == 0;
    const std::string key = linuxPath + '\n' +
                            (there ? std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
                                         std::to_string(st.st_ctim.tv_sec) + '.' + std::to_string(st.st_ctim.tv_nsec)
                                   : std::string());
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_told.insert(key).second) return;
  }
  const std::string text = sjis::FromUtf8(linuxPath) +
                           " はリンクです。リンクの先は読みも書きもしません。リンクを元のファイルに置き換えて下さい。";
  MessageBox(nullptr, text.c_str(), "エラー", MB_OK);
}

}  // namespace

void TellLinksFoundMeanwhile() {
  if (!OnMainThread()) return;
  std::vector<std::string> paths;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    paths.assign(g_pending.begin(), g_pending.end());
    g_pending.clear();
  }
  for (const std::string& path : paths) Tell(path);
}

namespace internal {

void TellLink(const std::string& linuxPath) {
  // A box is shown on the main thread only. A worker that refuses boxes
  // counts the refusal, and its work is done again where the clerk sees it;
  // what any other worker finds waits for TellLinksFoundMeanwhile.
  if (!OnMainThread()) {
    if (!RefuseModalHere()) {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_pending.insert(linuxPath);
    }
    return;
  }
  if (!RefuseModalHere()) Tell(linuxPath);
}

}  // namespace internal

}  // namespace files
