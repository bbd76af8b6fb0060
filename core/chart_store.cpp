#include "core/chart_store.h"

#include "core/chart_file.h"
#include "core/chart_folders.h"
#include "core/chart_place.h"
#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/settings.h"
#include "core/shared_list.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMaxTableRows = 501;  // rows a table file of the store may hold
constexpr int kMaxRecordWidth = 4096;

const char kCaption[] = "エラー";

void Show(TWindow* owner, const char* text) { MessageBox(owner, text, kCaption, MB_OK); }

void ShowNoFile(TWindow* owner, const std::string& path) {
  std::string text = path + " ファイルはありません。";
  Show(owner, text.c_str());
}

void ShowOutOfStep(TWindow* owner, const char* folder, long mirrorSum, long ownSum, const std::string& what) {
  char text[400];
  std::snprintf(text, sizeof text, "%s に異常があります。h=%ld I=%ld %s", folder, mirrorSum, ownSum, what.c_str());
  Show(owner, text);
}

// A mirror whose counters differ from the own folder's has missed a store
// or handed out numbers of its own: writing into it would mix charts of two
// states. The counters are compared line by line; equal sums are not enough.
bool MirrorInStep(TWindow* owner, const char* mirror, const ChartCounters& own, const std::string& what) {
  ChartCounters theirs;
  (void)ReadChartCounters(mirror, theirs, ChartHedMessages::kQuiet);
  if (SameCounters(theirs, own)) return true;
  ShowOutOfStep(owner, mirror, theirs.Sum(), own.Sum(), what);
  return false;
}

void ShowBadName(TWindow* owner, std::string_view name) {
  std::string text = std::string(name) + " ファイル名に間違いがあります。";
  Show(owner, text.c_str());
}

// A text-form name is joined to each work folder unchanged, so it must stay
// below it.
bool IsRelativeFileName(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '\\' || name[0] == '/' || (name.size() >= 2 && name[1] == ':')) return false;
  size_t start = 0;
  for (size_t i = 0;; i = sjis::NextChar(name, i)) {
    bool end = i >= name.size();
    unsigned char c = end ? 0 : static_cast<unsigned char>(name[i]);
    if (!end && sjis::CharLength(name, i) == 2) continue;
    if (end || c == '\\' || c == '/') {
      if (name.substr(start, i - start) == "..") return false;
      if (end) return true;
      start = i + 1;
    } else if (c < 0x20) {
      return false;
    }
  }
}

