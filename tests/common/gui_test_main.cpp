// The main of every test program: one QApplication for the whole run, on the
// offscreen platform unless the caller chose another, with the program's key
// filter installed as the program has it.
#include "platform/key_filter.h"
#include "platform/printer.h"
#include "tests/common/global_checks.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every test runs above a strict driver of its own: a box or dialog that
// reaches no driver the test made fails the test instead of going to the
// default runner. A test's own drivers are installed above this one and
// gone again before the test ends. Every family of globals must be as the
// test found it.
class StrictModalsForEveryTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    modals_ = std::make_unique<ScopedModals>();
    prints_.clear();
    for (const GlobalFamily* family : GlobalFamilies()) prints_.push_back(family->fingerprint());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const auto& families = GlobalFamilies();
    for (size_t i = 0; i < families.size() && i < prints_.size(); ++i)
      if (families[i]->fingerprint() != prints_[i])
        ADD_FAILURE() << "the test left " << families[i]->name << " changed; change it through "
                      << families[i]->guard;
    modals_.reset();
  }
  std::unique_ptr<ScopedModals> modals_;
  std::vector<std::string> prints_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt keeps its per-user runtime files in XDG_RUNTIME_DIR and warns on
  // standard error when it is not set (ctest, a build machine's shell): a
  // run without one gets a private folder of its own (mode 0700), gone with
  // the run.
  std::unique_ptr<TempFolder> runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtime = std::make_unique<TempFolder>();
    if (!runtime->path().empty()) qputenv("XDG_RUNTIME_DIR", runtime->path().c_str());
  }
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallKeyFilter();
  // No test ever prints on a real printer: every job becomes a PDF here.
  TempFolder prints;
  TPrinter::SetPdfFolder(prints.path());
  ::testing::InitGoogleTest(&argc, argv);
  // Appended after the result printer, so that its end of test comes first
  // and a failure it adds is printed with the test.
  ::testing::UnitTest::GetInstance()->listeners().Append(new StrictModalsForEveryTest);
  return RUN_ALL_TESTS();
}
