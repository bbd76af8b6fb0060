// The ground of the group writers' tests: the demo clinic's tables and a
// daily-record window on a blank chart whose record text holds a visit
// begun and nothing entered yet.
#pragma once

#include "core/chart_file.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "tests/record/item_tables.h"

#include <cstring>
#include <memory>
#include <string>

class GroupsWindowTest : public ItemTablesTest {
protected:
  static constexpr char kVisitText[] = "?0000000026 6!12 10 0 ";

  // A fresh window of that title on the blank chart with the visit.
  void OpenWindow(const char* title) {
    client = new DwWindowCl(title);
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ClearChartBuffers(client->Chart);
    PutRecordText(client->Chart, kVisitText);
    client->StreamLength = static_cast<int>(std::strlen(kVisitText));
  }
  // What the record text has after the visit's opening.
  std::string Appended() const {
    return std::string(client->Chart.recordText, static_cast<size_t>(client->StreamLength))
        .substr(std::strlen(kVisitText));
  }
  const char* Line(int i) const { return client->Chart.recordLines[i]; }

  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};
