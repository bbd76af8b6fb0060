// Shared set-up of the table tests: a copy of a table folder as the own work
// folder, with the tables freed and the settings put back afterwards.
#pragma once

#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TablesTest : public ::testing::Test {
protected:
  ~TablesTest() override { FreeReferenceTables(); }

  // Copies a fixture folder (or the demo clinic) into the scratch folder and
  // makes it the own work folder.
  void UseTables(const std::string& source) {
    std::filesystem::copy(source, dir_.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(settings_.SetWorkFolder(0, dir_.folder()));
  }
  void UseFixture(const char* name = "basic") { UseTables(std::string(MOK_FIXTURES) + "/tables/" + name); }
  void UseDemo() { UseTables(MOK_DEMO); }

  // Writes a table file of the own work folder (Shift-JIS text as given).
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + name, text));
  }
  void Remove(const std::string& name) {
    if (!files::DeleteFile(dir_.folder() + name)) ADD_FAILURE() << "cannot remove " << name;
  }

  int Load() { return LoadReferenceTables(nullptr, TableList::Read); }

  TempFolder dir_;

private:
  ScopedSettings settings_;
  ScopedReferenceTables tables_;
};