// The file bytes of a text: up to its 0x1A, CR LF line ends, a final 0x1A.
// The whole text is kept: a shared file (a money list, a tally) must arrive
// in the mirrors as it is, never cut to a record count.
std::string PlainTextFile(std::string_view data) {
  size_t end = data.find(kEofByte);
  if (end != std::string_view::npos) data = data.substr(0, end);
  std::string out;
  out.reserve(data.size() + data.size() / 32 + 1);
  for (char c : data) {
    if (c == '\r') continue;
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  out.push_back(kEofByte);
  return out;
}

// The file bytes of a table of fixed-width rows. False when the end row
// does not come within the rows a table file may hold.
bool TableFile(std::string_view data, int width, std::string& out) {
  out.clear();
  size_t w = static_cast<size_t>(width);
  for (int row = 0;; ++row) {
    size_t at = static_cast<size_t>(row) * w;
    if (at >= data.size() || data[at] == kEofByte) break;
    if (row >= kMaxTableRows) return false;
    std::string_view slot = data.substr(at, w);
    slot = slot.substr(0, strnlen(slot.data(), slot.size()));
    for (char c : slot) {
      if (c != '\r' && c != '\n') out.push_back(c);
    }
    out.append("\r\n");
  }
  out.push_back(kEofByte);
  return true;
}

void ShowTaken(TWindow* owner, std::string_view place) {
  std::string text = std::string(place) + " のカルテはすでにあります。番号を進めましたので、もう一度登録して下さい。";
  Show(owner, text.c_str());
}

// Raises the counter of a new chart's category in a mirror that is in step;
// false (after its message) when the mirror is to be left out.
bool RaiseCounterIn(TWindow* owner, const char* mirror, std::string_view place, const ChartCounters& ownBefore,
                    const std::string& what) {
  MirrorHed hed = RaiseMirrorCounter(mirror, place, ownBefore);
  switch (hed.result) {
    case MirrorHedResult::kWritten: return true;
    case MirrorHedResult::kOutOfStep: ShowOutOfStep(owner, mirror, hed.sum, ownBefore.Sum(), what); return false;
    case MirrorHedResult::kCannotWrite: ShowNoFile(owner, std::string(mirror) + "chart.hed"); return false;
  }
  return false;
}

// The place of the same category as place with another number ("k\\k" and n).
std::string PlaceWithNumber(std::string_view place, long number) {
  return std::string(place.substr(0, 3)) + std::to_string(number);
}

// The highest number, from the new chart's on, that a mirror has taken: the
// chart is there, or the mirror's counter has gone past its number (another
// PC handed it out, during an outage or at the same moment). -1 when the
// number is free there, or the mirror cannot be reached.
long TakenIn(const char* mirror, std::string_view place) {
  long number = PlaceNumber(place);
  long taken = files::FileExists(std::string(mirror) + std::string(place)) ? number : -1;
  ChartCounters theirs;
  if (ReadChartCounters(mirror, theirs, ChartHedMessages::kQuiet)) {
    long next = theirs.NextNumber(place);
    if (next > number) taken = std::max(taken, next - 1);
  }
  return taken;
}

// A new chart's number was taken already, here or in another work folder: a
// registration built on a counter that a crash, an outage or another PC left
// behind. The chart there is kept; the counter is raised past the highest
// number taken (takenUpTo), here and in the mirrors in step, so that the
// caller's second try draws a free number.
void RefuseTakenNumber(TWindow* owner, std::string_view place, long takenUpTo, const ChartCounters& ownBefore,
                       bool raiseCounter) {
  ShowTaken(owner, place);
  std::string past = PlaceWithNumber(place, takenUpTo);
  if (!raiseCounter || RaiseChartCounterPast(past) < 0) return;
  int folders = WorkFolderCount();
  for (int i = 1; i < folders; ++i) {
    const char* mirror = Settings.wpath[i];
    if (RaiseCounterIn(owner, mirror, past, ownBefore, std::string(place))) LogInMokFil(mirror, "chart.hed");
  }
}

// The chart store: the own folder first, then each mirror in step.
//
// A new chart ("#" in line 0) is created, never written over a file that is
// there, and only under a number that is free in every work folder it can
// reach: a number handed out twice (a stale counter, an outage, two PCs
// registering at once, a store killed midway) then costs a second try, never
// a number that holds two patients. Each PC creates its chart in its own
// folder before it looks into the others', so of two PCs that draw one
// number at the same moment at least one sees the other's chart and takes
// its own back. In each folder the chart comes before the counter is raised
// only in the own folder; in a mirror the counter line comes first. So a
// store killed anywhere leaves the own chart counted or refused next time,
// and at most the mirrors not yet reached one chart behind, which sending
// chart.hed brings level.
// A mirror's copy of an existing chart is written over only where it is a
// copy this PC's stores replaced (or missing, or what this store writes):
// a copy that differs was stored by another PC after the one this store
// started from, and writing over it would lose that PC's change. It is
// left as it is and the clerk told which chart and what to do, unless the
// store is the clerk's own "送信" of the chart (overDiffering).
void ShowNewerInMirror(TWindow* owner, const std::string& path, std::string_view place) {
  const std::string name(place.substr(2));
  std::string text = path + " のカルテは、この PC が読んだ後にほかの PC で書き換えられているので、書き換えていません。"
                            "両方を見比べて、足りない変更を一方の PC で入れ直してから、その PC の「送信」で " +
                     name + " を送って下さい。";
  Show(owner, text.c_str());
}

int StoreChart(TWindow* owner, ChartBuffers& chart, bool raiseCounter, const SharedListLine* listLine,
               bool overDiffering = false) {
  ChartHeader header(chart);
  std::string_view place = header.Place();
  bool isNew = header.IsNew();
  bool bump = isNew && raiseCounter;
  if (!IsChartPlace(place)) {
    ShowBadName(owner, header.ChartName());
    return kStoreFailed;
  }
  int folders = WorkFolderCount();
  if (folders == 0) return kStoreFailed;

  // The store works on a copy; the caller's chart changes only once the own
  // folder holds it.
  auto stored = std::make_unique<ChartBuffers>(chart);
  WritableChartHeader(*stored).DropNewMark();
  bool emptyMonth = bump && stored->recordText[0] != '?';
  if (emptyMonth) StartEmptyMonth(stored->recordText);
  std::string fileText = FormatChartFile(*stored);
  std::string placeText(place);

  // Held to the end of the store: its note (and its line's), and the
  // journal's lock.
  auto pending = std::make_unique<PendingStore>(owner, listLine);

  const char* own = Settings.wpath[0];
  ChartCounters ownBefore;
  if (!ReadChartCounters(own, ownBefore) && bump) return kStoreFailed;  // its message is shown

  std::string ownPath = std::string(own) + placeText;
  // The line is noted before the own folder's chart changes.
  std::string ownBeforeFile;
  auto note = [&] {
    bool there = !isNew && files::ReadFile(ownPath, ownBeforeFile);
    return pending->Begin(place, there ? &ownBeforeFile : nullptr, fileText);
  };
  if (isNew) {
    long taken = -1;
    for (int i = 1; i < folders; ++i) taken = std::max(taken, TakenIn(Settings.wpath[i], place));
    if (taken >= 0) {
      RefuseTakenNumber(owner, place, taken, ownBefore, bump);
      return kStoreFailed;
    }
    if (!note()) {
      ShowNoFile(owner, ownPath);
      return kStoreFailed;
    }
    switch (CreateChartIn(own, place, fileText)) {
      case files::CreateResult::kCreated: break;
      case files::CreateResult::kExists:
        RefuseTakenNumber(owner, place, PlaceNumber(place), ownBefore, bump);
        return kStoreFailed;
      case files::CreateResult::kFailed: ShowNoFile(owner, ownPath); return kStoreFailed;
    }
    // Without its counter the chart would be refused to the next
    // registration and left out of every mirror: take it back, so that the
    // store is all or nothing.
    if (bump && BumpChartCounter(chart.header) < 0) {
      (void)files::DeleteFile(ownPath);
      return kStoreFailed;
    }
  } else if (!note() || !WriteChartInto(own, place, fileText)) {
    ShowNoFile(owner, ownPath);
    return kStoreFailed;
  }

  std::string lastPath = ownPath;
  std::string logEntry = placeText + (isNew ? "新" : "");
  std::vector<std::string> createdPaths{ownPath};
  std::vector<const char*> logged;
  bool takenElsewhere = false, leftBehind = false;
  for (int i = 1; i < folders && !takenElsewhere; ++i) {
    const char* mirror = Settings.wpath[i];
    std::string path = std::string(mirror) + placeText;
    bool inStep = bump ? RaiseCounterIn(owner, mirror, place, ownBefore, lastPath)
                       : MirrorInStep(owner, mirror, ownBefore, lastPath);
    if (bump && inStep) LogInMokFil(mirror, "chart.hed");
    if (!inStep) {
      leftBehind = true;
      // Not written, but looked into all the same: another PC may have
      // drawn the number at the same moment. (A mirror that names our own
      // folder holds our own chart.)
      takenElsewhere = isNew && files::FileExists(path) && !files::SameFolder(mirror, own);
      continue;
    }
    if (isNew) {
      files::CreateResult created = CreateChartIn(mirror, place, fileText);
      if (created == files::CreateResult::kExists) {
        takenElsewhere = true;
        continue;
      }
      if (created == files::CreateResult::kFailed) {
        ShowNoFile(owner, path);
        leftBehind = true;
        continue;
      }
      createdPaths.push_back(path);
    } else {
      std::string theirs;
      if (!overDiffering && files::ReadFile(path, theirs) && theirs != fileText && theirs != ownBeforeFile &&
          !pending->Replaces(theirs)) {
        ShowNewerInMirror(owner, path, place);
        continue;
      }
      if (!WriteChartInto(mirror, place, fileText)) {
        ShowNoFile(owner, path);
        leftBehind = true;
        continue;
      }
    }
    logged.push_back(mirror);
    lastPath = path;
  }
  if (takenElsewhere) {
    // Another PC's chart under the number: it stays, ours is taken back from
    // every folder it reached, and our counter is past the number already.
    for (const std::string& path : createdPaths) (void)files::DeleteFile(path);
    ShowTaken(owner, place);
    return kStoreFailed;
  }
  for (const char* mirror : logged) LogInMokFil(mirror, logEntry);

  WritableChartHeader(chart).DropNewMark();
  if (emptyMonth) StartEmptyMonth(chart.recordText);
  pending->Stored(leftBehind);
  return kStoreOk;
}

bool IsChartHedName(std::string_view name) {
  static constexpr std::string_view kName = "chart.hed";
  if (name.size() != kName.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kName[i]) return false;
  }
  return true;
}

