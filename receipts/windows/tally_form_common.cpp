/*
 * Puts text on tally forms at given places, turns dates into era years, and gives the tally window
 * its loading, printing and clearing of a form. A form is loaded first, then filled, printed and
 * ended; the page's items and field table carry it between these steps.
 */
#include "receipts/windows/tally_form_common.h"

#include "core/era_date.h"
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/tally_window.h"

#include <cstdarg>
#include <cstdio>

// AddItem takes its position from the current field's table entry, so the entry is lent the new
// coordinates and put back afterwards. Its other settings still apply to the text. Empty text or
// an index outside the table places nothing.
void PlaceFormText(PageSheet& page, int field, int x, int y, const std::string& text, int size) {
  if (text.empty() || field < 0 || field >= kMaxTemplateFields) return;
  FieldDescriptor& f = page.FieldTable[field];
  const FieldDescriptor kept = f;
  f.FieldX = x;
  f.FieldY = y;
  page.CurrentField = field;
  (void)page.AddItem(text.c_str(), size);
  f = kept;
}

// Entries beyond the template's own are blanked: with a FieldCount of 12, entries 0 to 11 are
// copied and those from 12 on are reset.
void RestoreFormFields(PageSheet& page) {
  for (int i = 0; i < kMaxTemplateFields; ++i)
    page.FieldTable[i] = i < page.FieldCount ? page.TemplateFields[static_cast<size_t>(i)] : FieldDescriptor();
}

int FormEraYear(int year, int month, int day, char* letter) {
  static const char kLetters[] = "mtshr";
  DateYmd date{year, month, day};
  // ToEraYear rewrites date in place, so date.year is the era year afterwards. The era number
  // picks the letter: 4 gives kLetters[3], 'h'; a number outside 1 to 5 gives '?'.
  const int era = ToEraYear(date, nullptr, 0, false);
  if (letter) *letter = era >= 1 && era <= 5 ? kLetters[era - 1] : '?';
  return date.year;
}

// ---- the window's side

bool SkWindowCl::LoadFormTemplate(const char* fileName) {
  // The old items go before the file is read, so they are gone even when loading fails. The new
  // template is taken only after it has parsed.
  ClearItems();
  const std::string path = WorkFolder + fileName;
  std::string text;
  if (!files::ReadFile(path, text)) {
    const std::string message = path + " が開けません。";
    MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
    return false;
  }
  PageTemplate drawing;
  TemplateFieldSet fields;
  TemplateError error;
  // A broken form is told; the tally window stays open with its rows.
  if (!ParsePageTemplate(text, drawing, fields, &error)) {
    MessageBox(this, TemplateErrorMessage(path.c_str(), error).c_str(), ApplicationBoxCaption(), MB_OK);
    return false;
  }
  TakeTemplate(std::move(drawing), std::move(fields));
  return true;
}

bool SkWindowCl::PrintFormPage(const char* title, bool dialogAtEveryPrint) {
  bool dialog = false;
  // Without PrintDialogWanted no dialog comes at all. With it, dialogAtEveryPrint brings one each
  // time; otherwise only the first print does, until PrinterDialogShown is cleared.
  if (PrintDialogWanted && (dialogAtEveryPrint || !PrinterDialogShown)) {
    dialog = true;
    PrinterDialogShown = 1;
  }
  PrinterDialogNow = dialog ? 1 : 0;
  PaperKind = 0;
  // An installed FormPrinter takes the whole job. Otherwise a missing Printer, or a result other
  // than 1, is reported as false.
  if (FormPrinter) return FormPrinter->PrintPage(*this, title, dialog);
  RpPrintout printout(title, this);
  return Printer && Printer->PrintWindow(this, printout, dialog) == 1;
}

void SkWindowCl::EndForm() {
  ClearItems();
  Invalidate();
}
