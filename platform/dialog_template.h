// Dialog templates: each dialog of the program is a table of controls keyed
// by its resource id. The templates live in resources/*.cpp files, each of
// which registers its own with a DialogTemplateRegistrar, so adding a dialog
// never means editing a central list. Positions and sizes are in dialog units;
// the platform layer converts them to pixels in one place.
#pragma once

#include "platform/win_types.h"

#include <vector>

enum class ControlKind {
  Static,       // text; "\n" breaks lines; SS_ETCHEDHORZ / SS_ETCHEDFRAME draw a line or frame
  Edit,         // ES_MULTILINE for a multi-line edit
  ListBox,
  ComboBox,     // CBS_DROPDOWNLIST for a pick-only list, else an editable drop-down
  CheckBox,
  RadioButton,  // WS_GROUP starts a new group of mutually exclusive buttons
  GroupBox,
  Button,
};

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* caption;  // Shift-JIS; may be empty, never null
  short x, y, cx, cy;   // dialog units
  unsigned style;
};

struct DialogTemplate {
  int id;
  short cx, cy;         // dialog units
  const char* font;     // Shift-JIS face name, e.g. "ＭＳ ゴシック"
  int pointSize;
  const char* caption;  // Shift-JIS; the dialog's code may change it
  std::vector<ControlTemplate> controls;
};

// The template of a resource id, or null when no file registered one.
const DialogTemplate* FindDialogTemplate(int id);

// Every registered template, for the test that builds each dialog offscreen.
std::vector<const DialogTemplate*> AllDialogTemplates();

// Put one at namespace scope in a resources/*.cpp file:
//   static const DialogTemplateRegistrar reg{{ 32613, 240, 60, "ＭＳ ゴシック", 9, "", { ... } }};
// A second template with an id already registered is refused with a message
// on standard error (the first one stays).
class DialogTemplateRegistrar {
public:
  explicit DialogTemplateRegistrar(DialogTemplate templ);
};
