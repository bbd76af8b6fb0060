/*
 * Keeps a printed page as an off-screen bitmap and shows it in a scrolling window. SetupWindow
 * creates the memory DC and bitmap and loads the template; RenderPage then whitens the bitmap and
 * draws the sheet into it, and ShowPage copies it to the screen. Templates are parsed into local
 * objects and handed over only when complete. The scroll functions take the scroller and position
 * by reference and keep the two in step.
 */
#include "core/pp_wdw.h"

#include "core/rp_printer.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/scroller.h"

#include <cstdio>
#include <string>

DEFINE_RESPONSE_TABLE(PpWdw, TWindow,
  EV_COMMAND(CM_PAGESCROLLUP, CmScrollUp),
  EV_COMMAND(CM_PAGESCROLLDOWN, CmScrollDown));

PpWdw::PpWdw(const char* title, TWindow* parent) : TWindow(parent, title), Printer(new RpPrinter) {
  Attr.Style |= WS_VSCROLL | WS_HSCROLL;
  Scroller = new TScroller(this, 10, 10, 15, 100);
  PageWidth = kPageWidth;
  PageHeight = kPageHeight;
}

PpWdw::~PpWdw() {
  FreeTemplate();
  // The bitmap leaves the DC before either goes.
  if (PageDC) PageDC->ReleaseBitmap();
}

void PpWdw::SetupWindow() {
  TWindow::SetupWindow();
  DisplayUnit = DisplayRateScale();
  PageDC.reset(new TMemoryDC);
  // The bitmap is a square whose side is the page height divided by the display scale.
  int side = kPageHeight / DisplayUnit;
  PageBitmap.reset(new TBitmap(side, side));
  if (!PageBitmap->IsValid()) {
    MessageBox(this, "Can't allocate bitmap memories", ApplicationBoxCaption(), MB_OK);
    // Setup ends here without a template; RenderPage and ShowPage test the bitmap again and do
    // nothing.
    return;
  }
  // A broken template has told the user and closes the window; a missing
  // one leaves an empty page for the form to report.
  (void)LoadTemplate();
  PageReady = 0;
  RightClickToggle = 0;
  ScrollPos = 0;
}

TemplateLoadResult PpWdw::LoadTemplate() {
  if (!TemplatePath[0]) return kTemplateNotLoaded;
  std::string text;
  // An unreadable file gives no message here, unlike in LoadFields.
  if (!files::ReadFile(TemplatePath, text)) return kTemplateNotLoaded;
  PageTemplate drawing;
  TemplateFieldSet fields;
  TemplateError error;
  if (!ParsePageTemplate(text, drawing, fields, &error)) {
    MessageBox(this, TemplateErrorMessage(TemplatePath, error).c_str(), ApplicationBoxCaption(), MB_OK);
    // Posted rather than closed directly, since this runs inside SetupWindow; the close is handled
    // once messages are processed again.
    PostMessage(WM_CLOSE);
    return kTemplateNotLoaded;
  }
  TakeTemplate(std::move(drawing), std::move(fields));
  return kTemplateLoaded;
}

bool PpWdw::LoadFields(const char* templatePath) {
  std::string text;
  if (!templatePath || !files::ReadFile(templatePath, text)) {
    char message[256];
    std::snprintf(message, sizeof message, "%s が開けません。", templatePath ? templatePath : "");
    MessageBox(this, message, ApplicationBoxCaption(), MB_OK);
    return false;
  }
  TemplateFieldSet fields;
  TemplateError error;
  // A failure returns before TakeFields, so the fields already in use stay as they were, and the
  // window stays open.
  if (!ParseTemplateFields(text, fields, &error)) {
    MessageBox(this, TemplateErrorMessage(templatePath, error).c_str(), ApplicationBoxCaption(), MB_OK);
    return false;
  }
  TakeFields(std::move(fields));
  return true;
}

void PpWdw::RenderPage(int, int height) {
  if (!PageDC || !PageBitmap || !PageBitmap->IsValid()) return;
  PageDC->SelectObject(*PageBitmap);
  // The fill wipes the previous page, as the same bitmap is used for each rendering.
  PageDC->FillRect({0, 0, height, height}, TBrush{RGB(255, 255, 255)});
  DrawPage(*PageDC);
}

void PpWdw::DrawPage(TDC& dc) {
  DrawSheet(dc);
  // Asks for a repaint, so that the newly drawn page reaches the screen.
  Invalidate();
}

void PpWdw::ShowPage(TDC& dc) {
  if (PageDC && PageBitmap && PageBitmap->IsValid())
    dc.BitBlt(0, 0, PageBitmap->Width(), PageBitmap->Height(), *PageBitmap);
}

void PpWdw::ReportNoMemory() { MessageBox(this, "No Memory", ApplicationBoxCaption(), MB_OK); }

void ScrollPageUp(TScroller& scroller, int& pos) {
  // Steps of 10, held at 0: 25 becomes 15, and 7 becomes 0.
  pos = pos - 10 < 0 ? 0 : pos - 10;
  scroller.ScrollTo(scroller.XPos, pos);
}

void ScrollPageDown(TScroller& scroller, int& pos) {
  // Held at the scroller's range: with a range of 100, 95 becomes 100.
  pos = pos + 10 > scroller.YRange ? int(scroller.YRange) : pos + 10;
  scroller.ScrollTo(scroller.XPos, pos);
}

void ToggleRpscrollPlace(TScroller& scroller, int& pos, int& atRpscroll) {
  if (atRpscroll) {
    scroller.ScrollTo(scroller.XPos, 0);
    atRpscroll = 0;
  } else {
    scroller.ScrollTo(scroller.XPos, Settings.rpscroll[0]);
    atRpscroll = 1;
  }
  // Read back from the scroller, so the next page step starts from where it really stands. Paging
  // does not change the flag, so the next right click still goes to the place whose turn it is.
  pos = int(scroller.YPos);
}

void PpWdw::CmScrollUp() { ScrollPageUp(*Scroller, ScrollPos); }
void PpWdw::CmScrollDown() { ScrollPageDown(*Scroller, ScrollPos); }
void PpWdw::EvRButtonDown(unsigned, const TPoint&) { ToggleRpscrollPlace(*Scroller, ScrollPos, RightClickToggle); }
