/*
 * Carries one claim form through its life on the books' page: load the template, place texts, ask
 * and print, clear. Load must come first, because the placing methods take their positions from
 * the template's fields. NextSheet empties the page for another sheet of the same form, and Done
 * ends the form. The 連続 state lives in the page's ContinuousFlag, which decides whether
 * AskAndPrint still asks, while the dialog flags live in the books and so outlast one form.
 */
#include "receipts/tallies/tally_form_page.h"

#include "core/era_date.h"
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/engine/page_printer.h"
#include "receipts/tallies/tally_books.h"

namespace {

// Places text at (x, y) through field (its pitch), leaving the field as it
// was; an empty text places nothing.
void PlaceFormText(PageSheet& page, int field, int x, int y, const std::string& text, int size) {
  if (text.empty() || field < 0 || field >= kMaxTemplateFields) return;
  (void)page.AddItemAt(field, x, y, text.c_str(), size);
}

// The working copy of the fields as the template gives them.
void RestoreFormFields(PageSheet& page) {
  for (int i = 0; i < kMaxTemplateFields; ++i)
    page.FieldTable[i] = i < page.FieldCount ? page.TemplateFields[static_cast<size_t>(i)] : FieldDescriptor();
}

}  // namespace

int FormEraYear(int year, int month, int day, char* letter) {
  static const char kLetters[] = "mtshr";
  DateYmd date{year, month, day};
  const int era = ToEraYear(date, nullptr, 0, false);
  if (letter) *letter = era >= 1 && era <= 5 ? kLetters[era - 1] : '?';
  return date.year;
}

// Both members are references, so the books and their page must outlive this object.
TallyFormPage::TallyFormPage(TallyBooks& books) : books_(books), page_(books.TallyPage()) {}

bool TallyFormPage::Load(const char* name, Continuous continuous) {
  const std::string path = books_.WorkFolder + name;
  // Saved first because clearing the page also ends 連続; with kHolds the next form goes on without
  // a new question.
  const unsigned char wasContinuous = page_.ContinuousFlag;
  page_.ClearItems();
  if (continuous == Continuous::kHolds) page_.ContinuousFlag = wasContinuous;
  std::string text;
  if (!files::ReadFile(path, text)) {
    books_.Tell(path + " が開けません。");
    return false;
  }
  PageTemplate drawing;
  TemplateFieldSet fields;
  TemplateError error;
  // A broken form is told; the rows stay for the next command.
  if (!ParsePageTemplate(text, drawing, fields, &error)) {
    books_.Tell(TemplateErrorMessage(path.c_str(), error));
    return false;
  }
  page_.TakeTemplate(std::move(drawing), std::move(fields));
  books_.FormLoaded(path);
  return true;
}

// Drops the texts but, unlike Load and Done, does not call ClearItems, so the template and 連続 stay
// for the next sheet. PlacingStopped is cleared so that a stop on the last sheet does not carry
// over.
void TallyFormPage::NextSheet() {
  for (int i = 0; i < page_.ItemCount; ++i) page_.Items[i].text.reset();
  page_.ItemCount = 0;
  page_.PlacingStopped = 0;
  RestoreFormFields(page_);
}

void TallyFormPage::PlaceAt(int field, int x, int y, const std::string& text, int size) {
  PlaceFormText(page_, field, x, y, text, size);
}

void TallyFormPage::Place(int field, const std::string& text, int size) {
  if (field < 0 || field >= kMaxTemplateFields) return;
  const FieldDescriptor& f = page_.FieldTable[field];
  PlaceFormText(page_, field, f.FieldX, f.FieldY, text, size);
}

void TallyFormPage::PlaceToday(int field) {
  if (field < 0 || field >= kMaxTemplateFields) return;
  TodayInfo today;
  GetToday(today);
  const FieldDescriptor& f = page_.FieldTable[field];
  // One field holds three positions on the same height: year at FieldX, month at FieldX2, day at
  // FieldX3. They are copied before the first text is placed.
  const int y = f.FieldY, x2 = f.FieldX2, x3 = f.FieldX3;
  Place(field, FormatText("%2d", FormEraYear(today.year, today.month, today.day)));
  PlaceAt(field, x2, y, FormatText("%2d", today.month));
  PlaceAt(field, x3, y, FormatText("%2d", today.day));
}

