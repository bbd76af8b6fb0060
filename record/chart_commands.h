// The daily record's small commands on the open chart: the whole chart
// shown, the spare header field, the remarks item and the image viewer.
#pragma once

class DwWindowCl;

void ShowWholeChart(DwWindowCl& window);
// The spare header field typed anew; Cancel leaves it as it was.
void EditSpareField(DwWindowCl& window);
// A remark group and its item "#g"; nothing when the remark is cancelled.
void EnterRemarks(DwWindowCl& window);
// The viewer of the "viewer" setting on the chart's image folder of this
// year.
void OpenImageViewer(DwWindowCl& window);
