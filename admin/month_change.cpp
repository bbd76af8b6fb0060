#include "admin/month_change.h"

#include "admin/archive_pack_writer.h"
#include "admin/archive_staging.h"
#include "admin/month_change_lock.h"
#include "admin/search_index.h"
#include "core/chart_buffers.h"
#include "core/chart_hed.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <set>

namespace {

constexpr int kBackupPathLength = 31;
constexpr int kBackupHelp = 61329;
constexpr int kMonthHelp = 61322;
constexpr char kLastLetter = 'z';

const char* const kWorkingFiles[] = {"zsyukei.*", "jikierr", "mony*.*", "kenko.soh", "syukeibo.*"};
const char* const kProgramFiles[] = {"mok.exe", "mok.ini", "mok.hlp"};

// The number a file name carries after its first character (k123 -> 123).
long NumberOfName(std::string_view name) {
  long value = 0;
  for (size_t i = 1; i < name.size() && IsDigit(name[i]) && value < 100000000; ++i) value = value * 10 + (name[i] - '0');
  return value;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchPart(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    for (size_t skip = 0; skip <= text.size(); ++skip)
      if (MatchPart(pattern.substr(1), text.substr(skip))) return true;
    return false;
  }
  if (text.empty()) return false;
  if (pattern[0] != '?' && Lower(pattern[0]) != Lower(text[0])) return false;
  return MatchPart(pattern.substr(1), text.substr(1));
}

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, std::string_view()};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// The plain files of a folder that are the program's (no hidden new files
// or locks), ascending by their number; equal numbers keep their order.
bool ListCharts(const std::string& folder, std::vector<files::FolderEntry>& out) {
  out.clear();
  if (!files::FolderExists(folder)) return true;
  std::vector<files::FolderEntry> all;
  if (!files::ListFolder(folder, all)) return false;
  for (files::FolderEntry& e : all)
    if (!e.isFolder && !e.isHidden) out.push_back(std::move(e));
  std::stable_sort(out.begin(), out.end(), [](const files::FolderEntry& a, const files::FolderEntry& b) {
    long na = NumberOfName(a.name), nb = NumberOfName(b.name);
    return na != nb ? na < nb : a.name < b.name;
  });
  return true;
}

std::string Formatted(const char* format, const std::string& text) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, text.c_str());
  return buffer;
}

// The month to compare with a chart's: 100 added to a year below 30, as the
// chart's month has it.
long ComparableMonth(int yymm) { return yymm / 100 < 30 ? yymm + 10000 : yymm; }

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  auto [patternBase, patternExt] = SplitExtension(pattern);
  auto [nameBase, nameExt] = SplitExtension(name);
  return MatchPart(patternBase, nameBase) && MatchPart(patternExt, nameExt);
}

int CheckClosedMonth(std::string_view typed, const LocalTime& today) {
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  if (typed.size() != 4 || !std::all_of(typed.begin(), typed.end(), IsDigit)) return -1;
  int yymm = std::stoi(std::string(typed));
  int yy = yymm / 100, mm = yymm % 100;
  if (mm < 1 || mm > 12) return -1;
  int year = yy < 30 ? 2000 + yy : 1900 + yy;
  if (year * 100 + mm >= today.year * 100 + today.month) return -1;
  return yymm;
}

// What one letter folder leaves to do once every pack stands.
struct MonthChange::LetterWork {
  struct Chart {
    std::string path;
    std::string bytes;  // as packed
    long month = 0;
  };
  std::vector<Chart> charts;             // charts of the work folder that are packed
  std::vector<std::string> dotted;       // files with a "." in their name, not packed
};

void MonthChange::Step(const std::string& where) { status_.Step(where); }

void MonthChange::Show(const std::string& text) { MessageBox(opener_, text.c_str(), "", MB_OK); }

int MonthChange::Ask(const std::string& text, unsigned flags) { return MessageBox(opener_, text.c_str(), "", flags); }

bool MonthChange::BackUpWorkFolder() {
  const std::string work = Settings.wpath[0];
  if (!files::MakeFolder(BackupFolder)) return false;
  std::vector<files::FolderEntry> entries;
  if (!files::ListFolder(work, entries)) return false;
  for (const files::FolderEntry& e : entries) {
    if (e.isFolder || e.isHidden) continue;
    if (!files::CopyFile(work + e.name, BackupFolder + e.name)) return false;
  }
  return true;
}

