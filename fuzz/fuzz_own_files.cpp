// The small files of the own work folder that other PCs and people write,
// read by their own readers: the first byte of the input chooses the file,
// the rest is its bytes.
//   0 memo24.mem   the chart memos of a year, and the chart's memos shown
//   1 secretry     the timed reminders (the month of "today" from the byte)
//   2 mok.fil      what other PCs stored here, as the main client lists it
//   3 mok.ykk      the points memo's lines
//   4 comment.yak  the canned comments, as the entry dialogs and the item
//                  comment editor read them
// Nothing is read past a buffer, every line and entry keeps its width, and
// what a file reads as is written back so that it reads the same again.
#include "core/chart_buffers.h"
#include "core/memo_file.h"
#include "core/received_list.h"
#include "core/reminder_list.h"
#include "entry/entry_files.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/sjis.h"
#include "record/item_comment_editor.h"
#include "record/points_memo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "own files: %s\n", what);
  std::abort();
}

// No half of a double-byte character at the end of a cut piece.
bool EndsWhole(std::string_view text) { return sjis::SafeCutLength(text, text.size()) == text.size(); }

void MemoFileCase(const std::string& folder, std::string_view bytes, bool rewrite) {
  Check(WriteInputFile(folder + "memo24.mem", bytes), "cannot write memo24.mem");
  MemoFile file;
  MemoRead read = ReadMemoFile(24, file);
  if (read != MemoRead::kRead) {
    Check(file.memos.empty(), "a damaged file gave memos");
    // A damaged file is shown as such and left as it lies.
    CheckChartMemos(nullptr, 24, "k1");
    std::string after;
    Check(files::ReadFile(folder + "memo24.mem", after) && after == bytes, "a damaged memo file was changed");
    return;
  }
  for (const std::string& memo : file.memos) Check(memo.size() == static_cast<size_t>(kMemoWidth), "a memo of another width");
  // Every memo of the first chart shown; each question whether to delete it
  // is answered no, so the file stays.
  CheckChartMemos(nullptr, 24, file.memos.empty() ? "k1" : MemoKey(file.memos[0]).c_str());
  if (!rewrite) return;
  Check(WriteMemoFile(24, file), "cannot write the memo file");
  MemoFile again;
  Check(ReadMemoFile(24, again) == MemoRead::kRead && again.memos == file.memos &&
            (file.name.empty() || again.name == file.name),
        "a memo file written back reads otherwise");
}

void ReminderCase(const std::string& folder, std::string_view bytes, int month, bool rewrite) {
  Check(WriteInputFile(folder + "secretry", bytes), "cannot write secretry");
  ReadReminderFile(month);
  Check(ReminderList.count >= 0 && ReminderList.count <= kReminderMax, "a count outside the list");
  for (int i = 0; i < ReminderList.count; ++i)
    Check(ReminderList.entries[i][kReminderWidth] == '\0', "an entry without its end");
  if (rewrite) {
    // Only reminders whose month the file can hold read back as they were:
    // a month of this year, or one raised from a month of next year.
    bool valid = true;
    for (int i = 0; i < ReminderList.count; ++i) {
      const char* e = ReminderList.entries[i];
      bool digits = e[0] >= '0' && e[0] <= '9' && e[1] >= '0' && e[1] <= '9';
      int m = (e[0] - '0') * 10 + (e[1] - '0');
      valid = valid && digits &&
              ((m >= 1 && m <= 12) || (m > kNextYearMonthOffset && m - kNextYearMonthOffset < month - 1));
    }
    ReminderListRecord before = ReminderList;
    Check(WriteReminderFile(), "cannot write secretry");
    ReadReminderFile(month);
    if (valid) {
      Check(ReminderList.count == before.count, "a reminder file written back holds another count");
      for (int i = 0; i < before.count; ++i)
        Check(std::memcmp(ReminderList.entries[i], before.entries[i], kReminderWidth + 1) == 0,
              "a reminder written back reads otherwise");
    }
  }
  // Due ones are asked about and put off by an hour, as the main client does.
  TodayInfo now{2024, month, 28, 3, 23, 59};
  HandleDueReminders(now, [](const char*) { return DueAnswer::kPostpone; });
  Check(ReminderList.count >= 0 && ReminderList.count <= kReminderMax, "a count outside the list after the due ones");
}

void StoredListCase(std::string_view bytes) {
  FillReceivedFromStoredList(bytes);
  std::vector<std::string> entries = ReceivedEntries();
  Check(entries.size() <= static_cast<size_t>(kReceivedListMax), "more rows than the list holds");
  for (const std::string& e : entries) {
    Check(e.size() <= static_cast<size_t>(kStoredLineMax), "a row of another width");
    Check(e.find('\n') == std::string::npos, "a row with a line end");
  }
}

void PointsMemoCase(std::string_view bytes) {
  auto memo = std::make_unique<MemoLines>();
  std::memset(memo->lines, 0x7F, sizeof memo->lines);
  ReadMemoLines(bytes, *memo);
  Check(memo->count >= 0 && memo->count <= kMemoLinesRead, "more lines than are read");
  for (int i = 0; i < memo->count; ++i) {
    size_t n = strnlen(memo->lines[i], kMemoLineBytes + 1);
    Check(n <= static_cast<size_t>(kMemoLineBytes), "a line without its end");
    Check(EndsWhole(std::string_view(memo->lines[i], n)), "a line cut inside a character");
  }
}

void CommentsCase(const std::string& folder, std::string_view bytes) {
  Check(WriteInputFile(folder + "comment.yak", bytes), "cannot write comment.yak");
  std::vector<std::string> lines;
  Check(ReadOwnFolderLines("comment.yak", kCommentLineLimit, lines), "comment.yak not read");
  for (const std::string& line : lines) {
    Check(line.size() <= kCommentLineLimit && EndsWhole(line), "a comment of another width");
    Check(line.find('\n') == std::string::npos, "a comment with a line end");
  }
  std::vector<std::string> names;
  Check(ReadTableFileNames("comment.yak", names) && names.size() == lines.size(), "names of another count");
  std::vector<std::string> phrases;
  Check(ReadCommentPhrases(phrases), "comment.yak not read as phrases");
  for (const std::string& phrase : phrases)
    Check(phrase.size() <= kCommentLineLimit && sjis::FindChar(phrase, ',') == std::string::npos,
          "a phrase of another width");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Writing back goes through to the disk: one input in eight does it.
  const bool rewrite = size % 8 == 0;
  switch (choice % 5) {
    case 0: MemoFileCase(clinic.folder(), bytes, rewrite); break;
    case 1: ReminderCase(clinic.folder(), bytes, 1 + (choice >> 3) % 12, rewrite); break;
    case 2: StoredListCase(bytes); break;
    case 3: PointsMemoCase(bytes); break;
    case 4: CommentsCase(clinic.folder(), bytes); break;
  }
  return 0;
}
