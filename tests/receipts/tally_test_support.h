// The tally window's tests on a copy of the demo clinic: the files they read
// and write, the answers to the window's claim-month and page questions, and
// a fixture that lays out the clinic, sends every print job into a folder of
// its own and makes the window over the test's own client class.
#pragma once

#include "core/program_state.h"
#include "core/settings.h"
#include "platform/sjis.h"
#include "receipts/windows/tally_window.h"
#include "resources/claim_window_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string U(const std::string& sjisText) { return sjis::ToUtf8(sjisText); }

// The demo month's tally file as the monthly run writes it.
inline std::string DemoMonthTally() {
  return FileBytes(std::string(MOK_FIXTURES) + "/../e2e/expected/monthly_run_zsyukei");
}

// Answers the window's claim-month question with December 2026.
inline void AnswerDecember(ScopedModals& modals) {
  modals.OnDialog(claim_window::kMonthDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.SetText(claim_window::kMonthEdit, "r8 12");
    dd.Press(IDOK);
    return IDOK;
  });
}

// 連続 at the next page question: that page and every later one of the
// command printed without a question.
inline void AnswerContinuous(ScopedModals& modals) {
  modals.OnDialog(claim_window::kContinueDialogId, [](TDialog& d) {
    DialogDriver(d).Press(claim_window::kContinuousButton);
    return 0;
  });
}

// A copy of the demo clinic as the one work folder, printing on (into the
// test's own PDF folder, without the print dialog), and the tally window
// over a Client made by MakeWindow and deleted with the test.
template <class Client>
class DemoClinicTally : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(MOK_DEMO, clinic.path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetWorkFolder(0, clinic.folder()));
    Settings.printerdisable = 0;
    PrintDialogWanted = 0;
  }
  void TearDown() override { delete frame; }

  std::string In(const std::string& name) const { return clinic.folder() + name; }

  // The frame and its client, made; whether the frame was created.
  bool MakeWindow() {
    client = new Client(nullptr, "SK", Settings.wpath[0]);
    frame = new SkWindow(nullptr, "集計", client);
    return frame->Create();
  }

  ScopedSettings settings;
  ScopedProgramState state;
  TempFolder clinic;
  TempFolder prints;
  ScopedPdfFolder pdfs{prints.path()};
  ScopedModals modals;
  SkWindow* frame = nullptr;
  Client* client = nullptr;
};
