// The families of globals that every test is checked against: each notices
// a change, and its guard puts the family back.
#include "core/main_command_registry.h"
#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/global_checks.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/scoped_main_commands.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Checks that the fingerprint of a global family reacts to a change and returns to its old value
// once the guard is gone. Each case names a family and supplies a function that creates the guard
// first, then makes the change and hands the guard back. Family finds the entry by its exact name,
// or gives nullptr, which stops the test with the name that was not found.
const GlobalFamily* Family(const std::string& name) {
  for (const GlobalFamily* family : GlobalFamilies())
    if (name == family->name) return family;
  return nullptr;
}

int NoAnswer(TWindow*, const OneLineQuestion&, char*) { return IDCANCEL; }

TEST(GlobalFamilies, EachNoticesAChangeThatItsGuardPutsBack) {
  struct Case {
    const char* family;
    // shared_ptr<void> lets guards of different types share one signature, and still runs the
    // right destructor for each.
    std::function<std::shared_ptr<void>()> guardAndChange;
  } cases[] = {
      {"Settings", [] {
         auto guard = std::make_shared<ScopedSettings>();
         Settings.RS232C = 1;
         return guard;
       }},
      {"the reference tables", [] {
         auto guard = std::make_shared<ScopedReferenceTables>();
         // Switches between two values, so the width differs from the present one whatever that
         // is. PickedLine below is changed in the same way.
         RecordWidth = RecordWidth == 51 ? 41 : 51;
         return guard;
       }},
      {"the program state", [] {
         auto guard = std::make_shared<ScopedProgramState>();
         PickedLine[0] = PickedLine[0] == 'x' ? 'y' : 'x';
         return guard;
       }},
      {"the one-line asker", [] { return std::make_shared<ScopedOneLineAsker>(NoAnswer); }},
      {"the main-frame commands", [] {
         auto guard = std::make_shared<ScopedMainCommands>();
         EXPECT_TRUE(RegisterMainCommand(1, [](MokWindow&) {}));
         return guard;
       }},
      {"the current folder", [] {
         auto folder = std::make_shared<TempFolder>();
         auto guard = std::make_shared<ScopedCurrentFolder>(folder->path());
         // The pair keeps both objects alive after the lambda returns. Its second member is
         // destroyed first, so the guard leaves the temporary folder before that folder is
         // removed.
         return std::shared_ptr<void>(std::make_shared<std::pair<decltype(folder), decltype(guard)>>(folder, guard));
       }},
  };
  for (const Case& c : cases) {
    const GlobalFamily* family = Family(c.family);
    ASSERT_NE(family, nullptr) << c.family;
    const std::string before = family->fingerprint();
    {
      // Holds the last reference to the guard, so the end of this block undoes the change before
      // the final comparison.
      std::shared_ptr<void> guard = c.guardAndChange();
      EXPECT_NE(family->fingerprint(), before) << c.family << " does not notice the change";
    }
    EXPECT_EQ(family->fingerprint(), before) << c.family << " is not put back by " << family->guard;
  }
}

}  // namespace
