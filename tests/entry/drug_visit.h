// A visit of a patient born 20 December 2018, begun on 13 December 2024 in
// a daily-record window whose chart holds no group yet, over the demo
// clinic's tables: the ground of the drug dialog's tests.
#pragma once

#include "core/chart_file.h"
#include "core/chart_header.h"
#include "platform/dialog.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "tests/common/chart_text.h"
#include "tests/common/modal_test.h"
#include "tests/record/item_tables.h"

#include <memory>
#include <string>
#include <vector>

class DrugVisitTest : public ItemTablesTest {
protected:
  using Lines = std::vector<std::string>;
  const std::string kOpener = "!13 10 0 ";

  void SetUp() override {
    LoadDemo();
    client = new DwWindowCl(kDailyRecordTitle);
    client->SelectionReady = 0;  // no patient's choice at set-up: the chart is made here
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    ClearChartBuffers(client->Chart);
    ASSERT_TRUE(WritableChartHeader(client->Chart).Set(HeaderLine::BirthDate, "h30 12 20"));
    PutRecordText(client->Chart, kOpener);
    client->StreamLength = static_cast<int>(kOpener.size());
    client->VisitDate[0] = 2024;
    client->VisitDate[1] = 12;
    client->VisitDate[2] = 13;
  }
  void TearDown() override {
    frame.reset();
    ItemTablesTest::TearDown();
  }

  Lines RecordLines() const {
    Lines lines;
    for (int i = 0; i < CountUsedLines(client->Chart.recordLines); ++i) lines.emplace_back(client->Chart.recordLines[i]);
    return lines;
  }
  // The items of the visit, after its opener.
  std::string Items() const {
    return std::string(client->Chart.recordText + kOpener.size(), client->StreamLength - kOpener.size());
  }
  // What a refused OK must leave as it was.
  std::string Bytes() const {
    return std::string(&client->Chart.recordLines[0][0], sizeof client->Chart.recordLines) +
           std::string(&client->Chart.pointers[0][0], sizeof client->Chart.pointers) + Items();
  }

  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};
