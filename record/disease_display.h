// The patient's diseases in the daily record: the list beside the visit,
// and the disease table that changes them.
#pragma once

class DwWindowCl;

// Empties the window's disease list and lists the chart's diseases (up to
// the first blank record, at most twelve).
void ListDiseases(DwWindowCl& window);

// The disease table on the chart's diseases, the visit date meaning a date
// left empty; then the list again. A visit that holds nothing yet may end
// here: asked "病名変更だけで終わりますか。", yes ends the visit without
// items and stores the chart.
void EditDiseases(DwWindowCl& window);
