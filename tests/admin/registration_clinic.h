// The registration window's tests: the demo clinic copied into an own work
// folder and two mirrors (as three PCs hold it), its tables loaded, the clock
// in the demo's month, and the window opened offscreen.
#pragma once

#include "admin/registration_window.h"
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "resources/registration_dialog_ids.h"
#include "tests/common/chart_text.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class RegistrationClinic : public ::testing::Test {
protected:
  void SetUp() override {
    for (TempFolder* folder : Folders())
      std::filesystem::copy(MOK_DEMO, folder->path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetSystemFolder(own.folder()));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(settings.SetWorkFolder(i, Folders()[i]->folder()));
    ASSERT_EQ(LoadReferenceTables(nullptr, TableList::Read), kTablesLoaded);
  }
  void TearDown() override { frame.reset(); }

  std::vector<TempFolder*> Folders() { return {&own, &mirror1, &mirror2}; }

  void Open() {
    client = new ChwWindowCl();
    frame = std::make_unique<ChwWindow>(nullptr, "登録", client);
    ASSERT_TRUE(frame->Create());
    frame->Show();
  }
  void Command(int id) { frame->SendMessage(WM_COMMAND, id); }

  // The dialog's next run: the fields set (line, text), then "作成".
  using Fields = std::vector<std::pair<int, std::string>>;
  void CreateWith(const Fields& fields, bool correctionOnly = false) {
    modals.OnDialog(registration_dialog::kDialogId, [fields, correctionOnly](TDialog& d) {
      DialogDriver dd(d);
      for (const auto& [line, text] : fields) dd.SetText(registration_dialog::FieldEditId(line), text);
      if (correctionOnly) dd.SetCheck(registration_dialog::kCorrectionOnlyBox, true);
      dd.Press(registration_dialog::kCreateButton);
      return IDCANCEL;
    });
  }
  void CancelDialog() {
    modals.OnDialog(registration_dialog::kDialogId, [](TDialog&) { return IDCANCEL; });
  }

  // A new employee of category "a", as typed.
  static Fields NewEmployee() {
    return {{1, "０３－１２３４－５６７８"}, {2, "山田　花子"},      {3, "ﾔﾏﾀﾞ ﾊﾅｺ"},
            {4, "女"},                     {5, "東京都杉並区高円寺北２－１－８"}, {7, "本人"},
            {8, "全国健康保険協会"},       {9, "Ｓ４５．３．１２"}, {11, "０１１３００１２"},
            {12, "7014023"},               {13, "１５６"},          {14, "7(3)"}};
  }

  // The fields of a chart of the demo as the dialog shows them, with some
  // changed.
  Fields ChartFields(const std::string& place, const Fields& changes) {
    char header[kHeaderLines][kHeaderWidth] = {};
    std::string record;
    EXPECT_TRUE(SplitChartText(own.folder() + place, header, record));
    Fields fields;
    for (int line = 1; line <= 23; ++line) fields.emplace_back(line, header[line]);
    for (const auto& change : changes) fields[change.first - 1].second = change.second;
    return fields;
  }

  // Replaces the record text of a demo chart in every folder.
  void SetMonth(const std::string& place, const std::string& recordText) {
    std::string bytes = FileText(own.folder() + place);
    size_t bang = bytes.find("\r\n!");
    size_t at = bang == std::string::npos ? bytes.find("&!") + 2 : bang + 3;
    bytes = bytes.substr(0, at) + recordText + "\x1A";
    for (TempFolder* folder : Folders()) ASSERT_TRUE(files::ReplaceFile(folder->folder() + place, bytes));
  }

  // A chart's header line and record text as stored in a folder.
  struct Stored {
    char header[kHeaderLines][kHeaderWidth] = {};
    std::string record;
    bool read = false;
    std::string Line(HeaderLine line) const { return std::string(ChartHeader(header).Text(line)); }
  };
  Stored Read(const std::string& path) {
    Stored s;
    s.read = SplitChartText(path, s.header, s.record);
    return s;
  }

  // The name the category's counter of the own chart.hed gives next ("a4").
  std::string NextName(char letter) {
    const std::string hed = FileText(own.folder() + "chart.hed");
    const std::string key = std::string("\r\n") + letter + "\\";
    size_t at = hed.find(key);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no counter of " << letter;
      return std::string();
    }
    at += key.size();
    return hed.substr(at, hed.find('\r', at) - at);
  }
  // The name after name in its category ("a5" after "a4").
  static std::string After(const std::string& name) {
    return name.substr(0, 1) + std::to_string(std::stol(name.substr(1)) + 1);
  }
  static std::string Question(const std::string& name) { return "カルテ番号" + name + "としてよろしいですか？"; }
  static std::string Place(const std::string& name) { return name.substr(0, 1) + "\\" + name; }

  // The chart is the same in every folder.
  void ExpectEverywhere(const std::string& place) {
    std::string bytes = FileText(own.folder() + place);
    EXPECT_FALSE(bytes.empty()) << place;
    for (TempFolder* folder : {&mirror1, &mirror2}) EXPECT_EQ(FileText(folder->folder() + place), bytes) << place;
  }

  TempFolder own, mirror1, mirror2;
  ScopedSettings settings;
  ScopedReferenceTables tables;
  ScopedProgramState programState;
  clock_source::ScopedPin clock{2026, 12, 15, 10, 0};
  ScopedModals modals;
  std::unique_ptr<ChwWindow> frame;
  ChwWindowCl* client = nullptr;
};
