// Registrations ended before each of their writes in turn (a child process
// that dies at the Nth write-type call, as a kill or a power cut would end
// it), then one start: an insurance change that splits the month never
// leaves a visit in both charts, and a new patient's chart never stands in a
// work folder without its number-book line. The start tells in one box what
// it finished.
#include "admin/registration_journal.h"
#include "core/program_start.h"
#include "tests/admin/registration_clinic.h"
#include "tests/common/write_faults.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// December 2026 with visits on the 3rd and the 20th.
const std::string kMonth = "?0000000026 12!3 10 0 #r9:75#l225?00000001!20 10 0 #r01:75:52#l381?00000002";

class AnsweringModals : public ModalRunner {
public:
  AnsweringModals() : before_(InstallModalRunner(this)) {}
  ~AnsweringModals() override { InstallModalRunner(before_); }
  int Box(TWindow*, const char* text, const char*, unsigned) override {
    texts.push_back(text);
    return IDOK;
  }
  int Run(TDialog&) override { return IDCANCEL; }
  std::vector<std::string> texts;

private:
  ModalRunner* before_;
};

class RegistrationKill : public RegistrationClinic {
protected:
  void SetUp() override {
    RegistrationClinic::SetUp();
    AddStartRepair(registration_journal::FinishCutShortRegistration);
  }
  void TearDown() override {
    RegistrationClinic::TearDown();
    for (TempFolder* folder : Folders()) std::filesystem::remove_all(folder->path() + "-saved");
  }
  // The three folders as they stand, kept aside and put back.
  void Save() {
    for (TempFolder* folder : Folders()) {
      std::filesystem::remove_all(folder->path() + "-saved");
      std::filesystem::copy(folder->path(), folder->path() + "-saved", std::filesystem::copy_options::recursive);
    }
  }
  void Restore() {
    for (TempFolder* folder : Folders()) {
      for (const auto& entry : std::filesystem::directory_iterator(folder->path()))
        std::filesystem::remove_all(entry.path());
      std::filesystem::copy(folder->path() + "-saved", folder->path(), std::filesystem::copy_options::recursive);
    }
  }
  // The insurer of k1 changed from the 15th: the visit of the 20th moves to
  // the new number (as the work of a child process).
  void ChangeInsurer(const std::string& name) {
    Open();
    CreateWith(ChartFields("k\\k1", {{11, "138057"}}));
    modals.ExpectBox(Question(name), IDYES);
    ScopedOneLineAnswers asked({"k1", "r8.12.15"});
    SendKeyTo(*frame, 'O');
  }
  // The insurance change of k1 (with a visit on the 20th), ended just before
  // the old chart is stored again.
  void ChangeEndedBeforeTheOldChartIsStored(const std::string& name) {
    SetMonth("k\\k1", kMonth + "\x04");
    const std::string oldChart = files::LinuxPath(own.folder() + "k\\k1");
    ASSERT_TRUE(write_faults::EndedBeforeWriteWhere(
        [&](const std::string& call, const std::string& path) { return call == "ReplaceFile" && path == oldChart; },
        [&] { ChangeInsurer(name); }));
  }
  void RegisterNewPatient(const std::string& name) {
    Open();
    CreateWith(NewEmployee());
    modals.ExpectBox(Question(name), IDYES);
    SendKeyTo(*frame, 'N');
  }
  // The start of the program, its boxes answered; the lines it told.
  std::vector<std::string> Start() {
    AnsweringModals boxes;
    return RepairAfterCutShortStores(nullptr);
  }
  // How many lines of a folder's book give name as this year's number.
  int BookLines(TempFolder* folder, const std::string& name) {
    const std::string book = FileText(folder->folder() + "bangobo26.txt");
    int count = 0;
    for (size_t at = 0; at < book.size();) {
      size_t end = book.find('\n', at);
      if (end == std::string::npos) end = book.size();
      const std::string line = book.substr(at, end - at);
      if (line.size() > 21 && line.compare(15, name.size() + 1, name + " ") == 0) ++count;
      at = end + 1;
    }
    return count;
  }
  std::string Record(TempFolder* folder, const std::string& place) {
    Stored s = Read(folder->folder() + place);
    return s.read ? s.record : std::string();
  }
};

TEST_F(RegistrationKill, AnInsuranceChangeEndedAtAnyWriteLeavesNoVisitInTwoChartsAfterOneStart) {
  SetMonth("k\\k1", kMonth + "\x04");
  const std::string name = NextName('k');
  Save();
  int points = 0, twice = 0, lost = 0, doubled = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    Restore();
    if (!write_faults::EndedBeforeWrite(n, [&] { ChangeInsurer(name); })) break;
    ++points;
    (void)Start();
    for (TempFolder* folder : Folders()) {
      const bool inOld = Record(folder, "k\\k1").find("!20 ") != std::string::npos;
      const bool inNew = Record(folder, Place(name)).find("!20 ") != std::string::npos;
      twice += inOld && inNew;
      lost += !inOld && !inNew;
      EXPECT_FALSE(inOld && inNew) << "ended before write " << n << ": the 20th in both charts in " << folder->path();
      EXPECT_TRUE(inOld || inNew) << "ended before write " << n << ": the 20th in no chart in " << folder->path();
      EXPECT_NE(Record(folder, "k\\k1").find("!3 "), std::string::npos) << "ended before write " << n;
      const int lines = BookLines(folder, name);
      doubled += lines > 1;
      EXPECT_EQ(lines, inNew ? 1 : 0) << "ended before write " << n << ": book lines of " << name << " in "
                                      << folder->path();
    }
    EXPECT_FALSE(files::FileExists(own.folder() + ".pending-registration")) << "ended before write " << n;
  }
  std::printf("%d crash points of the insurance change: %d folders with a visit in two charts, %d without it, "
              "%d with a book line twice\n",
              points, twice, lost, doubled);
  EXPECT_GT(points, 15);
}

