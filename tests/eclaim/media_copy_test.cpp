// The claim file copied to the submission medium, the prescription texts of
// 処方書込, and the claim checker started on the file.
#include "core/program_state.h"
#include "core/settings.h"
#include "eclaim/claim_writer.h"
#include "eclaim/media_copy.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// A claim file as the run leaves it: Shift-JIS, CR LF, the end mark.
const std::string kClaimBytes = "IR,2,13,1,1312345,,ひまわり内科,202612,00,\r\nRE,1,1112,42612,山田　太郎\r\n\x1a";

class MediaCopy : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings_.SetWorkFolder(0, work_.folder()));
    ASSERT_TRUE(settings_.SetSystemFolder(system_.folder()));
    enabled_ = ElectronicClaimsEnabled;
    ElectronicClaimsEnabled = 1;
  }
  void TearDown() override { ElectronicClaimsEnabled = enabled_; }

  // A file of folder, last written at the given local time.
  static void Put(const std::string& path, const std::string& bytes, int year, int month, int day, int hour = 10,
                  int minute = 5, int second = 9) {
    ASSERT_TRUE(files::ReplaceFile(path, bytes));
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, files::LinuxPath(path).c_str(), times, 0), 0);
  }

  static std::string Read(const std::string& path) {
    std::string bytes;
    return files::ReadFile(path, bytes) ? bytes : std::string("(missing)");
  }

  // The kind dialog answered with a radio (102 stays checked otherwise).
  static void ChooseKind(ScopedModals& modals, int radio) {
    modals.OnDialog(32622, [radio](TDialog& d) {
      DialogDriver dd(d);
      if (radio != 102) dd.SetCheck(radio, true);
      dd.Press(IDOK);
      return IDOK;
    });
  }
  static void EndKindLoop(ScopedModals& modals) { modals.OnDialog(32622, [](TDialog&) { return IDCANCEL; }); }

  size_t Entries(const std::string& folder) const {
    std::vector<files::FolderEntry> entries;
    EXPECT_TRUE(files::ListFolder(folder, entries));
    return entries.size();
  }

  ScopedSettings settings_;
  TempFolder work_, system_, medium_;
  int enabled_ = 0;
};

// Yes: a folder of the kind, year and month below the chosen folder holds
// the payer's name, and the chosen folder the file under its own name, both
// byte for byte. The browser gives the folder without a final separator.
TEST_F(MediaCopy, FolderCopyWritesTheMonthFolderAndTheOwnNameCopy) {
  struct Case {
    int radio;
    const char* claimFile;
    int year, month;
    const char* monthFolder;
    const char* submission;
  } cases[] = {
      {103, "jcsvk.uke", 2025, 1, "国保25年1月", "RECEIPTC.UKE"},
      {102, "jcsvs.uke", 2026, 12, "社保26年12月", "RECEIPTC.UKE"},
      {105, "jcsvkou.uke", 2030, 7, "後期高齢30年7月", "RECEIPTC.UKE"},
      {106, "jcsvkk.uke", 2026, 11, "国保+後期高齢26年11月", "RECEIPTC.UKE"},
      {104, "jcsvr.uke", 2027, 2, "労災27年2月", "ROUSAIC.UKE"},
  };
  for (const Case& c : cases) {
    TempFolder medium;
    Put(work_.folder() + c.claimFile, kClaimBytes + c.claimFile, c.year, c.month, 28);
    {
      ScopedModals modals;
      ChooseKind(modals, c.radio);
      modals.ExpectFolder(medium.path()).ExpectBox("保険種年月フォルダを作り", IDYES);
      EndKindLoop(modals);
      WriteClaimMedia(nullptr);
    }
    EXPECT_EQ(Read(medium.folder() + c.monthFolder + "/" + c.submission), kClaimBytes + c.claimFile) << c.claimFile;
    EXPECT_EQ(Read(medium.folder() + c.claimFile), kClaimBytes + c.claimFile) << c.claimFile;
    EXPECT_EQ(Entries(medium.folder()), 2u) << c.claimFile;  // nothing beside them
    EXPECT_EQ(Entries(medium.folder() + c.monthFolder), 1u) << c.claimFile;
  }
}

// The own work folder chosen: the claim file stays as it is.
TEST_F(MediaCopy, OwnWorkFolderChosenKeepsTheClaimFile) {
  Put(work_.folder() + "jcsvk.uke", kClaimBytes, 2025, 1, 31);
  ScopedModals modals;
  ChooseKind(modals, 103);
  modals.ExpectFolder(work_.folder()).ExpectBox("", IDYES);
  EndKindLoop(modals);
  WriteClaimMedia(nullptr);
  EXPECT_EQ(Read(work_.folder() + "jcsvk.uke"), kClaimBytes);
  EXPECT_EQ(Read(work_.folder() + "国保25年1月/RECEIPTC.UKE"), kClaimBytes);
}

