// The main of every test program: one QApplication for the whole run, on the
// offscreen platform unless the caller chose another, with the program's key
// filter installed as the program has it.
#include "platform/key_filter.h"
#include "platform/printer.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test runs above a strict driver of its own: a box or dialog that
// reaches no driver the test made fails the test instead of going to the
// default runner. A test's own drivers are installed above this one and
// gone again before the test ends.
class StrictModalsForEveryTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { modals_ = std::make_unique<ScopedModals>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { modals_.reset(); }
  std::unique_ptr<ScopedModals> modals_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
