// A chart's file in one work folder, below the store of the chart into all
// of them (core/chart_store.h): writing and creating it there, the line of a
// mirror's mok.fil that tells the other PC what arrived, and bringing the
// mirrors' copies of a chart level with the own folder's after a store cut
// short.
#pragma once

#include "platform/files.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One line into a mirror's mok.fil, the list of what this PC wrote there.
void LogInMokFil(const char* mirror, std::string_view entry);

// The chart at place ("k\k123") written into folder, its category folder
// made when missing; false when it could not be written.
bool WriteChartInto(const char* folder, std::string_view place, std::string_view fileText);

// A new chart's file created in folder; an existing file is kept.
files::CreateResult CreateChartIn(const char* folder, std::string_view place, std::string_view fileText);

// A store cut short between the own folder and the mirrors (a kill, a power
// cut) leaves the mirrors not yet reached with the chart as it was: the
// other PCs would show the visit's money line without the visit, and a
// store of that chart from there would carry the gap back into every
// folder. At the start each mirror's copy of such a chart is brought level
// with the own folder's file (ownFile): written where it is still the chart
// the store replaced (leftBehind says so of its bytes) or missing (then
// created, never over a chart made meanwhile), and logged in that mirror's
// mok.fil as the store logs it ("新" after the place of a new chart). A
// copy that is neither, or a mirror that cannot be read, is out of step or
// cannot be written, is left as it is; the caller names it with the way
// out. One entry for each mirror that was not level already.
enum class MirrorCopy { kWritten, kUnreachable, kOutOfStep, kNotWritten, kDiffers };
struct MirrorCopyResult {
  std::string mirror;  // the mirror folder as the settings name it
  MirrorCopy result;
};
std::vector<MirrorCopyResult> LevelMirrorCopies(std::string_view place, const std::string& ownFile, bool newChart,
                                                const std::function<bool(const std::string&)>& leftBehind);
