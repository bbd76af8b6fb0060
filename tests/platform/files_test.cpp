#include "platform/files.h"
#include "platform/process.h"
#include "platform/clock.h"

#include "tests/common/file_modes.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace {

namespace fsys = std::filesystem;

TEST(Files, WindowsPathsMapToLinuxPaths) {
  TempFolder dir;
  ASSERT_TRUE(WriteExactFile(fsys::path(dir.path()) / "K" / "k123", "x"));
  ::setenv("MOK_DRIVE_C", dir.path().c_str(), 1);
  struct Case {
    std::string in, out;
  } cases[] = {
      {"C:\\k\\k123", dir.path() + "/K/k123"},               // drive, and "k" found as "K"
      {"c:/K/K123", dir.path() + "/K/k123"},                 // either separator, either case
      {dir.path() + "\\k\\k123", dir.path() + "/K/k123"},    // a Linux folder with Windows separators
      {"C:\\new\\file", dir.path() + "/new/file"},           // missing names keep their spelling
      {"C:\\k\\", dir.path() + "/K/"},
      {"Z:\\x", "/mnt/z/x"},
  };
  ::unsetenv("MOK_DRIVE_Z");
  for (const Case& c : cases) EXPECT_EQ(files::LinuxPath(c.in), c.out) << c.in;
  ::unsetenv("MOK_DRIVE_C");
}