// chart.hed sent on its own brings the folders level after a crash or an
// outage: first our own counters are raised to every mirror's that is ahead
// (numbers another PC handed out are never handed out here), then every
// mirror gets our labels and the larger of each counter. Nothing is ever
// lowered. Storing stops at the first mirror whose chart.hed cannot be read,
// is not laid out as ours or cannot be written.
int SendChartHed(TWindow* owner) {
  const char* own = Settings.wpath[0];
  ChartCounters ours;
  if (!ReadChartCounters(own, ours)) return kStoreFailed;  // its message is shown
  int folders = WorkFolderCount();
  int reached = 1;
  for (; reached < folders; ++reached) {
    const char* mirror = Settings.wpath[reached];
    MirrorHed hed = RaiseOwnCountersTo(mirror);
    if (hed.result == MirrorHedResult::kOutOfStep) {
      ShowOutOfStep(owner, mirror, hed.sum, ours.Sum(), "chart.hed");
      break;
    }
    if (hed.result == MirrorHedResult::kCannotWrite) {
      ShowNoFile(owner, std::string(own) + "chart.hed");
      return kStoreFailed;
    }
  }
  if (!ReadChartCounters(own, ours)) return kStoreFailed;
  for (int i = 1; i < reached; ++i) {
    const char* mirror = Settings.wpath[i];
    MirrorHed hed = LevelMirrorChartHed(mirror);
    if (hed.result == MirrorHedResult::kOutOfStep) {
      ShowOutOfStep(owner, mirror, hed.sum, ours.Sum(), "chart.hed");
      break;
    }
    if (hed.result == MirrorHedResult::kCannotWrite) {
      ShowNoFile(owner, std::string(mirror) + "chart.hed");
      break;
    }
    LogInMokFil(mirror, "chart.hed");
  }
  return kStoreOk;
}

}  // namespace

