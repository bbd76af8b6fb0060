// Record tests over small item tables of their own: the demo clinic's
// const.cst loaded, then the slots of the kinds a test needs replaced by a
// few records, and put back at the end.
#pragma once

#include "core/reference_tables.h"
#include "tests/common/chart_text.h"
#include "tests/core/tables_test_support.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ItemTablesTest : public TablesTest {
protected:
  void LoadDemo() {
    UseDemo();
    ASSERT_EQ(Load(), kTablesLoaded);
  }
  void TearDown() override {
    // Newest first: a slot replaced twice gets its first state back.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) ItemTables[it->first] = it->second;
  }

  // A record as the loader keeps it: the name (which ends at its first
  // blank), the threshold of an external drug, the type letter at column 30,
  // the class letter at column 31 and the price from column 32.
  static std::string Record(const char* name, char type, const char* price, const char* threshold = "",
                            char classLetter = ' ') {
    char text[kItemRecordWidth];
    std::snprintf(text, sizeof text, "%-25s%-5s%c%c%8s", name, threshold, type, classLetter, price);
    std::string record(text, sizeof text - 1);
    record[record.find(' ')] = '\0';
    return record;
  }
  void Table(char kind, std::initializer_list<std::string> records) { Table(kind, std::vector<std::string>(records)); }
  void Table(char kind, const std::vector<std::string>& records) {
    int slot = kind - 'a';
    saved_.emplace_back(slot, ItemTables[slot]);
    rows_.emplace_back(new char[records.size() + 2][kItemRecordWidth]());
    char(*rows)[kItemRecordWidth] = rows_.back().get();
    int i = 0;
    std::snprintf(rows[i++], kItemRecordWidth, "table");
    for (const std::string& r : records) std::memcpy(rows[i++], r.data(), r.size());
    rows[i++][0] = 0x1A;
    ItemTables[slot] = ItemTable{rows, nullptr, i, false};
  }

  // A group of a kind from record line `first`: its lines, its summary line
  // and its pointer entry after those in use.
  static void Group(ChartBuffers& chart, char kind, int first, std::initializer_list<const char*> lines,
                    const char* summary = " 0w") {
    int line = first;
    for (const char* l : lines) PutText(chart.recordLines[line++], l);
    PutText(chart.recordLines[line], summary);
    int p = 0;
    while (chart.pointers[p][0] != ' ' && chart.pointers[p][0] != '\0') ++p;
    PutText(chart.pointers[p], std::string(1, kind) + std::to_string(first));
  }

private:
  std::vector<std::pair<int, ItemTable>> saved_;
  std::vector<std::unique_ptr<char[][kItemRecordWidth]>> rows_;
};
