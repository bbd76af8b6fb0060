// The clinic the serial-link fuzz targets store into: a work folder below a
// scratch folder that is removed when the run ends, so that anything stored
// outside the work folder shows up beside it, and the chart.hed each input
// starts from.
#pragma once

#include "core/chart_hed.h"
#include "core/settings.h"
#include "tests/common/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <string>

struct SerialClinic {
  TempFolder scratch;
  std::string work;

  SerialClinic() : work(scratch.path() + "/clinic/") {
    std::filesystem::create_directories(work);
    std::snprintf(Settings.wpath[0], sizeof Settings.wpath[0], "%s", work.c_str());
    ChartHedLastLine = 26 + 12;
  }

  // 27 label lines, then chart 1 of every category a to l.
  static std::string HedText() {
    std::string text;
    for (int i = 0; i < 27; ++i) text += "label\r\n";
    for (char c = 'a'; c <= 'l'; ++c) text += std::string(1, c) + "\\" + std::string(1, c) + "1\r\n";
    return text + "\x1A";
  }
};