// Anything but a category letter, "\" and a file name inside that
// category's folder (a further separator, "..", a drive) would write outside
// the chart folders.
bool IsChartPlace(std::string_view place) {
  if (place.size() < 3 || place.size() >= static_cast<size_t>(kHeaderWidth)) return false;
  char letter = place[0];
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) || place[1] != '\\') return false;
  std::string_view name = place.substr(2);
  if (name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); i = sjis::NextChar(name, i)) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (sjis::CharLength(name, i) == 1 && (c < 0x20 || c == '\\' || c == '/' || c == ':')) return false;
  }
  return true;
}

bool IsNumberedChartPlace(std::string_view place) {
  if (!IsChartPlace(place)) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return place.size() > 3 && lower(place[2]) == lower(place[0]) &&
         place.find_first_not_of("0123456789", 3) == std::string_view::npos;
}

int SendFile(TWindow* owner, ChartBuffers& chart) { return StoreChart(owner, chart, true, nullptr); }

int SendFile(TWindow* owner, ChartBuffers& chart, const SharedListLine& listLine) {
  return StoreChart(owner, chart, true, &listLine);
}

int SendFileOverEveryCopy(TWindow* owner, ChartBuffers& chart) { return StoreChart(owner, chart, true, nullptr, true); }

int OutputFile(TWindow* owner, ChartBuffers& chart) { return StoreChart(owner, chart, false, nullptr); }

