// The page-template reader on arbitrary bytes, and the drawing of whatever
// it accepts, on the screen's scale and on the printer's, with a text placed
// in every field.
#include "core/page_sheet.h"
#include "fuzz/quiet_modals.h"
#include "platform/recording_dc.h"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  static PageSheet sheet;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  TemplateFieldSet again;
  // One error object serves both readers; messages are built from it only after a refusal, so
  // their formatting is exercised as well.
  TemplateError error;
  if (!ParseTemplateFields(text, again, &error)) TemplateErrorMessage("fuzz.tmp", error);
  if (again.fields.size() > size_t(kMaxTemplateFields)) __builtin_trap();

  PageTemplate drawing;
  TemplateFieldSet fields;
  if (!ParsePageTemplate(text, drawing, fields, &error)) {
    // A refusal has to name its fault, and the input ends here with the static sheet untouched.
    if (error.fault == TemplateFault::None) __builtin_trap();
    TemplateErrorMessage("fuzz.tmp", error);
    return 0;
  }
  if (fields.fields.size() > size_t(kMaxTemplateFields)) __builtin_trap();
  for (const ItemPreset& p : fields.presets)
    if (p.slot < 0 || p.slot >= kMaxPageItems) __builtin_trap();

  // The sheet outlives each input, so the items of the last one are cleared before the new
  // template moves in.
  sheet.ClearItems();
  sheet.TakeTemplate(std::move(drawing), std::move(fields));
  for (int i = 0; i < sheet.FieldCount; ++i) sheet.FieldTable[i] = sheet.TemplateFields[size_t(i)];
  for (int i = 0; i < sheet.FieldCount; ++i) {
    sheet.CurrentField = i;
    sheet.AddItem("12Y* 山田ab", sheet.FieldTable[i].FieldOption);
  }
  std::strcpy(sheet.OcrLines[0], "0123456789Y*");
  sheet.PageReady = 1;
  // The first pass draws with unit 1 and Printing 0, the second with unit 3 and Printing 1.
  for (int printing = 0; printing < 2; ++printing) {
    sheet.DisplayUnit = printing ? 3 : 1;
    sheet.Printing = printing;
    TRecordingDC dc;
    sheet.DrawSheet(dc);
  }
  // The second pass leaves this at 1; without the reset, the next input would place its items with
  // Printing still set.
  sheet.Printing = 0;
  return 0;
}
