// One printed page as the forms build it: the loaded template, the field
// descriptors with the forms' working copy, and the texts placed on it; and
// the drawing of all of it through any DC (preview bitmap, printer, a
// recording DC in the tests). No window here: PpWdw adds the window, its
// messages, the preview bitmap and the printer.
#pragma once

#include "core/era_date.h"
#include "core/page_template.h"
#include "platform/win_types.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class TDC;

// A placed text: the page's own copy, or none in an empty slot. Emptied,
// the slot keeps its buffer for the next text placed in it: every receipt
// of a run places hundreds of texts on the same page, and asking the heap
// for each of them again cost more than placing it.
class PageText {
public:
  explicit operator bool() const { return set_; }
  // The text, or null in an empty slot.
  char* get() const { return set_ ? buffer_.get() : nullptr; }
  // Empties the slot; the buffer stays for the next text.
  void reset() { set_ = false; }
  // Takes a copy of text; false, and the slot empty, where no memory is left.
  [[nodiscard]] bool Assign(std::string_view text) {
    if (text.size() >= capacity_) {
      // A little room over, so that a slot whose texts grow a little from
      // receipt to receipt does not ask again.
      const size_t capacity = (text.size() + 16) & ~size_t{15};
      std::unique_ptr<char[]> bigger(new (std::nothrow) char[capacity]);
      if (!bigger) {
        set_ = false;
        return false;
      }
      // Copied before the old buffer goes: text may be the slot's own.
      if (!text.empty()) std::memcpy(bigger.get(), text.data(), text.size());
      buffer_ = std::move(bigger);
      capacity_ = capacity;
    } else if (!text.empty()) {
      std::memmove(buffer_.get(), text.data(), text.size());
    }
    buffer_[text.size()] = '\0';
    set_ = true;
    return true;
  }
  friend bool operator==(const PageText& t, std::nullptr_t) { return !t.set_; }
  friend bool operator!=(const PageText& t, std::nullptr_t) { return t.set_; }

private:
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  bool set_ = false;
};

// One text placed on the page.
struct PageItem {
  PageText text;                 // the page's own copy; none in an empty slot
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
  // Places text as AddItem does through field (its pitch), at x, y in place
  // of the field's own place, leaving the field as it was. field is one of
  // FieldTable's.
  int AddItemAt(int field, int x, int y, const char* text, int size);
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
  // While either is set the preview keeps the font face, the item colour and
  // the last font height the window chose; a print never does.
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

