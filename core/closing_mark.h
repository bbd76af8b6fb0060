// The claim window's closing of a chart (a click on its receipt page in
// closing mode), kept beside the store it writes through: the claim window
// itself is the receipts side's.
#pragma once

class TWindow;

// The closing message "xsime" + place + CR LF + 0x1A goes to the mirrors
// through SendClosingMark, then one "*" is appended to the own work
// folder's chart. 0 when the own chart was marked; -1 (after "%s
// ファイルはありません。") when it does not exist or cannot be appended to.
[[nodiscard]] int MarkChartClosed(TWindow* owner, const char* place);
