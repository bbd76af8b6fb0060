/*
 * Gives the tally form commands their common steps: load a template, place texts, show the page,
 * print it, and clear up. The state lives in the window passed to each step, which is itself the
 * page being filled. A form of several sheets calls NextSheet between them, and Done ends the
 * command.
 */
#include "receipts/windows/tally_form_page.h"

#include "core/era_date.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/tally_window.h"

#include <cstdio>

namespace tally_form {

void Tell(SkWindowCl& window, const std::string& text) {
  MessageBox(&window, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

bool Load(SkWindowCl& w, const char* name) {
  const std::string path = w.WorkFolder + name;
  // 連続 holds for the rest of the command, whichever form comes next.
  const unsigned char continuous = w.ContinuousFlag;
  w.ClearItems();
  w.ContinuousFlag = continuous;
  // A path that does not fit with its NUL is refused like a missing file, since cutting it would
  // name another file.
  if (path.size() >= sizeof w.TemplatePath || !files::FileExists(path)) {
    Tell(w, path + " が開けません。");
    return false;
  }
  std::snprintf(w.TemplatePath, sizeof w.TemplatePath, "%s", path.c_str());
  // A broken template is told by the loader.
  return w.LoadTemplate() == kTemplateLoaded;
}

// Frees the texts but keeps the template and the command's flags, so the same form can be filled
// again. PlacingStopped is cleared so that a full sheet does not hold back the next one.
void NextSheet(SkWindowCl& w) {
  for (int i = 0; i < w.ItemCount; ++i) w.Items[i].text.reset();
  w.ItemCount = 0;
  w.PlacingStopped = 0;
  RestoreFormFields(w);
}

void PlaceAt(SkWindowCl& w, int field, int x, int y, const std::string& text, int size) {
  PlaceFormText(w, field, x, y, text, size);
}

void Place(SkWindowCl& w, int field, const std::string& text, int size) {
  // Checked here as well as in PlaceFormText, because the table is read for the arguments before
  // that call.
  if (field < 0 || field >= kMaxTemplateFields) return;
  PlaceFormText(w, field, w.FieldTable[field].FieldX, w.FieldTable[field].FieldY, text, size);
}

void PlaceToday(SkWindowCl& w, int field) {
  if (field < 0 || field >= kMaxTemplateFields) return;
  TodayInfo today;
  GetToday(today);
  const FieldDescriptor& f = w.FieldTable[field];
  // One field holds three columns on one line: the year at its own x, the month at FieldX2, the
  // day at FieldX3. On 4 May the last two are " 5" and " 4", padded to equal width.
  const int y = f.FieldY, x2 = f.FieldX2, x3 = f.FieldX3;
  Place(w, field, FormatText("%2d", FormEraYear(today.year, today.month, today.day)));
  PlaceAt(w, field, x2, y, FormatText("%2d", today.month));
  PlaceAt(w, field, x3, y, FormatText("%2d", today.day));
}

// The month counts under the era of its first day, even when an era changes within it.
std::string ClaimEraYear(const SkWindowCl& w) {
  return FormatText("%2d", FormEraYear(w.Claim.Year, w.Claim.Month, 1));
}

void Render(SkWindowCl& w) {
  w.PageReady = 1;
  w.RenderPage(w.PageHeight / w.DisplayUnit, w.PageHeight / w.DisplayUnit);
  w.Invalidate();
}

// Asking uses up the command's one dialog, so call it once for a print that will follow and hand
// the result to Print.
bool DialogOnce(SkWindowCl& w) {
  if (!PrintDialogWanted || w.PrinterDialogShown) return false;
  w.PrinterDialogShown = 1;
  return true;
}

void Print(SkWindowCl& w, const char* title, int paperKind, bool dialog) {
  // Set before printing because the window itself is handed over as the page. The value stays
  // until Done puts it back to 0.
  w.PaperKind = paperKind;
  w.PrinterDialogNow = dialog ? 1 : 0;
  if (w.FormPrinter) {
    (void)w.FormPrinter->PrintPage(w, title, dialog);
    return;
  }
  RpPrintout printout(title, &w);
  (void)w.Printer->PrintWindow(&w, printout, w.PrinterDialogNow);
}

void Done(SkWindowCl& w) {
  // Also the end of 連続: the next command asks again.
  w.ClearItems();
  w.PaperKind = 0;
  w.TemplatePath[0] = '\0';
}

}  // namespace tally_form