// No: the file alone on an empty medium under the payer's name, after the
// confirmation with the file's date and time.
TEST_F(MediaCopy, EmptyMediumGetsTheSubmissionFile) {
  Put(work_.folder() + "jcsvk.uke", kClaimBytes, 2025, 1, 31, 10, 5, 9);
  Put(work_.folder() + "jcsvr.uke", kClaimBytes + "r", 2025, 2, 3);
  TempFolder labour;
  ScopedModals modals;
  ChooseKind(modals, 103);
  modals.ExpectFolder(medium_.path()).ExpectBox("", IDNO);
  modals.ExpectBox("国保の " + work_.folder() + "jcsvk.uke 25/1/31 10:5:9 を書き込みます。\n新しい空のフロッピーに国保の",
                   IDOK);
  modals.ExpectBox("国保 書き込み終わりました。");
  ChooseKind(modals, 104);
  modals.ExpectFolder(labour.path()).ExpectBox("", IDNO).ExpectBox("労災の ", IDOK);
  modals.ExpectBox("労災 書き込み終わりました。");
  EndKindLoop(modals);
  WriteClaimMedia(nullptr);
  EXPECT_EQ(Read(medium_.folder() + "RECEIPTC.UKE"), kClaimBytes);
  EXPECT_EQ(Entries(medium_.folder()), 1u);
  EXPECT_EQ(Read(labour.folder() + "ROUSAIC.UKE"), kClaimBytes + "r");
  EXPECT_EQ(Entries(labour.folder()), 1u);
}

// A medium that holds anything, a hidden file too, is refused; Cancel at the
// confirmation ends the command. Either way nothing is written.
TEST_F(MediaCopy, MediumNotEmptyOrConfirmationCancelledWritesNothing) {
  Put(work_.folder() + "jcsvs.uke", kClaimBytes, 2026, 12, 1);
  ASSERT_TRUE(files::ReplaceFile(medium_.folder() + ".hidden", "x"));
  {
    ScopedModals modals;
    ChooseKind(modals, 102);
    modals.ExpectFolder(medium_.path()).ExpectBox("", IDNO).ExpectBox("社保の ", IDOK);
    modals.ExpectBox("フロッピーが空ではありません。調べて始めからやり直してください。");
    WriteClaimMedia(nullptr);
  }
  EXPECT_EQ(Entries(medium_.folder()), 1u);
  TempFolder empty;
  {
    ScopedModals modals;
    ChooseKind(modals, 102);
    modals.ExpectFolder(empty.path()).ExpectBox("", IDNO).ExpectBox("社保の ", IDCANCEL);
    WriteClaimMedia(nullptr);
  }
  EXPECT_EQ(Entries(empty.folder()), 0u);
}

// The command ends without a claim file, when the browser is cancelled, and
// when the month folder cannot be made; Cancel of the medium question goes
// back to the kind dialog.
TEST_F(MediaCopy, FailuresAndCancelsEndTheCommand) {
  {
    ScopedModals modals;
    ChooseKind(modals, 103);
    modals.ExpectBox(work_.folder() + "jcsvk.uke ファイルを開けません。");
    WriteClaimMedia(nullptr);
  }
  Put(work_.folder() + "jcsvk.uke", kClaimBytes, 2025, 1, 31);
  {
    ScopedModals modals;
    ChooseKind(modals, 103);
    modals.ExpectFolder("");
    WriteClaimMedia(nullptr);
  }
  {
    ScopedModals modals;
    ChooseKind(modals, 103);
    modals.ExpectFolder(medium_.path()).ExpectBox("", IDCANCEL);
    EndKindLoop(modals);
    WriteClaimMedia(nullptr);
  }
  EXPECT_EQ(Entries(medium_.folder()), 0u);
  // A file where the chosen folder should be: no folder below it.
  ASSERT_TRUE(files::ReplaceFile(medium_.folder() + "stick", "not a folder"));
  {
    ScopedModals modals;
    ChooseKind(modals, 103);
    modals.ExpectFolder(medium_.folder() + "stick").ExpectBox("", IDYES);
    modals.ExpectBox(medium_.folder() + "stick/国保25年1月 フォルダは作れません。");
    WriteClaimMedia(nullptr);
  }
  EXPECT_EQ(Read(medium_.folder() + "stick"), "not a folder");
}

// 処方書込: the prescription texts of the month before the claim file's,
// December for a claim file of January; nothing else.
TEST_F(MediaCopy, PrescriptionKindCopiesLastMonthsTexts) {
  struct Case {
    int claimMonth;
    std::vector<std::string> copied;
  } cases[] = {{3, {"Syoho0201.txt", "Syoho0228.txt"}}, {1, {"Syoho1231.txt"}}};
  for (const char* name : {"Syoho0201.txt", "Syoho0228.txt", "Syoho0301.txt", "Syoho1231.txt", "Syoho0201.bak",
                           "syoho02.doc"})
    ASSERT_TRUE(files::ReplaceFile(work_.folder() + name, std::string("slip ") + name + "\r\n"));
  ASSERT_TRUE(files::MakeFolder(work_.folder() + "Syoho02dir.txt"));
  for (const Case& c : cases) {
    TempFolder medium;
    Put(work_.folder() + "jcsvkk.uke", kClaimBytes, 2026, c.claimMonth, 5);
    {
      ScopedModals modals;
      ChooseKind(modals, 133);
      modals.ExpectFolder(medium.path());
      EndKindLoop(modals);
      WriteClaimMedia(nullptr);
    }
    EXPECT_EQ(Entries(medium.folder()), c.copied.size()) << c.claimMonth;
    for (const std::string& name : c.copied) EXPECT_EQ(Read(medium.folder() + name), "slip " + name + "\r\n");
  }
  // Without the claim file nothing is copied.
  ASSERT_TRUE(files::DeleteFile(work_.folder() + "jcsvkk.uke"));
  ScopedModals modals;
  ChooseKind(modals, 133);
  modals.ExpectBox("jcsvkk.uke ファイルを開けません。");
  WriteClaimMedia(nullptr);
}

