/*
 * Places texts on a form page and carries a form from its template to the printer.
 * LoadFormTemplate empties the page and hands it a parsed template, texts are then placed through
 * its fields, PrintFormPage prints it and EndForm empties it again.
 */
#include "receipts/tallies/tally_form_common.h"

#include "core/era_date.h"
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/engine/page_printer.h"
#include "receipts/tallies/tally_books.h"

#include <cstdarg>
#include <cstdio>

void PlaceFormText(PageSheet& page, int field, int x, int y, const std::string& text, int size) {
  if (text.empty() || field < 0 || field >= kMaxTemplateFields) return;
  FieldDescriptor& f = page.FieldTable[field];
  // AddItem takes its position from the current field, so the entry is moved for one call and then
  // put back; without that, later texts through this field would land at x and y.
  const FieldDescriptor kept = f;
  f.FieldX = x;
  f.FieldY = y;
  page.CurrentField = field;
  (void)page.AddItem(text.c_str(), size);
  f = kept;
}

void RestoreFormFields(PageSheet& page) {
  for (int i = 0; i < kMaxTemplateFields; ++i)
    page.FieldTable[i] = i < page.FieldCount ? page.TemplateFields[static_cast<size_t>(i)] : FieldDescriptor();
}

int FormEraYear(int year, int month, int day, char* letter) {
  static const char kLetters[] = "mtshr";
  DateYmd date{year, month, day};
  // ToEraYear rewrites date.year in place, which is why the year is returned from date.
  const int era = ToEraYear(date, nullptr, 0, false);
  if (letter) *letter = era >= 1 && era <= 5 ? kLetters[era - 1] : '?';
  return date.year;
}

// ---- the books' side

bool TallyBooks::LoadFormTemplate(const char* fileName) {
  page_.ClearItems();
  const std::string path = WorkFolder + fileName;
  std::string text;
  if (!files::ReadFile(path, text)) {
    Tell(path + " が開けません。");
    return false;
  }
  PageTemplate drawing;
  TemplateFieldSet fields;
  TemplateError error;
  // A broken form is told; the rows stay for the next command.
  if (!ParsePageTemplate(text, drawing, fields, &error)) {
    Tell(TemplateErrorMessage(path.c_str(), error));
    return false;
  }
  // Reached only after the whole text has parsed, so a half-read template never gets to the page.
  page_.TakeTemplate(std::move(drawing), std::move(fields));
  return true;
}

bool TallyBooks::PrintFormPage(const char* title, bool dialogAtEveryPrint) {
  bool dialog = false;
  if (PrintDialogWanted && (dialogAtEveryPrint || !PrinterDialogShown)) {
    dialog = true;
    // Set before printing, so the dialog counts as shown whatever the print returns.
    PrinterDialogShown = 1;
  }
  PrinterDialogNow = dialog ? 1 : 0;
  page_.PaperKind = 0;
  if (FormPrinter) return FormPrinter->PrintPage(page_, title, dialog);
  return PrintPageSheet(title, dialog);
}

void TallyBooks::EndForm() {
  // The preview keeps showing the last sheet until the next page is drawn.
  page_.ClearItems();
}
