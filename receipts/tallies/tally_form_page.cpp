#include "receipts/tallies/tally_form_page.h"

#include "core/era_date.h"
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "platform/files.h"
#include "receipts/engine/page_printer.h"
#include "receipts/tallies/tally_books.h"

#include <cstdio>

namespace tally_form {

bool Load(TallyBooks& w, const char* name) {
  const std::string path = w.WorkFolder + name;
  PageSheet& page = w.TallyPage();
  // 連続 holds for the rest of the command, whichever form comes next.
  const unsigned char continuous = page.ContinuousFlag;
  page.ClearItems();
  page.ContinuousFlag = continuous;
  if (!files::FileExists(path)) {
    w.Tell(path + " が開けません。");
    return false;
  }
  // A path the window cannot keep is told as one it cannot open.
  return w.LoadPageTemplate(path);
}

void NextSheet(TallyBooks& w) {
  PageSheet& page = w.TallyPage();
  for (int i = 0; i < page.ItemCount; ++i) page.Items[i].text.reset();
  page.ItemCount = 0;
  page.PlacingStopped = 0;
  RestoreFormFields(page);
}

void PlaceAt(TallyBooks& w, int field, int x, int y, const std::string& text, int size) {
  PlaceFormText(w.TallyPage(), field, x, y, text, size);
}

void Place(TallyBooks& w, int field, const std::string& text, int size) {
  if (field < 0 || field >= kMaxTemplateFields) return;
  const FieldDescriptor& f = w.TallyPage().FieldTable[field];
  PlaceFormText(w.TallyPage(), field, f.FieldX, f.FieldY, text, size);
}

void PlaceToday(TallyBooks& w, int field) {
  if (field < 0 || field >= kMaxTemplateFields) return;
  TodayInfo today;
  GetToday(today);
  const FieldDescriptor& f = w.TallyPage().FieldTable[field];
  const int y = f.FieldY, x2 = f.FieldX2, x3 = f.FieldX3;
  Place(w, field, FormatText("%2d", FormEraYear(today.year, today.month, today.day)));
  PlaceAt(w, field, x2, y, FormatText("%2d", today.month));
  PlaceAt(w, field, x3, y, FormatText("%2d", today.day));
}

std::string ClaimEraYear(const TallyBooks& w) {
  return FormatText("%2d", FormEraYear(w.Claim.Year, w.Claim.Month, 1));
}

void Render(TallyBooks& w) { w.PreviewPage(); }

bool DialogOnce(TallyBooks& w) {
  if (!PrintDialogWanted || w.PrinterDialogShown) return false;
  w.PrinterDialogShown = 1;
  return true;
}

void Print(TallyBooks& w, const char* title, int paperKind, bool dialog) {
  w.TallyPage().PaperKind = paperKind;
  w.PrinterDialogNow = dialog ? 1 : 0;
  if (w.FormPrinter) {
    (void)w.FormPrinter->PrintPage(w.TallyPage(), title, dialog);
    return;
  }
  (void)w.PrintPageSheet(title, dialog);
}

void Done(TallyBooks& w) {
  // Also the end of 連続: the next command asks again.
  w.TallyPage().ClearItems();
  w.TallyPage().PaperKind = 0;
  w.DropPageTemplate();
}

}  // namespace tally_form
