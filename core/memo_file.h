// The chart memos of one year, "memoYY.mem" in the own work folder:
//   the file's own name ("memo24.mem"), CR LF
//   the number of memos in 4 characters, left-aligned ("%-4d")
//   the memos, each exactly 88 bytes: the chart key (k123) left-aligned in 8
//   and the text left-aligned in 80, without line ends between them
//   0x1A
// A memo is shown, and may be deleted, when its chart is next opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TWindow;

constexpr int kMemoKeyWidth = 8;
constexpr int kMemoTextWidth = 80;
constexpr int kMemoWidth = kMemoKeyWidth + kMemoTextWidth;
constexpr int kMemoMax = 100;

struct MemoFile {
  std::string name;                // "memo24.mem"
  std::vector<std::string> memos;  // kMemoWidth bytes each
};

// The file of a two-digit year: its name and its path in the own work folder.
std::string MemoFileName(int year);
std::string MemoFilePath(int year);

enum class MemoRead { kRead, kMissing, kDamaged };
// kDamaged: the file is there but its count or its memos do not read whole.
// Such a file is left as it is, so that no memo of the year is lost.
[[nodiscard]] MemoRead ReadMemoFile(int year, MemoFile& file);
// Writes the file whole (through a new file renamed over the old one).
[[nodiscard]] bool WriteMemoFile(int year, const MemoFile& file);
// Makes the file of a year that has none: its name and the count 0.
[[nodiscard]] bool CreateMemoFile(int year);

// A chart key is a category letter followed by digits, at most 8 bytes.
bool IsMemoKey(std::string_view key);
// The 88-byte memo of a key and a text (cut to 80 bytes on a character
// boundary). The key must be IsMemoKey.
std::string FormatMemo(std::string_view key, std::string_view text);
// The key of a memo (up to its first blank) and its text without the blanks
// that pad it.
std::string MemoKey(const std::string& memo);
std::string MemoText(const std::string& memo);

// Shows the memos of one chart (two-digit year, key k123) before the chart
// is read, each followed by the question whether to delete it.
void CheckChartMemos(TWindow* owner, int year, const char* chartKey);
