// PpWdw: the base of every print and preview window. It loads the form's
// page template, keeps the texts its subclass places (PageSheet), draws the
// page into a memory bitmap for the preview and prints it through its
// RpPrinter. A subclass sets TemplatePath (and the paper kind) before its
// set-up, places its items, sets PageReady and renders or prints; its own
// Paint shows the bitmap with ShowPage.
#pragma once

#include "core/page_sheet.h"
#include "core/rp_printer.h"
#include "platform/dc.h"
#include "platform/window.h"

#include <memory>

// The preview's scrolling commands.
enum : unsigned { CM_PAGESCROLLUP = 401, CM_PAGESCROLLDOWN = 402 };

// The preview's scrolling, for any window whose scroller shows a page, its
// place kept in pos: a step of 10 up or down, held within the scroller's
// range so that the way back starts from what is shown; and the right
// button's move between the top of the page and the place of the rpscroll
// setting, atRpscroll saying where the last one went.
void ScrollPageUp(TScroller& scroller, int& pos);
void ScrollPageDown(TScroller& scroller, int& pos);
void ToggleRpscrollPlace(TScroller& scroller, int& pos, int& atRpscroll);

enum TemplateLoadResult : int {
  kTemplateLoaded = 0,
  kTemplateNotLoaded = -1,  // no path, no file, or a broken one (told, and the window closes)
};

class PpWdw : public TWindow, public PageSheet, public PrintedPage {
  DECLARE_RESPONSE_TABLE(PpWdw);

public:
  explicit PpWdw(const char* title, TWindow* parent = nullptr);
  ~PpWdw() override;

  // The preview bitmap, the scale of the setting, and the template.
  void SetupWindow() override;

  // Reads the template of TemplatePath. An empty path or a file that cannot
  // be opened gives kTemplateNotLoaded without a message; a broken file
  // tells the user and asks the window to close.
  [[nodiscard]] TemplateLoadResult LoadTemplate();
  // Reads the field section of a template file again; false (and "%s が
  // 開けません。" or the broken-template message) when it cannot.
  [[nodiscard]] bool LoadFields(const char* templatePath);

  // Draws the page into the preview bitmap: the square of height x height
  // (the page height divided by the scale) white, then the page.
  virtual void RenderPage(int width, int height);
  void DrawPage(TDC& dc) override;

  void CmScrollUp();
  void CmScrollDown();
  // The right button moves the preview between the top of the page and the
  // place of the rpscroll setting; a form that wants no such move overrides it.
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;

  char TemplatePath[160] = {};
  int PrinterDpi = 0;
  std::unique_ptr<RpPrinter> Printer;
  std::unique_ptr<TMemoryDC> PageDC;
  std::unique_ptr<TBitmap> PageBitmap;
  int RightClickToggle = 0;
  int ScrollPos = 0;

private:
  // What the printer reads and sets of the page it prints.
  PageSheet& PrintedSheet() override { return *this; }
  TWindow* PrintDialogOwner() override { return this; }
  RpPrinter* PagePrinter() override { return Printer.get(); }
  void SetPrintedDpi(int dpi) override { PrinterDpi = dpi; }

protected:
  // For the subclasses' Paint: the preview bitmap at the top left.
  void ShowPage(TDC& dc);
  void ReportNoMemory() override;
};
