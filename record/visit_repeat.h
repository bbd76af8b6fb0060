// "同前": the items of the previous stored visit repeated in the visit in
// progress. The copy names the same groups (no record line is added); it
// stops before the first item the fee computation writes (consultation,
// guidance, prescription fee, co-payment), and a treatment repeated more
// often in the month than its table row allows is written with half its
// points.
#pragma once

#include "core/chart_buffers.h"

class DwWindowCl;

void RepeatPreviousVisit(DwWindowCl& window);

// True when the group named at position (its kind letter, then its ordinal)
// has the narcotic mark on its summary line.
bool ItemHasNarcotic(const ChartBuffers& chart, int position);
