#include "core/received_list.h"

#include "core/table_file.h"
#include "platform/sjis.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

std::mutex g_lock;
std::condition_variable g_added;
std::deque<std::string> g_entries;
unsigned long g_addedCount = 0;

std::string Cut(std::string_view text, size_t maxBytes) {
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  return sjis::Cut(text, maxBytes);
}

// Caller holds g_lock.
void Push(std::string entry) {
  if (g_entries.size() >= static_cast<size_t>(kReceivedListMax)) g_entries.pop_front();
  g_entries.push_back(std::move(entry));
}

}  // namespace

void ClearReceivedList() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_entries.clear();
}

void AddReceived(std::string_view text) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    Push(Cut(text, kReceivedEntryMax));
    ++g_addedCount;
  }
  g_added.notify_all();
}

std::vector<std::string> ReceivedEntries() {
  std::lock_guard<std::mutex> guard(g_lock);
  return std::vector<std::string>(g_entries.begin(), g_entries.end());
}

void FillReceivedFromStoredList(std::string_view text) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_entries.clear();
  TableLines each(text);
  for (std::string_view line; each.Next(line);) {
    // The end mark of a text file is not a line.
    if (line.size() == 1 && line[0] == 0x1A) continue;
    // A long line goes on in further pieces, as a narrow column shows it.
    do {
      // Nothing can be cut before a NUL or a lone lead byte at the end: that
      // byte is a piece of its own, and the rest goes on in further pieces.
      // An empty line is one empty piece.
      size_t cut = sjis::SafeCutLength(line, kStoredLineMax);
      if (cut == 0) cut = std::min<size_t>(1, line.size());
      Push(std::string(line.substr(0, cut)));
      line.remove_prefix(cut);
    } while (!line.empty());
  }
}

unsigned long ReceivedAddedCount() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_addedCount;
}

bool WaitForReceivedAdded(unsigned long above, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> guard(g_lock);
  return g_added.wait_for(guard, limit, [above] { return g_addedCount > above; });
}
