// "月変り": closing a month. The work folder is copied to a backup place when
// one is typed, every chart is packed into the archive month folder of the
// system folder, the charts of the closed month and the month's working
// files leave the work folder, and the archived charts join the year's
// search index.
//
// A chart leaves the work folder only after every pack of the month has been
// written, closed and read back the same; a pack, a backup copy or a folder
// that cannot be written stops the change before anything is deleted, and
// says so. A chart whose month cannot be read, and one registered for the
// month to come, stays. Running a month again repacks it from the charts
// then in the work folder together with the charts its packs already hold,
// so a chart removed by the first run is never dropped from its pack. A
// letter's new packs are written into a hidden folder beside its folder and
// take its place in one step, so that a chart moving from one pack to
// another stands in the old packs or the new, never in neither (where the
// file system cannot swap two folders in one step, the start after a run
// cut short between the two moves puts the new packs in place). One month
// change of a system folder runs at a time (admin/month_change_lock.h).
#pragma once

#include "platform/progress.h"

#include <string>
#include <string_view>
#include <vector>

class TWindow;
struct LocalTime;

// The typed month as YYMM, or -1 when it is not four digits naming a month
// before today's.
int CheckClosedMonth(std::string_view typed, const LocalTime& today);

class MonthChange {
public:
  explicit MonthChange(TWindow* opener) : opener_(opener) {}

  // The whole command, with its questions.
  void Run();

  // Copies the plain files of the own work folder into BackupFolder. False
  // when the folder cannot be made or a file cannot be copied.
  [[nodiscard]] bool BackUpWorkFolder();
  // Packs the work folder into the archive month folder of ClosedMonth and
  // then deletes what the month is done with. False, after a message, when
  // it stopped; nothing was deleted then.
  [[nodiscard]] bool ArchiveMonth();
  // Adds the archive month of ClosedMonth to the search index of its year.
  void RebuildSearchIndex();

  std::string BackupFolder;  // with its final "\"
  bool BackupTaken = false;
  int ClosedMonth = 0;  // YYMM

  // Charts left in the work folder that could not be packed or whose month
  // does not read (after ArchiveMonth), for the message at its end.
  const std::vector<std::string>& KeptCharts() const { return kept_; }

private:
  struct LetterWork;
  bool PackLetter(char letter, const std::string& archive, LetterWork& work);
  void DeleteWorkingFiles();
  void Show(const std::string& text);
  int Ask(const std::string& text, unsigned flags);

  // Where the change is, in the status line, as the screen's pace allows.
  void Step(const std::string& where);

  TWindow* opener_;
  std::vector<std::string> kept_;
  progress::StatusLine status_{opener_};
};

// Whether name matches a pattern of the command interpreter: "*" stands for
// any run within the name or within the extension, and a name without a
// dot has an empty extension ("zsyukei.*" matches "zsyukei"); letters in
// either case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
