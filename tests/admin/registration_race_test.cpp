// Two PCs of the clinic registering new patients of one category at the same
// time, each the other's mirror: two processes, 200 registrations each, let
// go together through a pipe. Every registration a PC reports as stored
// keeps its patient, whole, wherever its chart is; no number is handed to two
// patients.
#include "admin/registration_window.h"
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/kill_campaign.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The boxes of a registering PC: the number is always taken, every other
// box (a number another PC took, a mirror out of step) is answered and left
// to the folders the parent checks.
class ClerkSaysYes : public ModalRunner {
public:
  ClerkSaysYes() { InstallModalRunner(this); }
  int Box(TWindow*, const char* text, const char*, unsigned flags) override {
    if (std::getenv("REGISTRATION_RACE_DEBUG")) std::fprintf(stderr, "box: %s\n", text);
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  }
  int Run(TDialog&) override { return IDCANCEL; }
};

using kill_campaign::Tell;

// A PC at work in a process of its own.
using Pc = kill_campaign::ForkedChild;

// place -> patient of each registration a PC reported stored.
std::map<std::string, std::string> Stored(const std::string& told) {
  std::map<std::string, std::string> stored;
  for (size_t at = 0; (at = told.find('D', at)) != std::string::npos;) {
    size_t space = told.find(' ', at), end = told.find('\n', at);
    if (space == std::string::npos || end == std::string::npos) break;
    stored[told.substr(at + 1, space - at - 1)] = told.substr(space + 1, end - space - 1);
    at = end;
  }
  return stored;
}

// The registration of one new employee, as the dialog leaves it.
void FillRegistration(ChartBuffers& chart, const std::string& patient) {
  ClearChartBuffers(chart);
  std::memset(chart.header, 0, sizeof chart.header);
  WritableChartHeader header(chart);
  bool ok = header.Set(HeaderLine::PatientName, patient) && header.Set(HeaderLine::Kana, "ﾔﾏﾀﾞ ﾊﾅｺ") &&
            header.Set(HeaderLine::Insured, "本人") && header.Set(HeaderLine::BirthDate, "s45 3 12") &&
            header.Set(HeaderLine::InsurerNumber, "01130012") && header.Set(HeaderLine::CardNumber, "156") &&
            header.Set(HeaderLine::Benefit, "7(3)");
  if (!ok) ::_exit(8);
}

class RegistrationRace : public ::testing::Test {
protected:
  void SetUp() override {
    for (TempFolder* folder : {&a, &b})
      std::filesystem::copy(MOK_DEMO, folder->path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetSystemFolder(a.folder()));
    ASSERT_TRUE(settings.SetWorkFolder(0, a.folder()));
    ASSERT_EQ(LoadReferenceTables(nullptr, TableList::Read), kTablesLoaded);
  }
  TempFolder a, b;
  ScopedSettings settings;
  ScopedReferenceTables tables;
  clock_source::ScopedPin clock{2026, 12, 15, 10, 0};
};

TEST_F(RegistrationRace, TwoPcsRegisteringAtOnceGiveEachPatientAChartOfItsOwn) {
  constexpr int kEach = 200;
  int go[2];
  ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
  auto pc = [&](const std::string& own, const std::string& mirror, const std::string& tag) {
    return [&, own, mirror, tag](int fd) {
      ::close(go[1]);
      char byte;
      if (::read(go[0], &byte, 1) != 1) ::_exit(4);  // both begin together
      ClerkSaysYes clerk;
      if (!settings.SetWorkFolder(0, own) || !settings.SetWorkFolder(1, mirror)) ::_exit(5);
      auto client = std::make_unique<ChwWindowCl>();
      for (int n = 0; n < kEach; ++n) {
        const std::string patient = tag + std::to_string(n);
        // A number the other PC took first brings the registration back;
        // the clerk creates it again, and again, until it is stored.
        for (int attempt = 0;; ++attempt) {
          if (attempt == 1000) ::_exit(6);
          FillRegistration(client->Chart, patient);
          int category = ValidateRegistration(client->Chart.header);
          if (category != 0) ::_exit(7);
          ChwWindowCl::Finished finished = client->FinishRegistration(category, 26, true);
          if (finished == ChwWindowCl::Finished::kCancelled) ::_exit(9);
          if (finished == ChwWindowCl::Finished::kNotStored) continue;
          Tell(fd, "D" + std::string(ChartHeader(client->Chart).Place()) + " " + patient + "\n");
          break;
        }
      }
    };
  };
  Pc first(pc(a.folder(), b.folder(), "A"));
  Pc second(pc(b.folder(), a.folder(), "B"));
  ASSERT_TRUE(first.Started() && second.Started());
  ::close(go[0]);
  ASSERT_EQ(::write(go[1], "gg", 2), 2);
  ::close(go[1]);
  int statusA = first.Reap(), statusB = second.Reap();
  ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << statusA;
  ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << statusB;

  const std::map<std::string, std::string> byA = Stored(first.Told()), byB = Stored(second.Told());
  ASSERT_EQ(byA.size(), static_cast<size_t>(kEach));
  ASSERT_EQ(byB.size(), static_cast<size_t>(kEach));
  int twice = 0;
  for (const auto& entry : byA) twice += byB.count(entry.first) != 0;
  EXPECT_EQ(twice, 0) << "numbers handed to a patient of each PC";

  // Each chart holds its own patient, whole, in its PC's folder and wherever
  // else it stands.
  int lost = 0, overwritten = 0;
  auto check = [&](const std::map<std::string, std::string>& stored, const std::string& own,
                   const std::string& other) {
    for (const auto& [place, patient] : stored) {
      for (const std::string& folder : {own, other}) {
        std::string bytes;
        const bool there = files::ReadFile(folder + place, bytes);
        if (!there) {
          lost += folder == own;
          continue;
        }
        auto chart = std::make_unique<ChartBuffers>();
        if (ParseChartFile(bytes, *chart) != ChartSection::None ||
            ChartHeader(*chart).PatientName() != patient)
          ++overwritten;
      }
    }
  };
  check(byA, a.folder(), b.folder());
  check(byB, b.folder(), a.folder());
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(overwritten, 0);

  // Each patient can be found by name in every folder's number book, under
  // its own number.
  int missing = 0;
  for (const TempFolder* folder : {&a, &b}) {
    const std::string book = FileText(folder->folder() + "bangobo26.txt");
    for (const auto* stored : {&byA, &byB})
      for (const auto& [place, patient] : *stored) {
        std::string number = place.substr(2);
        number.resize(6, ' ');
        std::string name = patient;
        name.resize(14, ' ');
        missing += book.find(number + std::string(8, ' ') + name) == std::string::npos;
      }
  }
  EXPECT_EQ(missing, 0) << "book lines missing";
  ::testing::Test::RecordProperty("registrations", static_cast<int>(byA.size() + byB.size()));
}

}  // namespace
