/*
 * Reads and writes one year's memo file and shows a chart's memos when asked for its key. Changes
 * go through a MemoFile in memory: ReadMemoFile fills it, the caller adds or erases entries, and
 * WriteMemoFile puts the whole file back. Entries are found by their fixed width alone, so one of
 * another length would shift those after it. A caller must not write after kDamaged, because the
 * memo list is then empty and the year's memos would be lost.
 */
#include "core/memo_file.h"

#include "core/chart_buffers.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kCountWidth = 4;

void ShowDamaged(int year) {
  std::string text = MemoFilePath(year) + " ファイルに異常があります。";
  MessageBox(nullptr, text.c_str(), "エラー", MB_OK);
}

}  // namespace

std::string MemoFileName(int year) {
  char name[32];
  // Brings the year into 0 to 99: 2024 gives 24, and -1 gives 99.
  std::snprintf(name, sizeof name, "memo%02d.mem", ((year % 100) + 100) % 100);
  return name;
}

std::string MemoFilePath(int year) { return std::string(Settings.wpath[0]) + MemoFileName(year); }

MemoRead ReadMemoFile(int year, MemoFile& file) {
  file = MemoFile{};
  std::string text;
  if (!files::FileExists(MemoFilePath(year))) return MemoRead::kMissing;
  if (!files::ReadFile(MemoFilePath(year), text)) return MemoRead::kDamaged;
  size_t lineEnd = text.find('\n');
  if (lineEnd == std::string::npos || text.size() - lineEnd - 1 < static_cast<size_t>(kCountWidth))
    return MemoRead::kDamaged;
  file.name = text.substr(0, lineEnd);
  if (!file.name.empty() && file.name.back() == '\r') file.name.pop_back();
  std::string countText = text.substr(lineEnd + 1, kCountWidth);
  char* end = nullptr;
  long count = std::strtol(countText.c_str(), &end, 10);
  while (end && *end == ' ') ++end;
  // Blanks on either side of the number pass, so a count aligned left or right reads; no digits,
  // other characters or a negative number count as damage.
  if (end == countText.c_str() || (end && *end != '\0') || count < 0) return MemoRead::kDamaged;
  std::string_view rest = std::string_view(text).substr(lineEnd + 1 + kCountWidth);
  // The end byte drops out in the division: two memos and that byte are 177 bytes, and 177 / 88 is
  // 2. Bytes beyond the counted memos are not read.
  if (rest.size() / kMemoWidth < static_cast<size_t>(count)) return MemoRead::kDamaged;
  for (long i = 0; i < count; ++i)
    file.memos.emplace_back(rest.substr(static_cast<size_t>(i) * kMemoWidth, kMemoWidth));
  return MemoRead::kRead;
}

bool WriteMemoFile(int year, const MemoFile& file) {
  std::string out = (file.name.empty() ? MemoFileName(year) : file.name) + "\r\n";
  char count[16];
  // Padded to the four characters that ReadMemoFile takes before the first memo.
  std::snprintf(count, sizeof count, "%-4d", static_cast<int>(file.memos.size()));
  out += count;
  for (const std::string& memo : file.memos) out += memo;
  out.push_back(kEofByte);
  return files::ReplaceFile(MemoFilePath(year), out);
}

bool CreateMemoFile(int year) {
  std::string out = MemoFileName(year) + "\r\n   0";
  out.push_back(kEofByte);
  return files::ReplaceFile(MemoFilePath(year), out);
}

bool IsMemoKey(std::string_view key) {
  // At least one digit is required, so the longest key is a letter and seven digits.
  if (key.size() < 2 || key.size() > static_cast<size_t>(kMemoKeyWidth)) return false;
  char letter = key[0];
  if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) return false;
  for (char c : key.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string FormatMemo(std::string_view key, std::string_view text) {
  std::string memo(kMemoWidth, ' ');
  key = key.substr(0, kMemoKeyWidth);
  memo.replace(0, key.size(), key);
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  // A plain cut at byte 80 could leave half a Shift-JIS character. Both replacements swap equal
  // lengths, so the memo stays at 88 bytes.
  size_t keep = sjis::SafeCutLength(text, kMemoTextWidth);
  memo.replace(kMemoKeyWidth, keep, text.substr(0, keep));
  return memo;
}

std::string MemoKey(const std::string& memo) {
  std::string key = memo.substr(0, kMemoKeyWidth);
  // A key that fills all eight bytes has no blank; find then gives npos and the whole key is kept.
  return key.substr(0, key.find(' '));
}

// Blanks typed at the end of the text go with the padding.
std::string MemoText(const std::string& memo) {
  std::string text = memo.size() > static_cast<size_t>(kMemoKeyWidth) ? memo.substr(kMemoKeyWidth) : std::string();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void CheckChartMemos(TWindow*, int year, const char* chartKey) {
  // Reduced here as well because the caption prints the year in two digits.
  year = ((year % 100) + 100) % 100;
  MemoFile file;
  MemoRead read = ReadMemoFile(year, file);
  if (read == MemoRead::kMissing) {
    // A failed creation is tried again at the next chart.
    (void)CreateMemoFile(year);
    return;
  }
  if (read == MemoRead::kDamaged) {
    ShowDamaged(year);
    return;
  }
  std::string key = chartKey ? chartKey : "";
  bool dropped = false;
  // The index moves on only past a memo that stays; after an erase the next memo has slid into its
  // place.
  for (size_t i = 0; i < file.memos.size();) {
    if (MemoKey(file.memos[i]) != key) {
      ++i;
      continue;
    }
    MessageBeep(MB_ICONQUESTION);
    char caption[64];
    std::snprintf(caption, sizeof caption, "%02d%s  メモが付いています。", year, key.c_str());
    MessageBox(nullptr, MemoText(file.memos[i]).c_str(), caption, MB_OK);
    if (MessageBox(nullptr, "メモは削除しますか。", "", MB_YESNO) == IDYES) {
      file.memos.erase(file.memos.begin() + static_cast<std::ptrdiff_t>(i));
      dropped = true;
    } else {
      ++i;
    }
  }
  // A file with nothing dropped is left as it lies.
  if (dropped && !WriteMemoFile(year, file)) {
    std::string text = MemoFilePath(year) + " ファイルに書き込めません。";
    MessageBox(nullptr, text.c_str(), "エラー", MB_OK);
  }
}
