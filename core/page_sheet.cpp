/*
 * Keeps the contents of one page between drawings: a template supplies field descriptors, and
 * AddItem pairs each text with the descriptor CurrentField points at, storing it in the slot at
 * ItemCount. Only ClearItems sets ItemCount back to 0, so it has to run before a new page is
 * filled.
 */
#include "core/page_sheet.h"

#include "core/settings.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstring>
#include <new>

int DisplayRateScale() { return Settings.displayrate < 1 ? 1 : Settings.displayrate; }

PageSheet::PageSheet() = default;
PageSheet::~PageSheet() = default;

void PageSheet::TakeTemplate(PageTemplate&& drawing, TemplateFieldSet&& fields) {
  // The slots lose their texts but keep the positions the "@" lines gave.
  for (PageItem& item : Items) item.text.reset();
  PlacingStopped = 0;
  Template = std::move(drawing);
  TakeFields(std::move(fields));
  TemplateLoaded = true;
}

void PageSheet::TakeFields(TemplateFieldSet&& fields) {
  TemplateFields = std::move(fields.fields);
  FieldCount = int(TemplateFields.size());
  // The working copy starts as read; the forms copy it again for each page.
  for (int i = 0; i < kMaxTemplateFields; ++i) FieldTable[i] = i < FieldCount ? TemplateFields[size_t(i)] : FieldDescriptor();
  for (int i = 0; i < kTextTableSlots; ++i) {
    StarTexts[i] = std::move(fields.starTexts[i]);
    HashTexts[i] = std::move(fields.hashTexts[i]);
  }
  // p.slot is used unchecked and must be below kMaxPageItems. DrawOcrLines takes its positions
  // from the last two slots; AddItem overwrites a preset if the page fills that far.
  for (const ItemPreset& p : fields.presets) {
    PageItem& item = Items[p.slot];
    item.pitch = p.pitch, item.y = p.y, item.x = p.x;
  }
  RFlag = fields.rFlag ? 1 : 0;
}

void PageSheet::ReportNoMemory() { MessageBox(nullptr, "No Memory", "", MB_OK); }

// Lends x and y to the descriptor for one AddItem call, then restores it. CurrentField stays at
// field afterwards, and field must be in range because it is used before AddItem checks it.
int PageSheet::AddItemAt(int field, int x, int y, const char* text, int size) {
  FieldDescriptor& f = FieldTable[field];
  const FieldDescriptor kept = f;
  f.FieldX = x;
  f.FieldY = y;
  CurrentField = field;
  const int placed = AddItem(text, size);
  f = kept;
  return placed;
}

int PageSheet::AddItem(const char* text, int size) {
  if (PlacingStopped) return PlacingStopped;
  // A form that steps past its working table has nothing to place from.
  if (ItemCount >= kMaxPageItems || CurrentField < 0 || CurrentField >= kMaxTemplateFields) return size;
  PageItem& item = Items[ItemCount];
  // A null text is placed as an empty string and still takes a slot.
  if (!item.text.Assign(text ? std::string_view(text) : std::string_view())) {
    ReportNoMemory();
    return size;
  }
  // Counted only after the copy succeeded, so a failed one leaves the slot for the next call.
  ++ItemCount;
  const FieldDescriptor& field = FieldTable[CurrentField];
  item.pitch = field.FieldPitch, item.y = field.FieldY, item.x = field.FieldX;
  item.size = size;
  return size;
}

void PageSheet::FreeTemplate() {
  if (!TemplateLoaded) return;
  Template = PageTemplate();
  TemplateFields.clear();
  FieldCount = 0;
  for (PageItem& item : Items) item.text.reset();
  for (int i = 0; i < kTextTableSlots; ++i) {
    StarTexts[i].clear();
    HashTexts[i].clear();
  }
  TemplateLoaded = false;
}

void PageSheet::ClearItems() {
  ItemCount = 0;
  PlacingStopped = 0;
  // FreeTemplate returns early when no template is loaded, so the texts are dropped here too.
  for (PageItem& item : Items) item.text.reset();
  GetToday(PageDate);
  FreeTemplate();
  DisplayUnit = DisplayRateScale();
  ContinuousFlag = 0;
}
