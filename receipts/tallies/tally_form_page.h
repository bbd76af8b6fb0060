// The page every claim form of the tally books is printed on: its template
// loaded from the work folder, texts placed at a field's places, the page
// emptied for the next sheet, shown and printed as one job. The 社保, 国保
// and 後期高齢者 forms differ only in what they place and in the few
// choices the calls name: whether 連続 holds through a load, the paper, and
// whether the print dialog comes once a command or at every print.
#pragma once

#include "core/format_text.h"

#include <string>

class PageSheet;
class TallyBooks;
struct TallySums;

inline constexpr int kFormTextSize = 20;  // 10-point Gothic
inline constexpr int kFormSheetNumberSize = 16;

// Whether the 連続 of the page question holds through loading the next
// template: the 国保 forms keep it for the rest of the command; a 社保 form
// starts its command afresh.
enum class Continuous { kHolds, kEnds };
// The print dialog (with printerDLG on): at the command's first print, or
// before every sheet.
enum class PrintDialogAt { kFirstPrint, kEveryPrint };

// The choices of a claim sheet's question, after what it prints and on what.
inline constexpr char kSheetChoices[] =
    "\n\n        パス：このページをパスします。\n"
    "        連続： 全部を止まる事なくプリントします。\n"
    "        続行：このページを印刷します。\n"
    "        中止：中止します。";

class TallyFormPage {
public:
  explicit TallyFormPage(TallyBooks& books);

  // Loads the template of the work folder onto the page. A missing or
  // broken one is told ("%s が開けません。" or what is broken where) and
  // nothing is loaded: no form is printed on a page without its boxes.
  [[nodiscard]] bool Load(const char* name, Continuous continuous = Continuous::kHolds);
  // Empties the page for the next sheet: no texts, the fields as loaded.
  void NextSheet();
  // Places text at field i's position, or at (x, y) of it.
  void Place(int field, const std::string& text, int size = kFormTextSize);
  void PlaceAt(int field, int x, int y, const std::string& text, int size = kFormTextSize);
  // Today's date at field i's three places: the year in its era (as the
  // template's era label beside it reads), the month and the day.
  void PlaceToday(int field);
  // The claim month at field i's two places: the year in its era, the month.
  void PlaceClaimMonth(int field);
  // The letters the 国保 and 後期高齢者 claim sheets share, at field i of
  // sheet `sheet` of `total` whose row of sums is row (null where the field
  // names none): the 在宅 texts (*), today (d), the claim month (m) and
  // year (y), the sheet (n), and a counted row's receipts (f), points (p)
  // and days (t). False when the field's letter is none of these.
  bool PlaceInsurerSheetField(int field, const TallySums* row, int sheet, int total);
  // The claim month's year in its era, "%2d".
  std::string ClaimEraYear() const;
  // Draws the page for the preview.
  void Render();
  // Prints the page as one job on the paper kind; false when nothing was
  // printed.
  bool Print(const char* title, int paperKind, PrintDialogAt dialogAt);
  // Asks the question of the sheet shown, unless 連続 is on, and prints it
  // as Print does when the answer (or 連続) says so. False on 中止: the
  // sheet is not printed and the command goes no further.
  [[nodiscard]] bool AskAndPrint(const std::string& question, const char* title, int paperKind,
                                 PrintDialogAt dialogAt);
  // After a form: no template stays behind for the text pages, and 連続
  // ends with the command.
  void Done();

private:
  TallyBooks& books_;
  PageSheet& page_;
};

// The year of a date in its own era (2026 is 令和 8, 2019-04-30 平成 31),
// and the era's letter (m t s h r) when letter is not null.
int FormEraYear(int year, int month, int day, char* letter = nullptr);