void TallyFormPage::PlaceClaimMonth(int field) {
  if (field < 0 || field >= kMaxTemplateFields) return;
  const FieldDescriptor& f = page_.FieldTable[field];
  const int y = f.FieldY, x2 = f.FieldX2;
  Place(field, ClaimEraYear());
  PlaceAt(field, x2, y, FormatText("%2d", books_.Claim.Month));
}

// True means the field's code was handled, even if nothing was placed; false leaves the field to
// the caller. A null row or a count of 0 keeps the figures blank instead of printing zeros.
bool TallyFormPage::PlaceInsurerSheetField(int field, const TallySums* row, int sheet, int total) {
  if (field < 0 || field >= kMaxTemplateFields) return false;
  const FieldDescriptor& f = page_.FieldTable[field];
  const int n = f.FieldNumber;
  const bool counted = row && row->count != 0;
  switch (f.FieldCode) {
    case '*':
      if (books_.HomeCareMode && n >= 0 && n < kTextTableSlots) Place(field, page_.StarTexts[n]);
      return true;
    case 'd': PlaceToday(field); return true;
    case 'f':
      if (counted) Place(field, FormatText("%3d", row->count));
      return true;
    case 'm': Place(field, FormatText("%2d", books_.Claim.Month)); return true;
    case 'n': Place(field, FormatText("%d/%d", sheet, total), kFormSheetNumberSize); return true;
    case 'p':
      if (counted) Place(field, FormatText("%6ld", row->points));
      return true;
    case 't':
      if (counted) Place(field, FormatText("%4d", row->days));
      return true;
    case 'y': Place(field, ClaimEraYear()); return true;
    default: return false;
  }
}

std::string TallyFormPage::ClaimEraYear() const {
  // The first day of the month decides the era, so a claim for April 2019 prints 31.
  return FormatText("%2d", FormEraYear(books_.Claim.Year, books_.Claim.Month, 1));
}

void TallyFormPage::Render() { books_.PreviewPage(); }

bool TallyFormPage::Print(const char* title, int paperKind, PrintDialogAt dialogAt) {
  bool dialog = PrintDialogWanted != 0;
  // Only kFirstPrint reads and sets PrinterDialogShown. Any other choice shows the dialog at each
  // print, if dialogs are wanted, and leaves the first-print dialog still due.
  if (dialogAt == PrintDialogAt::kFirstPrint) {
    dialog = dialog && !books_.PrinterDialogShown;
    if (dialog) books_.PrinterDialogShown = 1;
  }
  page_.PaperKind = paperKind;
  books_.PrinterDialogNow = dialog ? 1 : 0;
  if (books_.FormPrinter) return books_.FormPrinter->PrintPage(page_, title, dialog);
  return books_.PrintPageSheet(title, dialog);
}

bool TallyFormPage::AskAndPrint(const std::string& question, const char* title, int paperKind,
                                PrintDialogAt dialogAt) {
  bool print = page_.ContinuousFlag != 0;
  if (!print) {
    const int answer = books_.AskPage(question.c_str());
    if (answer == IDCANCEL) return false;
    // The flag is read again because the answer 0 stands for both パス and 連続: with the flag now set
    // the sheet prints, without it the sheet is skipped.
    print = answer == IDOK || page_.ContinuousFlag;
  }
  // The print's result is dropped, so false from this method means 中止 only, and a skipped sheet
  // returns true.
  if (print) (void)Print(title, paperKind, dialogAt);
  return true;
}

void TallyFormPage::Done() {
  // Also the end of 連続: the next command asks again.
  page_.ClearItems();
  page_.PaperKind = 0;
  // The empty path reports that the page holds no form any more.
  books_.FormLoaded("");
}
