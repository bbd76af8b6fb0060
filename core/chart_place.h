// The places of charts below a work folder ("k\k123"), as the chart store
// takes them and as the program's crash journals may name them.
#pragma once

#include <string_view>

// Whether place is one the store takes: a category letter, "\" and a file
// name inside that category's folder, with no further separator, no "..",
// no drive and no control character.
[[nodiscard]] bool IsChartPlace(std::string_view place);

// A chart place in the shape the program numbers its charts: the category
// letter, "\", the letter again and the number ("k\k123"). Places the
// program reads back from its own notes (the crash journals) are held to
// it, so that a damaged or planted note never names another file.
[[nodiscard]] bool IsNumberedChartPlace(std::string_view place);
