#include "core/closing_mark.h"

#include "core/chart_store.h"
#include "core/settings.h"

#include <string>

int MarkChartClosed(TWindow* owner, const char* place) {
  std::string message = std::string("xsime") + place + "\r\n\x1A";
  if (SendClosingMark(owner, message) != kStoreOk) return -1;  // not a chart's place
  return AppendClosingMark(owner, std::string(Settings.wpath[0]) + place) ? 0 : -1;
}