// What a box shows: a Linux path in the text with "/" throughout, whatever
// joined it; the places the data keeps as they are; the second byte of "ソ"
// (0x5C) never taken for a separator.
TEST(Files, ShownTextsWriteLinuxPathsWithSlashes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/home/clinic\\zsyukei.hen を空にしますか。", "/home/clinic/zsyukei.hen を空にしますか。"},
      {"/home/clinic\\k\\k1 ファイルが開けません。", "/home/clinic/k/k1 ファイルが開けません。"},
      {"ファイル /srv/ソフト\\k\\k1\r\n/srv/a\\b", "ファイル /srv/ソフト/k/k1\r\n/srv/a/b"},
      {"「/srv/mok\\mok.ini」。k\\k2 は", "「/srv/mok/mok.ini」。k\\k2 は"},
      {"/srv/mok\\zsyukei.hen。k\\k1", "/srv/mok/zsyukei.hen。k\\k1"},
      {"k\\k2 ファイルの 記録 に文法上の誤りがあります。", "k\\k2 ファイルの 記録 に文法上の誤りがあります。"},
      {"C:\\MOK\\ ソ\\ 1/2\\3", "C:\\MOK\\ ソ\\ 1/2\\3"},
      // Paths run on after a sentence, a list item or a label.
      {"/srv/a/.x ファイルに異常があります。/srv/a\\.x.damaged に移しました。",
       "/srv/a/.x ファイルに異常があります。/srv/a/.x.damaged に移しました。"},
      {"k\\k1 (/srv/a\\k\\k1、/srv/b\\k\\k1)", "k\\k1 (/srv/a/k/k1、/srv/b/k/k1)"},
      {"path:/srv/a\\b dir=/srv/c\\d C:\\MOK\\k", "path:/srv/a/b dir=/srv/c/d C:\\MOK\\k"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(files::ShownPaths(c.in), c.out) << c.in;
}

TEST(Files, SecondByteBackslashIsPartOfTheName) {
  // "ソ" is 0x83 0x5C: its second byte is not a separator.
  TempFolder dir;
  std::string name = dir.path() + "\\ソフト\\a";
  EXPECT_EQ(files::LinuxPath(name), dir.path() + u8"/ソフト/a");
  // "医" is 0x88 0xE3, and 0xE3 is also a lead byte: the "\" after it is a
  // separator all the same, read from the start of the path.
  EXPECT_EQ(files::LinuxPath(dir.path() + "\\医\\"), dir.path() + u8"/医/");
  EXPECT_EQ(files::LinuxPath(dir.path() + "\\ソ"), dir.path() + u8"/ソ");
}

// Many files read at once, as a folder listing does: each gets its own
// bytes and stamp, exactly as one read of it alone; a missing file and a
// folder are not read, and nothing else is disturbed by them.
TEST(Files, ReadFilesReadsEachFileAsReadFileDoes) {
  TempFolder dir;
  std::vector<files::FileRead> reads;
  for (int i = 0; i < 100; ++i) {
    const std::string path = dir.path() + "/f" + std::to_string(i);
    ASSERT_TRUE(files::ReplaceFile(path, std::string(static_cast<size_t>(i) * 37, static_cast<char>('a' + i % 26))));
    reads.emplace_back().path = path;
  }
  ASSERT_TRUE(files::MakeFolder(dir.path() + "/sub"));
  reads.emplace_back().path = dir.path() + "/sub";
  reads.emplace_back().path = dir.path() + "/missing";
  std::swap(reads[3], reads[100]);  // the folder among the files
  files::ReadFiles(reads);
  for (const files::FileRead& r : reads) {
    std::string bytes;
    files::FileStamp stamp;
    const bool ok = files::ReadFile(r.path, bytes, stamp);
    EXPECT_EQ(r.ok, ok) << r.path;
    if (!ok) continue;
    EXPECT_EQ(r.bytes, bytes) << r.path;
    EXPECT_EQ(r.stamp, stamp) << r.path;
  }
  EXPECT_FALSE(reads[3].ok);
  EXPECT_FALSE(reads.back().ok);
  files::ReadFiles(reads);  // and again, over what the first reading left
  EXPECT_EQ(reads[50].bytes, std::string(50 * 37, 'y'));
}

// A held folder gives the stamps StampOf gives, for its own files and any
// other path; a file replaced after the folder was opened is seen anew.
TEST(Files, HeldFolderStampsAreStampOfs) {
  TempFolder dir;
  const std::string folder = dir.path() + "\\a";
  ASSERT_TRUE(files::MakeFolder(folder));
  ASSERT_TRUE(files::MakeFolder(folder + "\\sub"));
  ASSERT_TRUE(files::ReplaceFile(folder + "\\a1", "one"));
  ASSERT_TRUE(files::ReplaceFile(folder + "\\B2", "two"));
  ASSERT_TRUE(files::ReplaceFile(dir.path() + "/other", "three"));
  const files::HeldFolder held(folder + "\\");
  for (const std::string& path : {folder + "\\a1", folder + "/a1", folder + "\\b2", folder + "\\sub",
                                   folder + "\\missing", folder + "\\..\\other", dir.path() + "/other", folder}) {
    files::FileStamp want, got;
    const bool found = files::StampOf(path, want);
    EXPECT_EQ(held.StampOf(path, got), found) << path;
    if (found) {
      EXPECT_EQ(got, want) << path;
    }
  }
  files::FileStamp before, after;
  ASSERT_TRUE(held.StampOf(folder + "\\a1", before));
  ASSERT_TRUE(files::ReplaceFile(folder + "\\a1", "one, changed"));
  ASSERT_TRUE(held.StampOf(folder + "\\a1", after));
  EXPECT_NE(before, after);
  EXPECT_EQ(after.size, 12);
}

// Both ways of replacing a file, the flushed one of the stored data and the
// report's that is not flushed, replace it whole or not at all.
TEST(Files, ReplaceIsWholeOrNothing) {
  for (auto replace : {&files::ReplaceFile, &files::ReplaceReportFile}) {
    TempFolder dir;
    std::string p = dir.path() + "/chart";
    ASSERT_TRUE(replace(p, "old"));
    ASSERT_TRUE(replace(p, "new text"));
    std::string back;
    ASSERT_TRUE(files::ReadFile(p, back));
    EXPECT_EQ(back, "new text");
    // A folder that does not exist: the write fails and reports it.
    EXPECT_FALSE(replace(dir.path() + "/missing/chart", "x"));
    EXPECT_EQ(files::LastError(), ENOENT);
    // No temporary file is left beside the chart.
    std::vector<files::FolderEntry> entries;
    ASSERT_TRUE(files::ListFolder(dir.path(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "chart");
    EXPECT_EQ(entries[0].size, 8);
  }
}

// The hidden files beside the data in a folder.
std::vector<std::string> HiddenFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fsys::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name[0] == '.') names.push_back(name);
  }
  return names;
}

