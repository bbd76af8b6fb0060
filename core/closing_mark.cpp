#include "core/closing_mark.h"

#include "core/chart_place.h"
#include "core/chart_hed.h"
#include "core/chart_store.h"
#include "core/journal_fields.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <algorithm>
#include <cstring>
#include <string>

int MarkChartClosed(TWindow* owner, const char* place) {
  std::string message = std::string("xsime") + place + "\r\n\x1A";
  ClosingNote note(owner, place);
  if (!note.Noted()) return -1;
  if (SendClosingMark(owner, message) != kStoreOk) return -1;  // not a chart's place
  return AppendClosingMark(owner, std::string(Settings.wpath[0]) + place) ? 0 : -1;
}

namespace {

const char kClosingJournal[] = ".pending-closings";
const char kClosingLock[] = "pending-closings";
const char kClosingHead[] = "mok pending closings 1\n";

std::string ClosingJournalPath() { return std::string(Settings.wpath[0]) + kClosingJournal; }

// The places noted, one a line after the head. A journal that does not
// read as one (a damaged head, a line cut short, a place that is not a
// chart's, "..\x" or "k\abc") is set aside and named: in repaired when
// given, else in a box of owner's; no place of it is marked.
std::vector<std::string> NotedPlaces(TWindow* owner, std::vector<std::string>* repaired = nullptr) {
  std::vector<std::string> places;
  std::string text;
  if (!files::ReadFile(ClosingJournalPath(), text)) return places;
  bool whole = text.rfind(kClosingHead, 0) == 0;
  for (size_t at = std::strlen(kClosingHead); whole && at < text.size();) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      whole = false;  // a line without its end may be a place cut short
      break;
    }
    std::string place = text.substr(at, end - at);
    whole = IsNumberedChartPlace(place);
    places.push_back(std::move(place));
    at = end + 1;
  }
  if (whole) return places;
  places.clear();
  const std::string line = journal_fields::SetAside(ClosingJournalPath(), "〆マークを確かめて下さい。");
  if (repaired) repaired->push_back(line);
  else MessageBox(owner, line.c_str(), "エラー", MB_OK);
  return places;
}

bool WriteNotedPlaces(const std::vector<std::string>& places) {
  if (places.empty()) return files::DeleteFile(ClosingJournalPath()) || !files::FileExists(ClosingJournalPath());
  std::string text = kClosingHead;
  for (const std::string& p : places) text += p + "\n";
  return files::ReplaceFile(ClosingJournalPath(), text);
}

// Whether a chart file carries its closing mark: a "*" right after the 0x1A
// that ends its record text.
bool HasMark(const std::string& bytes) {
  const size_t eof = bytes.find('\x1A');
  return eof != std::string::npos && eof + 1 < bytes.size() && bytes[eof + 1] == '*';
}

}  // namespace

ClosingNote::ClosingNote(TWindow* owner, std::string place) : place_(std::move(place)) {
  if (WorkFolderCount() == 0) return;
  // The note must read back as one: a place the start would refuse is
  // refused here, before anything is closed.
  if (!IsNumberedChartPlace(place_)) {
    const std::string text = place_ + " ファイル名に間違いがあります。";
    MessageBox(owner, text.c_str(), "エラー", MB_OK);
    return;
  }
  files::FolderLock lock(Settings.wpath[0], kClosingLock);
  std::vector<std::string> places = NotedPlaces(owner);
  places.push_back(place_);
  noted_ = WriteNotedPlaces(places);
  if (!noted_) {
    const std::string text = ClosingJournalPath() + " ファイルに書き込めません。";
    MessageBox(owner, text.c_str(), "エラー", MB_OK);
  }
}

ClosingNote::~ClosingNote() {
  if (!noted_) return;
  files::FolderLock lock(Settings.wpath[0], kClosingLock);
  std::vector<std::string> places = NotedPlaces(nullptr);
  auto it = std::find(places.begin(), places.end(), place_);
  if (it != places.end()) places.erase(it);
  (void)WriteNotedPlaces(places);
}

void FinishCutShortClosings(TWindow* owner, std::vector<std::string>* repaired) {
  if (WorkFolderCount() == 0) return;
  files::FolderLock lock(Settings.wpath[0], kClosingLock);
  std::vector<std::string> places = NotedPlaces(owner, repaired);
  if (places.empty()) {
    (void)WriteNotedPlaces(places);  // a journal of no place goes
    return;
  }
  ChartCounters own;
  (void)ReadChartCounters(Settings.wpath[0], own, ChartHedMessages::kQuiet);
  for (const std::string& place : places) {
    std::string marked;
    for (int i = 0, n = WorkFolderCount(); i < n; ++i) {
      const char* folder = Settings.wpath[i];
      if (i > 0) {
        ChartCounters theirs;
        if (!ReadChartCounters(folder, theirs, ChartHedMessages::kQuiet) || !SameCounters(theirs, own)) continue;
      }
      const std::string path = std::string(folder) + place;
      std::string bytes;
      if (!files::ReadFile(path, bytes) || HasMark(bytes)) continue;
      if (AppendClosingMark(owner, path, StoreMessages::kQuiet)) marked += (marked.empty() ? "" : "、") + std::string(folder);
    }
    if (!marked.empty() && repaired) repaired->push_back(place + " に〆マークをつけました (" + marked + ")。");
  }
  places.clear();
  (void)WriteNotedPlaces(places);
}
