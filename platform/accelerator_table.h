// Accelerator tables by resource id: keys that give a frame's commands.
// Plain characters are case-sensitive ('S' and 's' are different keys);
// Ctrl+letter and virtual keys (Esc, page and arrow keys) are their own rows.
#pragma once

#include <initializer_list>
#include <vector>

enum class AccelKind {
  Char,     // a typed character, exactly as typed (case-sensitive)
  Ctrl,     // Ctrl + a letter 'A'..'Z'
  Virtual,  // a virtual key code without modifiers (VK_ESCAPE, VK_PRIOR, ...)
};

struct Accelerator {
  AccelKind kind;
  int key;      // the character, the upper-case letter or the virtual key code
  int command;
};

struct AcceleratorTable {
  int id;
  std::vector<Accelerator> keys;
};

// The table of a resource id, or null.
const AcceleratorTable* FindAcceleratorTable(int id);

// At namespace scope: static const AcceleratorTableRegistrar reg{{4, {{AccelKind::Char, 'd', 226}, ...}}};
class AcceleratorTableRegistrar {
public:
  explicit AcceleratorTableRegistrar(AcceleratorTable table);
};