// A writer at work holds its new file: a second writer of the same file at
// the same moment (another program, the receive thread) writes a new file of
// its own, so neither can rename the other's half-written data into place.
TEST(Files, EachWriterReplacesThroughANewFileOfItsOwn) {
  TempFolder dir;
  std::string p = dir.path() + "/chart";
  std::string held = files::NewFilePath(p);
  EXPECT_EQ(held.rfind(dir.path() + "/.chart.", 0), 0u);  // beside the file, hidden
  ASSERT_TRUE(WriteExactFile(held, "half of another writer's chart"));
  int fd = ::open(held.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::thread([&] { EXPECT_TRUE(files::ReplaceFile(p, "mine")); }).join();
  EXPECT_EQ(FileText(held), "half of another writer's chart");
  EXPECT_EQ(FileText(p), "mine");
  ::close(fd);

  // Released, it is a left-over of a writer that was killed: the next store
  // of the same file takes it over, and nothing hidden is left.
  ASSERT_TRUE(files::ReplaceFile(p, "again"));
  EXPECT_EQ(FileText(p), "again");
  EXPECT_TRUE(HiddenFiles(dir.path()).empty());

  // This writer's new file cannot be made: the old file stays as it was.
  fsys::create_directory(held);
  EXPECT_FALSE(files::ReplaceFile(p, "lost"));
  EXPECT_EQ(FileText(p), "again");
}

// Start-up clears what killed writers of this PC left, in the work folder
// and its category folders, but not a new file a live writer holds nor
// another PC's.
TEST(Files, LeftoverNewFilesAreRemoved) {
  TempFolder dir;
  std::string own = dir.path() + "/";
  ASSERT_TRUE(files::MakeFolder(own + "k"));
  std::string k1 = files::NewFilePath(own + "k/k1");
  std::string hed = files::NewFilePath(own + "chart.hed");
  std::string live = files::NewFilePath(own + "mony1212.csv");
  std::string otherPc = own + ".k1.another-pc.0.new";
  for (const std::string& f : {k1, hed, live, otherPc}) ASSERT_TRUE(WriteExactFile(f, "x"));
  ASSERT_TRUE(WriteExactFile(own + "k/.profile", "kept"));
  int fd = ::open(live.c_str(), O_RDWR);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  EXPECT_EQ(files::RemoveLeftoverNewFiles(dir.path() + "\\"), 2);
  EXPECT_FALSE(fsys::exists(k1));
  EXPECT_FALSE(fsys::exists(hed));
  EXPECT_TRUE(fsys::exists(live));
  EXPECT_TRUE(fsys::exists(otherPc));
  EXPECT_TRUE(fsys::exists(own + "k/.profile"));
  ::close(fd);
}

// A new chart is created or refused, never written over a file that is there.
TEST(Files, NewFileNeverReplacesAnother) {
  TempFolder dir;
  std::string p = dir.path() + "/k1";
  EXPECT_EQ(files::CreateNewFile(p, "first"), files::CreateResult::kCreated);
  EXPECT_EQ(files::CreateNewFile(p, "second"), files::CreateResult::kExists);
  EXPECT_EQ(FileText(p), "first");
  EXPECT_EQ(files::CreateNewFile(dir.path() + "/missing/k1", "x"), files::CreateResult::kFailed);
  EXPECT_TRUE(HiddenFiles(dir.path()).empty());
}

// A writer killed between giving a new file its name and removing the new
// file's own name leaves that new file as a second name of the live file.
// The next writer of the same file removes that name and starts a file of
// its own: the live file is never truncated or written in place (a third
// name of it shows its bytes untouched).
TEST(Files, ASecondNameOfTheLiveFileIsNeverWritten) {
  TempFolder dir;
  std::string p = dir.path() + "/k1";
  std::string witness = dir.path() + "/witness";
  ASSERT_EQ(files::CreateNewFile(p, "the chart of k1"), files::CreateResult::kCreated);
  ASSERT_EQ(::link(p.c_str(), witness.c_str()), 0);

  ASSERT_EQ(::link(p.c_str(), files::NewFilePath(p).c_str()), 0);
  EXPECT_EQ(files::CreateNewFile(p, "another patient"), files::CreateResult::kExists);
  EXPECT_EQ(FileText(p), "the chart of k1");

  ASSERT_EQ(::link(p.c_str(), files::NewFilePath(p).c_str()), 0);
  ASSERT_TRUE(files::ReplaceFile(p, "k1 stored again"));
  EXPECT_EQ(FileText(p), "k1 stored again");
  EXPECT_EQ(FileText(witness), "the chart of k1");
  EXPECT_TRUE(HiddenFiles(dir.path()).empty());
}

// Patients' files are kept from other accounts whatever the user's umask:
// every new file is 0660 and every new folder 0770 (a folder made in one
// that passes its group on passes it on too), and a file replaced whole
// keeps the mode and group it had, however it is written again.
TEST(Files, NewFilesAreTheClinicsWhateverTheUmaskAndReplacedFilesKeepModeAndGroup) {
  for (mode_t mask : {022u, 077u, 0u, 007u}) {
    SCOPED_TRACE(mask);
    TempFolder dir;
    ScopedUmask user(mask);
    const std::string folder = dir.path() + "/k/k2";
    ASSERT_TRUE(files::MakeFolder(folder));
    EXPECT_EQ(ModeOf(dir.path() + "/k").mode, 0770u);
    EXPECT_EQ(ModeOf(folder).mode, 0770u);
    ASSERT_TRUE(files::ReplaceFile(folder + "/replaced", "x"));
    ASSERT_TRUE(files::ReplaceReportFile(folder + "/report", "x"));
    ASSERT_EQ(files::CreateNewFile(folder + "/created", "x"), files::CreateResult::kCreated);
    ASSERT_TRUE(files::AppendToFile(folder + "/appended", "x"));
    ASSERT_TRUE(files::AppendToFileBeforeEofByte(folder + "/tally", "x"));
    files::HeldAppendFile held(folder + "/held");
    ASSERT_TRUE(held.Append("x"));
    { files::FolderLock lock(folder + "/", "list"); }
    ASSERT_TRUE(files::CopyFile(folder + "/created", folder + "/copied"));
    for (const char* name : {"/replaced", "/report", "/created", "/appended", "/tally", "/held", "/.list.lock", "/copied"})
      EXPECT_EQ(ModeOf(folder + name).mode, 0660u) << name;
  }

  TempFolder dir;
  ScopedUmask careless(022);
  ASSERT_EQ(::chmod(dir.path().c_str(), 02770), 0);
  ASSERT_TRUE(files::MakeFolder(dir.path() + "/passed/on"));
  EXPECT_EQ(ModeOf(dir.path() + "/passed").mode, 02770u);
  EXPECT_EQ(ModeOf(dir.path() + "/passed/on").mode, 02770u);

  const std::string folder = dir.path() + "/passed";
  const gid_t group = AnotherGroupOfTheUser();
  for (mode_t mode : {0640u, 0600u, 0664u}) {
    SCOPED_TRACE(mode);
    const std::string chart = folder + "/chart";
    ASSERT_TRUE(files::ReplaceFile(chart, "old"));
    ASSERT_EQ(::chown(chart.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(chart.c_str(), mode), 0);
    ASSERT_TRUE(files::ReplaceFile(chart, "new"));
    EXPECT_EQ(ModeOf(chart), (FileMode{mode, group}));
    ASSERT_TRUE(files::AppendToFile(chart, "+"));
    EXPECT_EQ(ModeOf(chart), (FileMode{mode, group}));
    ASSERT_TRUE(WriteExactFile(folder + "/from", "x"));
    ASSERT_TRUE(files::CopyFile(folder + "/from", chart));
    EXPECT_EQ(ModeOf(chart), (FileMode{mode, group}));
    EXPECT_EQ(FileText(chart), "x");
  }
}

// A link put in place of a file of data, leading to a file outside the
// clinic's folders or to nowhere: no call reads or writes through it, nor
// takes the mode of what it leads to; each fails with ELOOP and the clerk is
// told which file is a link. A whole-file store replaces the link itself.
TEST(Files, NothingIsReadOrWrittenThroughALinkInAFilesPlace) {
  TempFolder clinic, outside;
  const std::string secret = outside.path() + "/secret";
  ASSERT_TRUE(WriteExactFile(secret, "private\x1a"));
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  const std::string nowhere = outside.path() + "/nowhere";
  const std::string tellsOf = " はリンクです。リンクの先は読みも書きもしません。リンクを元のファイルに置き換えて下さい。";

  struct Case {
    const char* what;
    std::function<bool(const std::string&)> call;
  };
  const Case cases[] = {
      {"ReadFile", [](const std::string& p) { std::string out; return files::ReadFile(p, out); }},
      {"CopyFile from", [&](const std::string& p) { return files::CopyFile(p, clinic.path() + "/copy"); }},
      {"AppendToFile", [](const std::string& p) { return files::AppendToFile(p, "line\r\n"); }},
      {"StripTrailingEofByte", [](const std::string& p) { return files::StripTrailingEofByte(p); }},
      {"AppendToFileBeforeEofByte", [](const std::string& p) { return files::AppendToFileBeforeEofByte(p, "t"); }},
      {"HeldAppendFile", [](const std::string& p) { return files::HeldAppendFile(p).Append("t"); }},
      {"FolderLock", [&](const std::string& p) {
         const std::string name = p.substr(clinic.folder().size() + 1, p.size() - clinic.folder().size() - 6);
         return files::FolderLock(clinic.folder(), name.c_str()).Locked();
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (const std::string& target : {secret, nowhere}) {
      SCOPED_TRACE(std::string(c.what) + " -> " + target);
      ScopedModals modals;
      // Named as a lock is, so that the lock's case finds its link too.
      const std::string link = clinic.path() + "/." + std::to_string(++n) + "x.lock";
      ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
      modals.ExpectBox(link + tellsOf);
      EXPECT_FALSE(c.call(link));
      EXPECT_EQ(files::LastError(), ELOOP);
      EXPECT_EQ(FileText(secret), "private\x1a");
      EXPECT_EQ(ModeOf(secret).mode, 0600u);
      EXPECT_FALSE(fsys::exists(fsys::symlink_status(nowhere)));
      EXPECT_TRUE(fsys::is_symlink(link));
      EXPECT_FALSE(fsys::exists(clinic.path() + "/copy"));
    }
  }

  // Told once for each link: the second refusal of the same link shows
  // nothing, a link made anew is told of again. A link found on a thread
  // that shows no box is told of on the main thread after the work.
  {
    const std::string link = clinic.path() + "/list", tally = clinic.path() + "/tally";
    ASSERT_EQ(::symlink(secret.c_str(), link.c_str()), 0);
    ASSERT_EQ(::symlink(secret.c_str(), tally.c_str()), 0);
    ScopedModals modals;
    modals.ExpectBox(link + tellsOf).ExpectBox(link + tellsOf).ExpectBox(tally + tellsOf);
    std::string out;
    EXPECT_FALSE(files::ReadFile(link, out));
    EXPECT_FALSE(files::AppendToFile(link, "x"));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(modals.Boxes().size(), 1u);
    ASSERT_TRUE(fsys::remove(link));
    ASSERT_EQ(::symlink(nowhere.c_str(), link.c_str()), 0);
    EXPECT_FALSE(files::AppendToFile(link, "x"));
    EXPECT_EQ(modals.Boxes().size(), 2u);
    std::thread([&tally] { EXPECT_FALSE(files::HeldAppendFile(tally).Append("t")); }).join();
    EXPECT_EQ(modals.Boxes().size(), 2u);
    files::TellLinksFoundMeanwhile();
    EXPECT_EQ(modals.Boxes().size(), 3u);
    EXPECT_FALSE(fsys::exists(fsys::symlink_status(nowhere)));

    // A store replaces the link, never its target, with a file of the
    // clinic's mode.
    ScopedUmask careless(022);
    ASSERT_TRUE(files::ReplaceFile(link, "list"));
    EXPECT_FALSE(fsys::is_symlink(link));
    EXPECT_EQ(FileText(link), "list");
    EXPECT_EQ(ModeOf(link).mode, 0660u);
    EXPECT_EQ(FileText(secret), "private\x1a");
    EXPECT_EQ(ModeOf(secret).mode, 0600u);
  }
}

std::vector<std::string> g_written;
void RecordWrite(const std::string& linuxPath) { g_written.push_back(linuxPath); }

TEST(Files, AppendAndTheEndByte) {
  TempFolder dir;
  std::string p = dir.path() + "/list";
  ASSERT_TRUE(files::AppendToFile(p, "a\r\n\x1a"));
  g_written.clear();
  files::SetWriteObserver(RecordWrite);
  ASSERT_TRUE(files::StripTrailingEofByte(p));
  ASSERT_TRUE(files::StripTrailingEofByte(p));  // nothing more to strip
  files::SetWriteObserver(nullptr);
  EXPECT_EQ(g_written.size(), 1u);  // only the call that changed the file reports a write
  ASSERT_TRUE(files::AppendToFile(p, "b\r\n\x1a"));
  std::string back;
  ASSERT_TRUE(files::ReadFile(p, back));
  EXPECT_EQ(back, "a\r\nb\r\n\x1a");
}

TEST(Files, FoldersWithoutAShell) {
  TempFolder dir;
  std::string nested = dir.path() + "\\a b;rm -rf x\\c";
  EXPECT_TRUE(files::MakeFolder(nested));
  EXPECT_TRUE(files::FolderExists(nested));
  EXPECT_TRUE(files::MakeFolder(nested));  // already there
  ASSERT_TRUE(WriteExactFile(fsys::path(dir.path()) / "plain", "x"));
  EXPECT_FALSE(files::MakeFolder(dir.path() + "/plain"));
}

// "ソ" is 0x83 0x5C: a folder named with it does not end with a separator.
TEST(FolderPaths, FinalSeparatorsAreCharactersOfTheirOwn) {
  struct Case {
    const char* path;
    bool endsWithBackslash;
    const char* trimmed;
  } cases[] = {
      {"C:\\MOK\\", true, "C:\\MOK"},
      {"C:\\MOK", false, "C:\\MOK"},
      {"/srv/mok//", false, "/srv/mok"},
      {"ソ", false, "ソ"},
      {"ソ\\", true, "ソ"},
      {"/", false, "/"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::EndsWithBackslash(c.path), c.endsWithBackslash) << c.path;
    EXPECT_EQ(files::WithoutFinalSeparator(c.path), c.trimmed) << c.path;
  }
}

TEST(FolderPaths, TheCurrentFolderComparesWithoutLetterCaseOrFinalSeparator) {
  TempFolder dir;
  ScopedCurrentFolder here(dir.path());
  std::string upper = dir.path();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(files::IsCurrentFolder(dir.path() + "/"));
  EXPECT_TRUE(files::IsCurrentFolder(upper));
  EXPECT_FALSE(files::IsCurrentFolder(dir.path() + "/k"));
}

TEST(Process, StartsByArgumentVectorAndReportsErrors) {
  int code = -1;
  EXPECT_EQ(process::Start("sh", {"-c", "exit 3"}, "", process::Wait::Yes, &code), 0);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(process::Start("no-such-program-here", {}, "", process::Wait::No), ENOENT);
  TempFolder dir;
  EXPECT_EQ(process::Start("touch", {"made by child"}, dir.path(), process::Wait::Yes, &code), 0);
  EXPECT_TRUE(fsys::exists(fsys::path(dir.path()) / "made by child"));
}

TEST(Clock, PinnedClockGivesTheWeekday) {
  clock_source::ScopedPin pin(2024, 6, 3, 10, 30);  // a Monday
  LocalTime t = clock_source::Now();
  EXPECT_EQ(t.weekday, 1);
  EXPECT_EQ(t.hour, 10);
}

// The write gate stops every call that changes the disk before it changes
// anything, as a full disk would; reads go on. Two folders swap their
// names in one step, and a folder goes with everything in it.
TEST(Files, AClosedWriteGateFailsEveryWriteAndChangesNothing) {
  TempFolder dir;
  const std::string a = dir.path() + "/a", b = dir.path() + "/b";
  ASSERT_TRUE(WriteExactFile(a + "/x", "in a"));
  ASSERT_TRUE(WriteExactFile(b + "/y", "in b"));
  const std::string x = a + "/x";
  files::HeldAppendFile held(x);
  std::vector<std::string> asked;
  static std::vector<std::string>* log;
  log = &asked;
  files::SetWriteGate([](const char* call, const std::string&) {
    log->push_back(call);
    return false;
  });
  struct Open {
    ~Open() { files::SetWriteGate(nullptr); }
  } open;
  const struct {
    const char* call;
    bool done;
  } calls[] = {
      {"ReplaceFile", files::ReplaceFile(x, "new")},
      {"ReplaceReportFile", files::ReplaceReportFile(x, "new")},
      {"CreateNewFile", files::CreateNewFile(a + "/z", "new") != files::CreateResult::kFailed},
      {"AppendToFile", files::AppendToFile(x, "+")},
      {"StripTrailingEofByte", files::StripTrailingEofByte(x)},
      {"AppendToFileBeforeEofByte", files::AppendToFileBeforeEofByte(x, "+")},
      {"HeldAppendFile::Append", held.Append("+")},
      {"DeleteFile", files::DeleteFile(x)},
      {"RenameFile", files::RenameFile(x, a + "/w")},
      {"MakeFolder", files::MakeFolder(dir.path() + "/c")},
      {"ExchangeFolders", files::ExchangeFolders(a, b)},
      {"RemoveFolderTree", files::RemoveFolderTree(b)},
  };
  ASSERT_EQ(asked.size(), std::size(calls));
  for (size_t i = 0; i < std::size(calls); ++i) {
    EXPECT_FALSE(calls[i].done) << calls[i].call;
    EXPECT_EQ(asked[i], calls[i].call);
  }
  EXPECT_EQ(files::LastError(), ENOSPC);
  EXPECT_EQ(FileText(x), "in a");
  EXPECT_FALSE(std::filesystem::exists(a + "/z"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/c"));
  std::string read;
  EXPECT_TRUE(files::ReadFile(x, read));
  EXPECT_TRUE(files::MakeFolder(a));  // a folder that is there changes nothing: not asked

  files::SetWriteGate(nullptr);
  ASSERT_TRUE(files::ExchangeFolders(a, b));
  EXPECT_EQ(FileText(a + "/y"), "in b");
  EXPECT_EQ(FileText(b + "/x"), "in a");
  ASSERT_TRUE(files::RemoveFolderTree(b));
  EXPECT_FALSE(std::filesystem::exists(b));
  EXPECT_TRUE(files::RemoveFolderTree(b));  // gone already
}

}  // namespace
