// The entry dialogs' tests on the demo clinic's chart k1 in the daily-record
// window: k1 as the chart opening leaves it (its groups p1, i1 and a1 stand
// in record lines 0 to 6) and a visit of December 2026 begun after its
// month's text at 10:00. The dialogs' makers are the program's.
#pragma once

#include "entry/entry_registration.h"
#include "record/entry_dialogs.h"
#include "record/record_lines.h"
#include "tests/record/open_visit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class OpenVisitTest : public VisitWindowTest {
protected:
  static constexpr int kFirstFree = 7;  // k1's groups use record lines 0 to 6

  // The window on k1 with a visit on the day, whose entry dialog of `kind`
  // is the program's.
  void OpenVisit(EntryDialogKind kind, int day, int dayType) {
    kind_ = kind;
    previousMaker_ = SetEntryDialogMaker(kind, nullptr);
    RegisterEntryDialogs();
    OpenDemo("k\\k1");
    kept_ = std::string(client->Chart.recordText, static_cast<size_t>(client->StreamLength));
    BeginVisitInWindow(*client, day, 10, 0, dayType, 0);
    opener_ = std::string(client->Chart.recordText + kept_.size(), client->StreamLength - kept_.size());
  }
  void TearDown() override {
    frame.reset();
    SetEntryDialogMaker(kind_, previousMaker_);
    VisitWindowTest::TearDown();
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

private:
  EntryDialogKind kind_ = EntryDialogKind::kDrugs;
  EntryDialogMaker previousMaker_ = nullptr;
  std::string kept_;    // the month's text before the visit
  std::string opener_;  // the visit's "!" and its time
};
