// Storing into every work folder. Each PC of the clinic has its own work
// folder (Settings.wpath[0]) and names the other PCs' work folders as mirrors
// (slots 1 to 4, up to the first empty one). Whatever one PC stores goes into
// its own folder and into every mirror that is in step, so that each PC holds
// the whole month. A mirror is in step when every counter line of its
// chart.hed holds the same number as ours (equal sums are not enough); a
// mirror out of step is reported, never written.
// Each mirror's mok.fil lists what other PCs stored into it.
//
// SendFile and its two sister forms are the one way to store. Each returns the
// caller's status word: 0 when the own work folder holds what was stored, -1
// when it does not. On -1 the caller keeps its data (a visit stays open, a
// registration is not lost) and nothing was written anywhere. Mirrors that
// cannot be written are reported in a message and do not change the status:
// the own folder is the one that counts.
//
// Every whole file is replaced through a new file renamed over the old one, so
// a crash never leaves half a chart; mok.fil and the closing mark are appends.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <string_view>
#include <vector>

class TWindow;
struct SharedListLine;

constexpr int kStoreOk = 0;
constexpr int kStoreFailed = -1;

// The chart form. Header line 0 names the chart's place below every work
// folder ("k\k123"), followed by its registration suffix. A "#" in line 0
// marks a new chart. Its number must be free in every work folder that can
// be reached: a chart there, or a counter there that has gone past the
// number, refuses the store with "... のカルテはすでにあります。..." and raises
// our counter past it, so that the caller's second try draws a free number.
// Otherwise its category counter in chart.hed is raised, the
// new chart.hed goes to every mirror with the chart, each mirror's mok.fil
// gets the place followed by "新", and the record text starts as an empty
// month unless it already begins with "?". On success line 0 loses its "#"
// (and what follows it), so a second store of the same chart is not new. On
// failure the chart, "#" included, is exactly as the caller gave it.
[[nodiscard]] int SendFile(TWindow* owner, ChartBuffers& chart);
// The chart form with the line a shared list gains for it (a visit's line
// in the month's money list): the line is appended once the own folder holds
// the chart, and a store cut short between the two is finished by the next
// store or start (core/shared_list.h). No line when the store fails.
[[nodiscard]] int SendFile(TWindow* owner, ChartBuffers& chart, const SharedListLine& listLine);
// Every store of an existing chart writes a mirror's copy only where it is
// one this PC's stores replaced; a copy another PC stored since is left as
// it is and named to the clerk with what to do. Every store is noted in the
// own folder's journal first, so that one cut short, or one that could not
// reach a mirror, is brought level by the next store or start
// (core/shared_list.h).
// The clerk's "送信" of a chart: as SendFile, but a mirror's copy that
// differs is written over all the same (the clerk chose this PC's).
[[nodiscard]] int SendFileOverEveryCopy(TWindow* owner, ChartBuffers& chart);

// The closing form: closingMessage is "xsime", the chart's place and CR LF.
// Appends one "*" to the chart in every mirror that is in step and holds the
// chart; the own folder's chart is the closing command's to mark. Stops at
// the first mirror out of step. -1 only for a message of another shape.
[[nodiscard]] int SendClosingMark(TWindow* owner, std::string_view closingMessage);

// The text form: stores the text (up to its 0x1A, or all of it) as the file
// fileName below every work folder. Without recordWidth the text is written
// whole with CR LF line ends and a final 0x1A. With recordWidth (a decimal
// text) the text is a table of fixed-width rows, each a NUL-terminated text,
// ended by the row that begins with 0x1A; each row is written up to its NUL.
// A "#" in fileName means nothing here.
[[nodiscard]] int SendTextFile(TWindow* owner, const char* fileName, std::string_view text, const char* recordWidth = nullptr);

// The writers behind the forms above, for callers that must not raise a
// counter. The chart form writes the chart into the own folder and every
// mirror in step, skipping a mirror out of step; a "#" in line 0 is removed
// on success but raises no counter. The lines form writes the file into the
// own folder and then the mirrors, stopping at the first mirror out of step
// or that cannot be written; recordWidth 0 means a plain text (see
// SendTextFile).
[[nodiscard]] int OutputFile(TWindow* owner, ChartBuffers& chart);
[[nodiscard]] int OutputFile(TWindow* owner, const char* fileName, std::string_view data, int recordWidth);

// Whether a writer shows its failures. The receive thread never shows a box
// and passes kQuiet.
enum class StoreMessages { kShow, kQuiet };

// Appends the closing mark "*" to the chart at path. A chart that is not
// there (or cannot be appended to) gets "%s ファイルはありません。" instead:
// an append would leave a one-byte file that every later read takes for a
// broken chart. True when the mark was appended.
[[nodiscard]] bool AppendClosingMark(TWindow* owner, const std::string& path, StoreMessages messages = StoreMessages::kShow);


// Writes the bytes of a chart file as the chart at place ("k\k123") in the
// own work folder only, making the category folder when it is missing. For
// the receive link, whose charts arrive as file bytes; everything else
// stores through SendFile. A new chart is created, never written over a
// chart that holds its number already (kTaken). Shows nothing.
enum class ChartAge { kExisting, kNew };
enum class OwnChartWrite { kWritten, kTaken, kFailed };
[[nodiscard]] OwnChartWrite WriteOwnChartFile(std::string_view place, std::string_view fileBytes, ChartAge age);