bool MonthChange::PackLetter(char letter, const std::string& archive, LetterWork& work) {
  const std::string letterName(1, letter);
  if (BackupTaken && !files::MakeFolder(BackupFolder + letterName)) {
    Show("コピー先の子フォルダをつくれません。");
    return false;
  }
  const std::string packFolder = archive + "\\" + letterName;
  (void)RecoverLetterFolder(archive, letter, nullptr);
  if (!files::MakeFolder(packFolder)) {
    Show(Formatted("%s フォルダは作れません。", packFolder));
    return false;
  }
  const std::string workFolder = std::string(Settings.wpath[0]) + letterName;
  std::vector<files::FolderEntry> listed;
  if (!ListCharts(workFolder, listed)) {
    Show(Formatted("%s フォルダが読めません。", workFolder));
    return false;
  }

  std::vector<PackChart> charts;
  std::set<long> numbers;
  for (const files::FolderEntry& e : listed) {
    const std::string path = workFolder + "\\" + e.name;
    Step("月変わり " + letterName + "  " + e.name);
    if (e.name.find('.') != std::string::npos) {
      work.dotted.push_back(path);
      continue;
    }
    std::string bytes;
    if (!files::ReadFile(path, bytes)) {
      Show(Formatted("%s ファイルが読めません。", path));
      return false;
    }
    const std::string_view text(bytes);
    PackChart chart{e.name, NumberOfName(e.name), static_cast<int64_t>(bytes.size()), PackEntryOf(text)};
    // A 0x03 inside the chart would end its entry early in the pack: such a
    // file cannot be archived as it is, and stays where it is.
    if (chart.entry.find(kPackEntryEnd) != chart.entry.size() - 1) {
      kept_.push_back(path);
      continue;
    }
    if (BackupTaken) {
      std::string copy = chart.entry;
      copy.back() = kEofByte;
      const std::string target = BackupFolder + letterName + "\\" + e.name;
      if (!files::ReplaceFile(target, copy)) {
        char message[512];
        std::snprintf(message, sizeof message, "Can't open dest %s file. bupc=%d", target.c_str(), 1);
        Show(message);
        return false;
      }
    }
    const long month = ChartMonthOfBytes(text);
    // A file that does not read as a chart keeps its place: the clerk is told.
    if (month < 0) kept_.push_back(path);
    work.charts.push_back({path, std::move(bytes), month});
    numbers.insert(chart.number);
    charts.push_back(std::move(chart));
  }

  // The packs an earlier run of this month left: their charts that are no
  // longer in the work folder go into the new packs, the later pack's copy
  // of a chart before an earlier one's, as the reader finds it.
  std::vector<files::FolderEntry> oldPacks, oldEntries;
  if (!ListCharts(packFolder, oldPacks) || !files::ListFolder(packFolder, oldEntries)) {
    Show(Formatted("%s フォルダが読めません。", packFolder));
    return false;
  }
  std::map<long, PackChart> carried;
  for (const files::FolderEntry& p : oldPacks) {
    std::string bytes;
    std::vector<PackedChart> packed;
    const std::string path = packFolder + "\\" + p.name;
    if (!files::ReadFile(path, bytes) || !SplitPack(bytes, packed)) {
      Show(Formatted("%s ファイルに異常があります。データ収納を中止しました。カルテは消去していません。", path));
      return false;
    }
    for (PackedChart& c : packed) {
      if (numbers.count(c.number)) continue;
      const int64_t size = static_cast<int64_t>(c.entry.size());
      carried[c.number] = PackChart{c.name, c.number, size, std::move(c.entry)};
    }
  }
  for (auto& [number, chart] : carried) charts.push_back(std::move(chart));
  std::stable_sort(charts.begin(), charts.end(),
                   [](const PackChart& a, const PackChart& b) { return a.number < b.number; });

  // A folder among the packs is not the month change's to move or remove.
  for (const files::FolderEntry& e : oldEntries) {
    if (!e.isFolder || e.isHidden) continue;
    Show(Formatted("%s に書き込めません。データ収納を中止しました。カルテは消去していません。",
                   packFolder + "\\" + e.name));
    return false;
  }
  // The new packs are written whole into a hidden folder beside the letter
  // folder and then take its place in one step: a chart carried from an
  // earlier run may move to another pack, and written pack by pack it would
  // be in neither between the two writes. At every moment the letter folder
  // holds either every old pack or every new one.
  const std::string staging = StagingFolder(archive, letter);
  if (!files::RemoveFolderTree(staging) || !files::MakeFolder(staging)) {
    Show(Formatted("%s フォルダは作れません。データ収納を中止しました。カルテは消去していません。", staging));
    return false;
  }
  for (const std::vector<size_t>& pack : PlanPacks(charts)) {
    std::string bytes;
    for (size_t i : pack) bytes += charts[i].entry;
    const std::string& name = charts[pack.front()].name;
    const std::string path = packFolder + "\\" + name;
    const std::string staged = staging + "\\" + name;
    std::string back;
    if (!files::ReplaceFile(staged, bytes) || !files::ReadFile(staged, back) || back != bytes) {
      (void)files::RemoveFolderTree(staging);
      Show(Formatted("%s に書き込めません。データ収納を中止しました。カルテは消去していません。", path));
      return false;
    }
  }
  if (!PutInPlace(staging, packFolder, RetiredFolder(archive, letter))) {
    Show(Formatted("%s に書き込めません。データ収納を中止しました。カルテは消去していません。", packFolder));
    return false;
  }
  return true;
}