TEST_F(RegistrationKill, ANewPatientEndedAtAnyWriteHasItsBookLineWhereverItsChartIsAfterOneStart) {
  const std::string name = NextName('a');
  Save();
  int points = 0, missing = 0, doubled = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    Restore();
    if (!write_faults::EndedBeforeWrite(n, [&] { RegisterNewPatient(name); })) break;
    ++points;
    (void)Start();
    const bool stored = files::FileExists(own.folder() + Place(name));
    for (TempFolder* folder : Folders()) {
      const bool chart = files::FileExists(folder->folder() + Place(name));
      const int lines = BookLines(folder, name);
      const bool line = lines > 0;
      // Stored: everywhere with its line, once; not stored: nowhere.
      EXPECT_EQ(chart, stored) << "ended before write " << n << " in " << folder->path();
      doubled += lines > 1;
      EXPECT_LE(lines, 1) << "ended before write " << n << ": " << name << " twice in the book of " << folder->path();
      if (chart && !line) {
        ++missing;
        ADD_FAILURE() << "ended before write " << n << ": " << Place(name) << " without its book line in "
                      << folder->path();
      }
    }
  }
  std::printf("%d crash points of a new registration: %d charts without their book line, %d books with it twice\n",
              points, missing, doubled);
  EXPECT_GT(points, 10);
  EXPECT_EQ(missing, 0);
}

// The clerk said "yes" to the new number and the program ended before its
// first write after that: the next start names the registration that was
// not stored, rather than lose it without a word.
TEST_F(RegistrationKill, ARegistrationEndedRightAfterTheClerksYesIsNamedAtTheStart) {
  const std::string name = NextName('a');
  bool answered = false;
  modals.onBox = [&](const BoxSeen& box) { answered = answered || box.text == Question(name); };
  ASSERT_TRUE(write_faults::EndedBeforeWriteWhere([&](const std::string&, const std::string&) { return answered; },
                                                  [&] { RegisterNewPatient(name); }));
  modals.onBox = nullptr;
  EXPECT_FALSE(files::FileExists(own.folder() + Place(name)));
  const std::vector<std::string> told = Start();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "山田　花子 の登録は保存されていませんでした。もう一度登録して下さい。");
  EXPECT_FALSE(files::FileExists(own.folder() + ".pending-registration"));
}

// An insurance change cut short just before the old chart is stored again,
// then the start that finishes it ended before each of its own writes in
// turn, then one more start: the visit stands in one chart and the new
// number in each book once.
TEST_F(RegistrationKill, AStartEndedAtAnyWriteWhileFinishingAChangeIsFinishedByTheNext) {
  const std::string name = NextName('k');
  ChangeEndedBeforeTheOldChartIsStored(name);
  if (HasFatalFailure()) return;
  Save();
  int points = 0;
  for (int n = 1; n < write_faults::kMaxCrashPoints; ++n) {
    Restore();
    if (!write_faults::EndedBeforeWrite(n, [&] { (void)Start(); })) break;
    ++points;
    (void)Start();
    for (TempFolder* folder : Folders()) {
      EXPECT_EQ(Record(folder, "k\\k1").find("!20 "), std::string::npos) << "start ended before write " << n;
      EXPECT_NE(Record(folder, Place(name)).find("!20 "), std::string::npos) << "start ended before write " << n;
      EXPECT_EQ(BookLines(folder, name), 1) << "start ended before write " << n << " in " << folder->path();
    }
    EXPECT_FALSE(files::FileExists(own.folder() + ".pending-registration")) << "start ended before write " << n;
  }
  std::printf("%d crash points of the start finishing an insurance change\n", points);
  EXPECT_GT(points, 5);
}

// Ended just before the old chart is stored again: the start finishes the
// change and says so, naming both charts and the visit that moved.
TEST_F(RegistrationKill, TheStartTellsWhichChartsAndVisitsItFinished) {
  const std::string name = NextName('k');
  ChangeEndedBeforeTheOldChartIsStored(name);
  if (HasFatalFailure()) return;
  EXPECT_NE(Record(&own, "k\\k1").find("!20 "), std::string::npos);  // in both for now
  const std::vector<std::string> told = Start();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "k\\k1 の保険変更を仕上げました。20日 の来院は " + Place(name) + " に移り、k\\k1 から外しました。");
  EXPECT_EQ(RepairedText(told), "前回は途中で終わっていたので、次のとおり直しました。\n" + told[0]);
  for (TempFolder* folder : Folders()) {
    EXPECT_EQ(Record(folder, "k\\k1"), "?0000000026 12!3 10 0 #r9:75#l225?00000001\x04\x1A") << folder->path();
    EXPECT_NE(Record(folder, Place(name)).find("!20 "), std::string::npos) << folder->path();
  }
  // A second start has nothing to tell.
  EXPECT_TRUE(Start().empty());
}

}  // namespace
