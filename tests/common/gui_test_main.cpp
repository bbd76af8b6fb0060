// The main of every test program: one QApplication for the whole run, on the
// offscreen platform unless the caller chose another, with the program's key
// filter installed as the program has it.
#include "platform/key_filter.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallKeyFilter();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
