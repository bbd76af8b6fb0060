// "強制書込み終了": the record text as the user corrected it in the ht box
// becomes the chart's record text.
#pragma once

#include <string>
#include <vector>

constexpr int kForcedLineCount = 31;   // lines of the box that are read
constexpr int kForcedLineBytes = 319;  // bytes of each line that are read

enum class ForcedTextResult {
  kOk,
  kTooLong,     // with its 0x1A it does not fit the record text
  kUnreadable,  // a chart whose record text begins with "@" could not be read back
};

// The box's lines joined into one text, their line ends dropped: the first
// 31 lines, each of 319 bytes at most. A longer line, or text on a line
// after the 31st, makes the text too long: it is refused, never cut. The box shows a
// visit begun as a last line ending in its opener "!" alone; that opener is
// not stored (the next opening would begin a second one after it): the end
// marker it was written over takes its place again.
[[nodiscard]] ForcedTextResult JoinForcedRecordText(const std::vector<std::string>& lines, std::string& text);
