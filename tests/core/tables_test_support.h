// Shared set-up of the table tests: a copy of a table folder as the own work
// folder, with the tables freed and the settings put back afterwards.
#pragma once

#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

class TablesTest : public ::testing::Test {
protected:
  TablesTest() : saved_(Settings) {}
  ~TablesTest() override {
    FreeReferenceTables();
    Settings = saved_;
  }

  // Copies a fixture folder (or the demo clinic) into the scratch folder and
  // makes it the own work folder.
  void UseTables(const std::string& source) {
    std::filesystem::copy(source, dir_.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::string folder = dir_.folder();
    ASSERT_LT(folder.size(), sizeof Settings.wpath[0]);
    std::memset(Settings.wpath, 0, sizeof Settings.wpath);
    std::strcpy(Settings.wpath[0], folder.c_str());
  }
  void UseFixture(const char* name = "basic") { UseTables(std::string(MOK_FIXTURES) + "/tables/" + name); }
  void UseDemo() { UseTables(std::string(MOK_FIXTURES) + "/../../demo"); }

  // Writes a table file of the own work folder (Shift-JIS text as given).
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(files::ReplaceFile(dir_.folder() + name, text));
  }
  void Remove(const std::string& name) { files::DeleteFile(dir_.folder() + name); }

  int Load() { return LoadReferenceTables(nullptr, TableList::Read); }

  static std::string BoxTexts(const ModalDriver& m) {
    std::string all;
    for (const BoxSeen& b : m.Boxes()) all += sjis::ToUtf8(b.text) + "\n";
    return all;
  }

  TempFolder dir_;

private:
  SettingsRecord saved_;
};
