// Charts of a closed month live below the system folder in YYMM\L, packed:
// each pack file is named by the category letter and the number of its
// first chart, and holds charts one after the other, each followed by one
// byte 0x03. The month change writes them; this side only finds a chart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ArchivePlace {
  std::string folder;  // the system folder followed by YYMM\L
  long number = 0;     // the chart's number
  int year = 0;        // the two-digit year of the month folder
};

// Whether path is a chart of a closed month (the system folder, then a
// digit) and, if so, its place. A path without the YYMM\L folders and a
// chart name after them is not one.
[[nodiscard]] bool ParseArchivePath(std::string_view path, std::string_view systemFolder, ArchivePlace& place);

// The pack of place.folder that holds place.number: the pack whose number
// equals it, else the last one below it. False when the folder holds no
// pack (with showMessages, ListFolderSorted's box) or none is low enough.
[[nodiscard]] bool ChoosePack(const ArchivePlace& place, bool showMessages, std::string& packPath);

// The offset in the pack's bytes at which the chart of that number starts,
// or npos when the pack does not hold it (a last chart without its 0x03
// ends the search as well).
size_t FindChartInPack(std::string_view pack, long number);
