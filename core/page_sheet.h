// One printed page as the forms build it: the loaded template, the field
// descriptors with the forms' working copy, and the texts placed on it; and
// the drawing of all of it through any DC (preview bitmap, printer, a
// recording DC in the tests). No window here: PpWdw adds the window, its
// messages, the preview bitmap and the printer.
#pragma once

#include "core/era_date.h"
#include "core/page_template.h"
#include "platform/win_types.h"

#include <memory>
#include <string>
#include <vector>

class TDC;

// One text placed on the page.
struct PageItem {
  std::unique_ptr<char[]> text;  // the page's own copy; null in an empty slot
  int pitch = 0, y = 0, x = 0;   // page units or 0.1 mm, as the template
  int size = 0;                  // font size in half points
};

// The page: 2490 x 3450 units of 1/300 inch unless the form says otherwise.
constexpr int kPageWidth = 2490;
constexpr int kPageHeight = 3450;
constexpr int kOcrLineSize = 71;  // 70 characters and the NUL

class PageSheet {
public:
  PageSheet();
  virtual ~PageSheet();
  PageSheet(const PageSheet&) = delete;
  PageSheet& operator=(const PageSheet&) = delete;

  // Takes a template read from its file: its drawing and its fields. The
  // texts placed so far are dropped; the positions preset by "@" lines stay.
  void TakeTemplate(PageTemplate&& drawing, TemplateFieldSet&& fields);
  // Takes a field section read again (it replaces the descriptors, their
  // working copy and the two text tables).
  void TakeFields(TemplateFieldSet&& fields);

  // Places text at the working descriptor FieldTable[CurrentField]. Returns
  // size, or the placing-stopped flag while that is set (nothing placed).
  // At most 500 texts; further ones are not placed.
  int AddItem(const char* text, int size);
  // Empties the page for the next one: no items, placing allowed, today's
  // date, no template (the form loads it again), the scale of the setting.
  void ClearItems();
  // Drops the template and everything read from it and placed on it.
  void FreeTemplate();

  // Draws the page on dc in the state of the flags below: every coordinate
  // divided by DisplayUnit, y negated while Printing.
  void DrawSheet(TDC& dc);
  // A record of a section of the template, converted as for drawing.
  void ScaleRect(const std::vector<TemplateLine>& section, int index, int out[4]) const;

  // The template's code text (the seven characters after R).
  const char* TemplateInstitutionCode() const { return Template.code; }

  // ---- the page, as the forms use it
  bool TemplateLoaded = false;
  PageTemplate Template;
  std::vector<FieldDescriptor> TemplateFields;  // as loaded
  int FieldCount = 0;
  FieldDescriptor FieldTable[kMaxTemplateFields] = {};  // the forms' working copy
  int CurrentField = 0;
  PageItem Items[kMaxPageItems];
  int ItemCount = 0;
  int PlacingStopped = 0;  // while not 0, AddItem places nothing
  std::string StarTexts[kTextTableSlots];
  std::string HashTexts[kTextTableSlots];
  int RFlag = 0;
  TodayInfo PageDate;
  int TemplateDigitSwitches[kTextTableSlots] = {};  // raised by the forms' own data

  int PaperKind = 0;
  int PageWidth = kPageWidth;
  int PageHeight = kPageHeight;
  int DisplayUnit = 1;          // the scale: displayrate on screen, 3 while printing
  int Printing = 0;             // set only while the printer draws
  unsigned char PageReady = 0;  // set by the form when its items are placed
  // While either is set the drawing keeps the font face, the item colour and
  // the last font height the form chose.
  unsigned char ClosingMode = 0;
  int CheckMode = 0;
  COLORREF ItemTextColor = 0;
  int LastFontHeight = 0;
  char OcrLines[2][kOcrLineSize] = {};
  int PrintChartsWithoutRecord = 0;  // no OCR lines
  unsigned char ContinuousFlag = 0;

protected:
  // "No Memory" when a text cannot be copied; the window shows it as its own.
  virtual void ReportNoMemory();

private:
  // A template or item coordinate on the device being drawn.
  int ToDevice(int v) const;
  int ToDeviceY(int v) const;
  void DrawItems(TDC& dc, bool keepStyle);
  void DrawOcrLines(TDC& dc);
  void DrawTemplate(TDC& dc);
};

// The scale of the preview: the displayrate setting, never below 1.
int DisplayRateScale();

// Copies source into destination (capacity bytes with the NUL), cut on a
// character boundary; returns the length copied. The forms copy their texts
// into fixed fields with it.
int CopyText(const char* source, char* destination, size_t capacity);
