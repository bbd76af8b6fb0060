// The entry dialogs' tests on the demo clinic's chart k1 in a daily-record
// window of their own: k1 as the chart opening leaves it (its groups p1, i1
// and a1 stand in record lines 0 to 6) and a visit of December 2026 begun
// after its month's text. The dialogs' makers are the program's.
#pragma once

#include "core/chart_file.h"
#include "entry/entry_registration.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "record/dw_window.h"
#include "record/entry_dialogs.h"
#include "record/record_lines.h"
#include "resources/daily_record_ids.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class OpenVisitTest : public ItemTablesTest {
protected:
  static constexpr int kFirstFree = 7;  // k1's groups use record lines 0 to 6

  // Opens the window on k1 with a visit on the day of December 2026, whose
  // entry dialog of `kind` is the program's.
  void OpenVisit(EntryDialogKind kind, int day) {
    LoadDemo();
    kind_ = kind;
    previousMaker_ = SetEntryDialogMaker(kind, nullptr);
    RegisterEntryDialogs();
    client = new DwWindowCl(kDailyRecordTitle);
    // The chart is put in below, as the chart opening would leave it: the
    // patient's choice that the window's set-up begins with is left out.
    client->SelectionReady = 0;
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    frame->Show();

    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", bytes));
    ASSERT_EQ(ParseChartFile(bytes, client->Chart), ChartSection::None);
    char* text = client->Chart.recordText;
    client->StreamLength = static_cast<int>(std::strchr(text, 0x1A) - text) - 1;
    kept_ = std::string(text, static_cast<size_t>(client->StreamLength));
    opener_ = "!" + std::to_string(day) + " 10 0 ";
    std::memcpy(text + client->StreamLength, opener_.data(), opener_.size());
    client->StreamLength += static_cast<int>(opener_.size());
    text[client->StreamLength] = 0x1A;
    client->VisitDate[0] = 2026;
    client->VisitDate[1] = 12;
    client->VisitDate[2] = day;
  }
  void TearDown() override {
    frame.reset();
    SetEntryDialogMaker(kind_, previousMaker_);
    ItemTablesTest::TearDown();
  }

  std::string Line(int i) const {
    return std::string(client->Chart.recordLines[i], strnlen(client->Chart.recordLines[i], kRecordLineWidth));
  }
  std::vector<std::string> LinesFrom(int first) const {
    std::vector<std::string> lines;
    for (int i = first; i < CountUsedLines(client->Chart.recordLines); ++i) lines.push_back(Line(i));
    return lines;
  }
  // The record text of the open visit after its opener.
  std::string Visit() const {
    std::string text(client->Chart.recordText, static_cast<size_t>(client->StreamLength));
    EXPECT_EQ(text.substr(0, kept_.size() + opener_.size()), kept_ + opener_);
    EXPECT_EQ(client->Chart.recordText[client->StreamLength], 0x1A);
    return text.substr(kept_.size() + opener_.size());
  }
  // The window's list of the visit's entries.
  std::vector<std::string> Listed() const { return DialogDriver(*frame).Rows(IDC_ENTRY_LIST); }

  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;

private:
  EntryDialogKind kind_ = EntryDialogKind::kDrugs;
  EntryDialogMaker previousMaker_ = nullptr;
  std::string kept_;    // the month's text before the visit
  std::string opener_;  // the visit's "!" and its time
};
