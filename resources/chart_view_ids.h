// The read-only view of a whole chart: one list of its lines.
#pragma once

#include "resources/common_ids.h"

constexpr int kChartViewDialogId = 32617;
constexpr int kChartViewListId = 101;
