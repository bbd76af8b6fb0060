// What OK of the imaging dialog does with its do-number boxes, film blocks,
// item rows and films of other doctors: it composes the lines of each
// imaging group and has the daily-record window price and store them.
//
// Drugs and materials from the first row that holds one form a priced group
// of their own, priced here from the imaging table as the other entry
// dialogs price theirs.
//
// Everything the dialog can refuse is checked before anything is written;
// a group the window refuses later (a film size it does not know, an item
// not in the table, no room) takes back every group of the same OK, its
// rows in the window's entry list included: the dialog stays open with its
// rows and nothing is written.
#pragma once

#include <string>
#include <vector>

class DwWindowCl;
class TWindow;

// A film block: part, directions, film size, films, and the addition (empty
// or "加算なし" for none).
struct FilmBlock {
  std::string part, directions, size, count, addition;
};

// A row of films of another doctor: the kind as listed, the part, the count.
struct OtherDoctorFilms {
  std::string kind, part, count;
};

struct ImagingRow {
  std::string text;
  std::string quantity;
  int tableIndex = 0;      // item-list position: a table record, past the table a film entry; -1 a comment
  unsigned char mark = 0;  // 0 an item, 1 a drug, 2 a material counted in points
};

// Row marks.
inline constexpr unsigned char kImagingItemRow = 0;
inline constexpr unsigned char kImagingDrugRow = 1;
inline constexpr unsigned char kImagingMaterialRow = 2;

struct ImagingEntry {
  std::vector<std::string> doBoxes;  // as typed, each at most 5 bytes
  std::vector<FilmBlock> blocks;     // up to three
  bool together = false;             // "単純と造影を同時併施"
  std::vector<ImagingRow> rows;
  std::vector<OtherDoctorFilms> others;
};

enum class ImagingOk {
  kWritten,
  kRefused,  // a message was shown and nothing was written: the dialog stays open
};

// A count of films, directions or readings: a whole number from 1 of at
// most four digits, as the window prices it.
bool IsFilmCount(const std::string& text);

[[nodiscard]] ImagingOk WriteImagingGroups(DwWindowCl& window, TWindow* owner, const ImagingEntry& entry);