// The checker dialog: which file, and the checker started on it.
class ClaimChecker : public MediaCopy {
protected:
  void SetUp() override {
    MediaCopy::SetUp();
    char* cwd = ::getcwd(nullptr, 0);
    ASSERT_NE(cwd, nullptr);
    savedFolder_ = cwd;
    std::free(cwd);
  }
  void TearDown() override {
    EXPECT_EQ(::chdir(savedFolder_.c_str()), 0);
    MediaCopy::TearDown();
  }

  // A checker that tells its folder and arguments through a pipe; reading
  // the pipe waits for it.
  std::string UseReportingChecker() {
    const std::string fifo = system_.folder() + "told";
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = system_.folder() + "check.sh";
    std::ofstream(script) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"" << fifo << "\"\n";
    EXPECT_EQ(::chmod(script.c_str(), 0700), 0);
    std::snprintf(Settings.extra, sizeof Settings.extra, "rececheck=%s -v\n", script.c_str());
    return fifo;
  }
  static std::string ReadPipe(const std::string& fifo) {
    std::ifstream in(fifo);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }

  std::string savedFolder_;
};

TEST_F(ClaimChecker, StartsTheCheckerOnTheChosenFileInTheSystemFolder) {
  struct Case {
    int radio;
    bool errorFile;
    const char* name;
  } cases[] = {{102, false, "jcsvs.uke"}, {103, true, "jcsvk.err"}, {105, false, "jcsvkou.uke"},
               {104, true, "jcsvr.err"}, {106, false, "jcsvkk.uke"}};
  const std::string fifo = UseReportingChecker();
  // The program runs in another folder, which holds the files the checker
  // looks at.
  TempFolder current;
  ASSERT_EQ(::chdir(current.path().c_str()), 0);
  for (const Case& c : cases) {
    ASSERT_TRUE(files::ReplaceFile(current.folder() + c.name, kClaimBytes + c.name));
    ScopedModals modals;
    modals.OnDialog(32518, [&c](TDialog& d) {
      DialogDriver dd(d);
      if (c.radio != 102) dd.SetCheck(c.radio, true);
      if (c.errorFile) dd.SetCheck(101, true);
      dd.Press(IDOK);
      return IDCANCEL;
    });
    RunClaimCheck(nullptr);
    ASSERT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
    EXPECT_EQ(ReadPipe(fifo), system_.path() + "\n-v\n" + work_.folder() + c.name + "\n");
    EXPECT_EQ(Read(work_.folder() + c.name), kClaimBytes + c.name);
  }
}

// Where the current folder is the own work folder the file is already in
// place: no copy, no message, the file as it was.
TEST_F(ClaimChecker, CurrentFolderIsTheWorkFolder) {
  const std::string fifo = UseReportingChecker();
  ASSERT_EQ(::chdir(work_.path().c_str()), 0);
  ASSERT_TRUE(files::ReplaceFile(work_.folder() + "jcsvs.uke", kClaimBytes));
  ScopedModals modals;
  modals.OnDialog(32518, [](TDialog& d) {
    DialogDriver(d).Press(IDOK);
    return IDCANCEL;
  });
  RunClaimCheck(nullptr);
  EXPECT_TRUE(modals.Boxes().empty()) << modals.BoxTexts();
  EXPECT_EQ(ReadPipe(fifo), system_.path() + "\n-v\n" + work_.folder() + "jcsvs.uke\n");
  EXPECT_EQ(Read(work_.folder() + "jcsvs.uke"), kClaimBytes);
}

// Without the setting the checker is rececheck.exe of the system folder; it
// is not there: the message with the error number, after the copy's own
// message for a file the current folder lacks. The dialog closes all the
// same.
TEST_F(ClaimChecker, MissingCheckerIsToldWithTheErrorNumber) {
  TempFolder current;
  ASSERT_EQ(::chdir(current.path().c_str()), 0);
  ScopedModals modals;
  modals.OnDialog(32518, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetCheck(103, true);
    dd.Press(IDOK);
    return IDCANCEL;
  });
  modals.ExpectBox("jcsvファイルコピーできません").ExpectBox("プログラムは実行できません。 ErrNo=2");
  JikiCheckDialog dialog(nullptr);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(modals.Box(1).caption, "");
  EXPECT_EQ(modals.Box(1).owner, "");
}

}  // namespace
