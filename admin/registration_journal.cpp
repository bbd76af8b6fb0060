#include "admin/registration_journal.h"

#include "core/chart_file.h"
#include "core/chart_place.h"
#include "core/chart_hed.h"
#include "core/chart_store.h"
#include "core/journal_fields.h"
#include "core/program_start.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "record/number_book.h"

#include <memory>

namespace registration_journal {

namespace {

using journal_fields::GetField;
using journal_fields::PutField;

// Hidden, so that no listing of the program takes it for data, and almost
// always absent.
const char kJournalName[] = ".pending-registration";
const char kLockName[] = "pending-registration";
const char kJournalHead[] = "mok pending registration 1\n";

std::string OwnPath(std::string_view name) { return std::string(Settings.wpath[0]) + std::string(name); }

std::string JournalText(const Change& c) {
  std::string out = kJournalHead;
  for (const std::string* field : {&c.newPlace, &c.newChart, &c.bookLine, &c.newName, &c.oldPlace, &c.oldBefore,
                                   &c.oldChart, &c.moved})
    PutField(out, *field);
  PutField(out, std::to_string(c.bookYear));
  return out;
}

// The place a chart file's bytes name in line 0 (up to its suffix).
std::string_view PlaceOf(std::string_view chart) {
  std::string_view line0 = chart.substr(0, chart.find_first_of("\r\n"));
  return line0.substr(0, line0.find_first_of("(*#%"));
}

// Whether a change is one a registration notes: its places are numbered
// charts' and the charts' own line 0 names them, its book line is one line.
// A note that is not (damaged, or planted: "..\evil") would make the
// finishing write outside the work folders or under another name.
bool IsNotable(const Change& c) {
  if (!IsNumberedChartPlace(c.newPlace) || c.newName != std::string_view(c.newPlace).substr(2) ||
      PlaceOf(c.newChart) != c.newPlace)
    return false;
  if (!c.oldPlace.empty() && (!IsNumberedChartPlace(c.oldPlace) || PlaceOf(c.oldChart) != c.oldPlace)) return false;
  return c.bookLine.size() <= 255 && journal_fields::IsNotedLineText(c.bookLine) && c.bookYear > 0;
}

bool ParseJournal(std::string_view text, Change& c) {
  std::string_view head = kJournalHead;
  if (text.substr(0, head.size()) != head) return false;
  size_t at = head.size();
  std::string year;
  for (std::string* field :
       {&c.newPlace, &c.newChart, &c.bookLine, &c.newName, &c.oldPlace, &c.oldBefore, &c.oldChart, &c.moved, &year})
    if (!GetField(text, at, *field)) return false;
  if (at != text.size() || year.empty() || year.size() > 4 || year.find_first_not_of("0123456789") != std::string::npos)
    return false;
  c.bookYear = std::stoi(year);
  return IsNotable(c);
}

// The chart file at place in a folder; false when there is none.
bool ChartIn(const char* folder, const std::string& place, std::string& bytes) {
  return files::ReadFile(std::string(folder) + place, bytes);
}

// The patient's name: header line 2 of a chart's bytes.
std::string PatientOf(std::string_view chart) {
  size_t at = 0;
  for (int line = 0; line < 2 && at != std::string_view::npos; ++line) {
    at = chart.find('\n', at);
    if (at != std::string_view::npos) ++at;
  }
  if (at == std::string_view::npos) return std::string();
  std::string_view name = chart.substr(at, chart.find_first_of("\r\n", at) - at);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::string(name);
}

// The new chart into every mirror that has none under its number: a mirror
// that holds another chart there keeps it.
void PutNewChartInMirrors(const Change& c) {
  for (int i = 1, n = WorkFolderCount(); i < n; ++i) {
    const char* mirror = Settings.wpath[i];
    const std::string path = std::string(mirror) + c.newPlace;
    if (files::FileExists(path)) continue;
    (void)files::MakeFolder(std::string(mirror) + c.newPlace[0]);
    if (files::CreateNewFile(path, c.newChart) == files::CreateResult::kCreated)
      (void)files::AppendToFile(std::string(mirror) + "mok.fil", c.newPlace + "新\r\n");
  }
}

// Stores the old chart as the change left it in every work folder.
bool StoreOldChart(TWindow* owner, const Change& c) {
  auto chart = std::make_unique<ChartBuffers>();
  if (ParseChartFile(c.oldChart, *chart) != ChartSection::None) return false;
  return OutputFile(owner, *chart) == kStoreOk;
}

// Finishes the change the note tells of; the line for the clerk.
std::string Finish(TWindow* owner, const Change& c) {
  std::string ownNew;
  const char* own = Settings.wpath[0];
  if (!ChartIn(own, c.newPlace, ownNew)) {
    // The new chart is the change's first write: nothing of it was stored.
    if (!c.oldPlace.empty()) return c.oldPlace + " の保険変更は保存されていませんでした。もう一度登録して下さい。";
    return PatientOf(c.newChart) + " の登録は保存されていませんでした。もう一度登録して下さい。";
  }
  if (ownNew != c.newChart) {
    return c.newPlace + " のカルテが登録の途中で書き換えられています。" +
           (c.oldPlace.empty() ? std::string() : c.oldPlace + " と ") + c.newPlace +
           " のカルテと番号簿を確かめて下さい。";
  }
  // Its counter, chart.hed in every mirror, the chart in every mirror and
  // its line in every book: each is done again as often as it takes.
  (void)RaiseChartCounterPast(c.newPlace, ChartHedMessages::kQuiet);
  (void)OutputFile(owner, "chart.hed", std::string_view(), 0);
  PutNewChartInMirrors(c);
  if (!c.bookLine.empty()) (void)EnterInNumberBook(owner, c.bookYear, c.bookLine, c.newName);
  if (c.oldPlace.empty()) return c.newPlace + " (" + PatientOf(c.newChart) + ") の登録を仕上げました (カルテと番号簿)。";

  std::string ownOld;
  const bool there = ChartIn(own, c.oldPlace, ownOld);
  if (!there || (ownOld != c.oldBefore && ownOld != c.oldChart)) {
    return c.oldPlace + " のカルテが保険変更の途中で書き換えられています。" + c.moved + " の来院が " + c.oldPlace +
           " と " + c.newPlace + " の両方にないか確かめて下さい。";
  }
  if (!StoreOldChart(owner, c))
    return c.oldPlace + " に書き込めません。" + c.moved + " の来院が " + c.newPlace + " にもあります。確かめて下さい。";
  return c.oldPlace + " の保険変更を仕上げました。" + c.moved + " の来院は " + c.newPlace + " に移り、" + c.oldPlace +
         " から外しました。";
}

// Finishes the note that is there, if any; false when a note stays.
bool FinishNote(TWindow* owner, std::vector<std::string>& repaired) {
  const std::string path = OwnPath(kJournalName);
  std::string text;
  if (!files::ReadFile(path, text)) return true;
  Change c;
  if (!ParseJournal(text, c)) {
    repaired.push_back(journal_fields::SetAside(path, "最後の登録を確かめて下さい。"));
    return !files::FileExists(path);
  }
  repaired.push_back(Finish(owner, c));
  return files::DeleteFile(path) || !files::FileExists(path);
}

}  // namespace

bool Begin(TWindow* owner, const Change& change) {
  if (WorkFolderCount() == 0) return false;
  files::FolderLock lock(Settings.wpath[0], kLockName);
  std::vector<std::string> repaired;
  const bool clear = FinishNote(owner, repaired);
  if (!repaired.empty()) MessageBox(owner, RepairedText(repaired).c_str(), "登録", MB_OK);
  const std::string path = OwnPath(kJournalName);
  if (!IsNotable(change)) {
    const std::string text = change.newPlace + " ファイル名に間違いがあります。登録は保存していません。";
    MessageBox(owner, text.c_str(), "エラー", MB_OK);
    return false;
  }
  if (clear && files::ReplaceFile(path, JournalText(change))) return true;
  const std::string text = path + " ファイルに書き込めません。登録は保存していません。";
  MessageBox(owner, text.c_str(), "エラー", MB_OK);
  return false;
}

void End() {
  if (WorkFolderCount() == 0) return;
  files::FolderLock lock(Settings.wpath[0], kLockName);
  (void)files::DeleteFile(OwnPath(kJournalName));
}

void FinishCutShortRegistration(TWindow* owner, std::vector<std::string>& repaired) {
  if (WorkFolderCount() == 0) return;
  files::FolderLock lock(Settings.wpath[0], kLockName);
  (void)FinishNote(owner, repaired);
}

}  // namespace registration_journal