bool MonthChange::ArchiveMonth() {
  kept_.clear();
  char month[8];
  std::snprintf(month, sizeof month, "%04d", ClosedMonth);
  const std::string archive = std::string(Settings.spath) + month;
  // One month change of the system folder at a time: a second would stage
  // the same letters in the same hidden folders, and either could put the
  // other's half-written packs in place and then delete the charts.
  month_change_lock::MonthChangeLock lock(ClosedMonth);
  std::vector<std::string> repairs;
  switch (lock.Take(&repairs)) {
    case month_change_lock::MonthChangeLock::Result::kTaken:
      // A left-over lock taken over: the clerk is told which, and what its
      // run left that was put right.
      if (lock.TookOver() && !repairs.empty()) {
        std::string text;
        for (const std::string& line : repairs) text += (text.empty() ? "" : "\n") + line;
        Show(text);
      }
      break;
    case month_change_lock::MonthChangeLock::Result::kHeld:
      Show(lock.HeldText());
      return false;
    case month_change_lock::MonthChangeLock::Result::kFailed: {
      std::string text = Formatted("%s に書き込めません。データ収納を中止しました。カルテは消去していません。",
                                   month_change_lock::LockPath());
      for (const std::string& line : repairs) text += "\n" + line;
      Show(text);
      return false;
    }
  }
  // Whatever way the run ends, the lock stays only while a hidden folder
  // does: the next start puts that right.
  struct KeepWhileStaged {
    month_change_lock::MonthChangeLock& lock;
    const std::string& archive;
    ~KeepWhileStaged() {
      if (HasStaging(archive)) lock.Keep();
    }
  } keepWhileStaged{lock, archive};
  if (!files::MakeFolder(archive)) {
    Show(Formatted("%s フォルダは作れません。", archive));
    return false;
  }

  // Every letter of the categories, and any further letter folder the work
  // folder has, so that no chart is left out of the archive.
  char last = static_cast<char>('a' + std::max(0, ChartHedLastLine - (kChartHedFirstCounterLine - 1)));
  for (char letter = static_cast<char>(last + 1); letter <= kLastLetter; ++letter)
    if (files::FolderExists(std::string(Settings.wpath[0]) + letter)) last = letter;
  std::vector<LetterWork> letters(static_cast<size_t>(last - 'a' + 1));
  for (char letter = 'a'; letter <= last; ++letter)
    if (!PackLetter(letter, archive, letters[static_cast<size_t>(letter - 'a')])) return false;

  // Every pack stands and reads back: now the work folder may let go.
  const long closed = ComparableMonth(ClosedMonth);
  for (LetterWork& work : letters) {
    for (const LetterWork::Chart& chart : work.charts) {
      if (chart.month <= 0 || chart.month > closed) continue;
      // A chart stored again since it was packed keeps its newer bytes.
      std::string now;
      if (!files::ReadFile(chart.path, now) || now != chart.bytes) continue;
      (void)files::DeleteFile(chart.path);
    }
    for (const std::string& dotted : work.dotted) (void)files::DeleteFile(dotted);
  }
  DeleteWorkingFiles();
  (void)files::ChangeFolder(files::WithoutFinalSeparator(Settings.spath));

  if (!kept_.empty()) {
    std::string names;
    for (const std::string& k : kept_) names += "\n" + k;
    Show("次のカルテは収納できないか月が読めないので、ワークフォルダに残しました。" + names);
  }
  return true;
}

void MonthChange::DeleteWorkingFiles() {
  const std::string work = Settings.wpath[0];
  std::vector<files::FolderEntry> entries;
  if (!files::ListFolder(work, entries)) return;
  for (const char* pattern : kWorkingFiles)
    for (const files::FolderEntry& e : entries)
      if (!e.isFolder && !e.isHidden && MatchesWildcard(pattern, e.name)) (void)files::DeleteFile(work + e.name);
}

