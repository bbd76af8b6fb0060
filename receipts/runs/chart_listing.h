// The charts of a month's folder as the monthly run and the claim runs take
// them: listed, read once and put in the order of their insurers.
#pragma once

#include "platform/files.h"

#include <string>
#include <vector>

struct ChartBuffers;

// The charts of one folder in the order the run takes them: by insurer
// number (a public payer's number where there is none; for labour-accident
// charts the labour insurance number, then the insurer line's number).
struct ListedChart {
  std::string path;  // "<work folder><letter>\<name>"
  long key = 0;
  long tieBreak = 0;
  bool read = false;  // the file could be read: its bytes and stamp follow
  std::string bytes;
  files::FileStamp stamp;
};
// Lists the charts of the own work folder's folder letter; charts that do
// not read keep key 0 (after "%s ファイルが開けません。" with showMessages).
// Empty when the folder holds none.
std::vector<ListedChart> ListChartFiles(char letter, bool showMessages);
// The number of folders the run goes through, one letter from "a" on per
// chart category.
int MonthFolderCount();

// A blank inside the second payer or second recipient line ends it; the
// rest is the third payer or recipient (lines 24 and 25, which the chart
// file does not keep).
void SplitThirdPayer(ChartBuffers& chart);

// The place of a chart below the own work folder ("k\\k1"), as the run's
// boxes and lists name it.
std::string PlaceOf(const std::string& path);
