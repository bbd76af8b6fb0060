// Page templates (".tmp"): the fixed drawing of a printed form and the
// fields where the program places its texts. The file, line by line:
//
//   any lines, ignored, up to the header line: the first line with a '"'.
//     Options anywhere in it: M (coordinates in 0.1 mm), N (draw only the
//     placed texts and the OCR lines), C(a,b,c) (the colour c*10000 + b*100
//     + a, taken as a colour value as it stands), H<n> and V<n> (print
//     offsets in 0.1 mm), R<7 characters> (the template's code text).
//   thin lines        "x1 y1 x2 y2"                  ended by a line "!..."
//   lines 4 wide      "x1 y1 x2 y2"                  ended by "#..."
//   lines 8 wide      "x1 y1 x2 y2"                  ended by "$..."
//   dotted lines      "x1 y1 x2 y2"                  ended by "%..." or "?..."
//   after "?" only:   hatched "left top right bottom" ended by "%..."
//   fixed texts       "x y pitch size word"          ended by "&..."
//   field descriptors, one a line, to the end (at most 500)
//
// A field descriptor line: its type character, the number right after it,
// then six values, each the word after the next blank: a number when it
// begins with a digit or "-", else the code of its first character. "*" n and
// "#" n lines go on with a text for slot n (0 to 9) of the page's two text
// tables; "@" n (1 to 500) presets where page item 500 - n is drawn.
//
// Lines hold at most 126 characters, descriptor lines 127. The reader here
// works on bytes only; the page window reads the file and tells the user.
#pragma once

#include "platform/win_types.h"

#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxTemplateFields = 500;
constexpr int kMaxPageItems = 500;
constexpr int kTextTableSlots = 10;
constexpr int kTemplateLineMax = 126;
constexpr int kFieldLineMax = 127;

// One field of a template, in the order the forms read its values.
struct FieldDescriptor {
  int FieldCode = 0;    // the type character
  int FieldNumber = 0;  // the number after it
  int FieldUses = 0;    // 0 as read; the forms count uses in their working copy
  int FieldPitch = 0;   // extra space between characters; negative: OCR-B
  int FieldY = 0;
  int FieldX = 0;
  int FieldX2 = 0;      // further positions and an option, the form's own
  int FieldX3 = 0;
  int FieldOption = 0;
};

// The font size (half points) a field's own line gives the texts placed
// through it: its seventh value. 0, or less, where the line gives none and
// the form's own size holds.
inline int FieldOwnSize(const FieldDescriptor& field) { return field.FieldX2; }

struct TemplateLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // or left, top, right, bottom
};

struct FixedText {
  int x = 0, y = 0, pitch = 0, size = 0;  // size in half points
  std::string text;                       // Shift-JIS, one word
};

// Where an "@" line puts a page item.
struct ItemPreset {
  int slot = 0;  // 500 - n
  int pitch = 0, y = 0, x = 0;
};

// The fixed drawing of a template: its header options and sections.
struct PageTemplate {
  bool metric = false;     // M
  bool itemsOnly = false;  // N
  COLORREF colour = 0;     // black unless C(...)
  int offsetH = 0;         // H, in 0.1 mm
  int offsetV = 0;         // V, in 0.1 mm
  char code[8] = {};       // R: the seven characters after it
  std::vector<TemplateLine> thinLines, mediumLines, thickLines, dottedLines, hatchedRects;
  std::vector<FixedText> fixedTexts;
};

// The field section of a template.
struct TemplateFieldSet {
  std::vector<FieldDescriptor> fields;
  std::string starTexts[kTextTableSlots];  // "*" n
  std::string hashTexts[kTextTableSlots];  // "#" n
  std::vector<ItemPreset> presets;         // "@" n, in file order
  bool rFlag = false;                      // "r" 0 with its last value 1
};

enum class TemplateFault {
  None,
  MissingMarker,      // a section marker is missing before the end
  TooManyFields,      // more than 500 descriptor lines
  LineTooLong,        // a line longer than the template lines may be
  NumberOutOfRange,   // "*" or "#" beyond 0-9, "@" beyond 1-500
};

struct TemplateError {
  TemplateFault fault = TemplateFault::None;
  int line = 0;  // 1-based line of the file, 0 for the file as a whole
};

// The whole template: header, sections and fields. False and *error on a
// broken template; out is then incomplete and must not be used.
[[nodiscard]] bool ParsePageTemplate(std::string_view text, PageTemplate& out, TemplateFieldSet& fields,
                                     TemplateError* error);
// Only the field section (the lines after the first line that begins with
// "&"; none when there is no such line).
[[nodiscard]] bool ParseTemplateFields(std::string_view text, TemplateFieldSet& out, TemplateError* error);

// The message for a broken template file: the form's own text, with the
// line named where one line is at fault. Shift-JIS.
std::string TemplateErrorMessage(const char* path, const TemplateError& error);