void MonthChange::RebuildSearchIndex() {
  const int year = ClosedMonth / 100;
  const std::string path = SearchIndexPath(year);
  SearchIndex index;
  std::string problem;
  SearchIndex::ReadResult read = index.Read(path, problem);
  if (read == SearchIndex::ReadResult::kDamaged) {
    Show(problem);
    return;
  }
  if (read == SearchIndex::ReadResult::kMissing || index.Entries().empty()) index.StartWithTelephone(Settings.tel);

  char month[8];
  std::snprintf(month, sizeof month, "%04d", ClosedMonth);
  const std::string archive = std::string(Settings.spath) + month;
  bool full = false;
  for (char letter = 'a'; letter <= 'o' && !full; ++letter) {
    const std::string folder = archive + "\\" + letter;
    std::vector<files::FolderEntry> packs;
    if (!ListCharts(folder, packs)) continue;
    bool stop = false;
    for (const files::FolderEntry& p : packs) {
      std::string bytes;
      if (!files::ReadFile(folder + "\\" + p.name, bytes)) {
        Show(Formatted("%s ファイルが開けません。", folder + "\\" + p.name));
        stop = true;
        break;
      }
      if (!index.MergePack(bytes)) {
        Show(Formatted("%s は一杯です。これ以上の患者は入りません。", path));
        full = true;
        break;
      }
    }
    if (stop) break;
  }
  if (index.Changed() && !files::ReplaceFile(path, index.Text())) Show(Formatted("%s に書き込めません", path));
}

void MonthChange::Run() {
  char typed[64] = {};
  OneLineQuestion backup{"ワークフォルダのバックアップコピーをとります。",
                         "コピー先のパスを a:\\ あるいは d:\\9804\\ のように指定してください。バックアップをとらないとき"
                         "は改行だけを入れて下さい。",
                         kBackupPathLength, kBackupHelp};
  if (AskOneLine(opener_, backup, typed) != IDOK) return;
  if (typed[0] != '\0') {
    BackupFolder = typed;
    if (!files::EndsWithBackslash(BackupFolder) && BackupFolder.back() != '/') BackupFolder += "\\";
    if (!BackUpWorkFolder()) {
      Show("バックアップ先のドライブに異常があります。調べた上やり直してください。");
      return;
    }
    BackupTaken = true;
  }

  OneLineQuestion closing{"月変わり", "整理する年月を0106 のように(2001年6月)入れてください。", kBackupPathLength,
                          kMonthHelp};
  for (;;) {
    char answer[64] = {};
    if (AskOneLine(opener_, closing, answer) != IDOK) return;
    ClosedMonth = CheckClosedMonth(answer, clock_source::Now());
    if (ClosedMonth >= 0) break;
    Show(Formatted("%s は整理できる年月ではありません。今月より前の年月を4桁で入れてください。", answer));
  }
  if (opener_) opener_->Invalidate();

  char text[512];
  const int yy = ClosedMonth / 100, mm = ClosedMonth % 100;
  std::snprintf(text, sizeof text,
                "データ収納に進むとワーク内の %d 年 %d 月分のデータは消去されます。\nデータ収納に進む時は　はい\n"
                "データ収納を省略して検索ファイルに追加に進むときは　いいえ\nこのまま何もしないで戻る時は　キャンセル　"
                "を押してください。",
                yy, mm);
  int choice = Ask(text, MB_YESNOCANCEL);
  if (choice == IDCANCEL) return;
  if (choice == IDYES) {
    if (!ArchiveMonth()) return;
    std::snprintf(text, sizeof text, "%d 年 %d 月分データ収納終わりました。\n検索ファイルに追加しますか。", yy, mm);
    if (Ask(text, MB_YESNO) != IDYES) return;
  }
  RebuildSearchIndex();

  // The program's own files go where the work folder went; without a backup
  // place there is nowhere to put them.
  if (BackupTaken && Ask("検索ファイルに追加終わりました。\n\nシステムファイルをコピーしますか。", MB_YESNO) == IDYES) {
    for (const char* name : kProgramFiles) {
      const std::string from = std::string(Settings.spath) + name;
      if (!files::FileExists(from)) continue;
      if (!files::CopyFile(from, BackupFolder + name)) {
        Show("コピー先のドライブに異常があります。調べた上やり直してください。");
        return;
      }
    }
  }
  Show("終わります。");
}
