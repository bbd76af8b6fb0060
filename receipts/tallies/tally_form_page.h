// What the claim forms of the 国保 and 後期高齢者 tallies share: their page
// template loaded from the work folder, texts placed at a field's places,
// the page cleared for the next sheet and printed.
#pragma once

#include "receipts/tallies/tally_form_common.h"

#include <string>

class TallyBooks;

namespace tally_form {

inline constexpr int kFieldSize = 20;  // 10-point Gothic
inline constexpr int kSheetNumberSize = 16;

// Loads the template from the work folder; 連続 holds on. A missing file is told ("%s が
// 開けません。"): no form is printed on a page without its boxes.
[[nodiscard]] bool Load(TallyBooks& books, const char* name);
// Empties the page for the next sheet: no texts, the fields as loaded.
void NextSheet(TallyBooks& books);
// Places text at field i's position, or at (x, y) of it.
void Place(TallyBooks& books, int field, const std::string& text, int size = kFieldSize);
void PlaceAt(TallyBooks& books, int field, int x, int y, const std::string& text, int size = kFieldSize);
// Today's date at field i's three places: the year in its era (as the
// template's era label beside it reads), the month and the day.
void PlaceToday(TallyBooks& books, int field);
// The claim month's year in its era, "%2d".
std::string ClaimEraYear(const TallyBooks& books);
// Draws the page for the preview.
void Render(TallyBooks& books);
// Prints the page on the paper kind; the print dialog when dialog is set.
void Print(TallyBooks& books, const char* title, int paperKind, bool dialog);
// The print dialog of a command that offers it once: the first print.
bool DialogOnce(TallyBooks& books);
// After a form: no template stays behind for the text pages, and 連続
// ends with the command.
void Done(TallyBooks& books);

}  // namespace tally_form
