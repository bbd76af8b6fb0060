// A programme's row added to the welfare table for one test (the table is
// the program's global; a test's guard puts it back afterwards).
#pragma once

#include "core/const_table.h"

#include <gtest/gtest.h>

// Adds row after the table's rows; a full table fails the test and adds
// nothing.
inline void AddWelfareRow(const WelfareBurdenRow& row) {
  ASSERT_LT(WelfareBurdenRows.count, kWelfareRowCapacity) << "the welfare rows are full";
  WelfareBurdenRows.rows[WelfareBurdenRows.count++] = row;
}