int SendClosingMark(TWindow* owner, std::string_view closingMessage) {
  if (closingMessage.substr(0, 5) != "xsime") {
    ShowBadName(owner, closingMessage.substr(0, closingMessage.find_first_of("\r\n\x1A")));
    return kStoreFailed;
  }
  std::string_view place = closingMessage.substr(5);
  place = place.substr(0, place.find_first_of(std::string_view("\r\n\x1A\0", 4)));
  if (!IsChartPlace(place)) {
    ShowBadName(owner, place);
    return kStoreFailed;
  }
  std::string placeText(place);
  ChartCounters ownCounters;
  (void)ReadChartCounters(Settings.wpath[0], ownCounters);
  int folders = WorkFolderCount();
  for (int i = 1; i < folders; ++i) {
    const char* mirror = Settings.wpath[i];
    if (!MirrorInStep(owner, mirror, ownCounters, placeText)) break;
    // A mirror without the chart has been told of; the own folder's mark
    // is what the status reports.
    (void)AppendClosingMark(owner, std::string(mirror) + placeText);
  }
  return kStoreOk;
}

bool AppendClosingMark(TWindow* owner, const std::string& path, StoreMessages messages) {
  if (files::FileExists(path) && files::AppendToFile(path, "*")) return true;
  if (messages == StoreMessages::kShow) ShowNoFile(owner, path);
  return false;
}

OwnChartWrite WriteOwnChartFile(std::string_view place, std::string_view fileBytes, ChartAge age) {
  if (!IsChartPlace(place) || WorkFolderCount() == 0) return OwnChartWrite::kFailed;
  const char* own = Settings.wpath[0];
  if (age == ChartAge::kExisting) {
    return WriteChartInto(own, place, fileBytes) ? OwnChartWrite::kWritten : OwnChartWrite::kFailed;
  }
  switch (CreateChartIn(own, place, fileBytes)) {
    case files::CreateResult::kCreated: return OwnChartWrite::kWritten;
    case files::CreateResult::kExists: return OwnChartWrite::kTaken;
    case files::CreateResult::kFailed: return OwnChartWrite::kFailed;
  }
  return OwnChartWrite::kFailed;
}

int OutputFile(TWindow* owner, const char* fileName, std::string_view data, int recordWidth) {
  std::string name = fileName ? fileName : "";
  if (!IsRelativeFileName(name)) {
    ShowBadName(owner, name);
    return kStoreFailed;
  }
  std::string fileText;
  if (recordWidth <= 0) {
    fileText = PlainTextFile(data);
  } else if (!TableFile(data, recordWidth, fileText)) {
    char text[300];
    std::snprintf(text, sizeof text, "%s は %d 行を超えるので書き込めません。", sjis::Cut(name, 200).c_str(),
                  kMaxTableRows);
    Show(owner, text);
    return kStoreFailed;
  }

  const char* own = Settings.wpath[0];
  int folders = WorkFolderCount();
  if (folders == 0) return kStoreFailed;
  if (IsChartHedName(name)) return SendChartHed(owner);
  std::string ownPath = std::string(own) + name;
  if (!files::ReplaceFile(ownPath, fileText)) {
    ShowNoFile(owner, ownPath);
    return kStoreFailed;
  }
  ChartCounters ownCounters;
  (void)ReadChartCounters(own, ownCounters);
  for (int i = 1; i < folders; ++i) {
    const char* mirror = Settings.wpath[i];
    if (!MirrorInStep(owner, mirror, ownCounters, name)) break;
    std::string path = std::string(mirror) + name;
    if (!files::ReplaceFile(path, fileText)) {
      ShowNoFile(owner, path);
      break;
    }
    LogInMokFil(mirror, name);
  }
  return kStoreOk;
}

int SendTextFile(TWindow* owner, const char* fileName, std::string_view text, const char* recordWidth) {
  if (recordWidth == nullptr || recordWidth[0] == '\0') return OutputFile(owner, fileName, text, 0);
  char* end = nullptr;
  long width = std::strtol(recordWidth, &end, 10);
  if (end == recordWidth || *end != '\0' || width < 1 || width > kMaxRecordWidth) {
    char message[300];
    std::snprintf(message, sizeof message, "%s の行の幅 %s に誤りがあります。",
                  sjis::Cut(fileName ? fileName : "", 100).c_str(), sjis::Cut(recordWidth, 20).c_str());
    Show(owner, message);
    return kStoreFailed;
  }
  return OutputFile(owner, fileName, text, static_cast<int>(width));
}
