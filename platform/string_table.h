// The string table: texts by id (the tool bars' hints are the texts whose id
// is the button's command id). Each resources/*.cpp file registers its own
// rows with a StringTableRegistrar.
#pragma once

#include <initializer_list>

struct StringResource {
  int id;
  const char* text;  // Shift-JIS
};

// The text of id, or null when there is none.
const char* FindStringResource(int id);

// At namespace scope: static const StringTableRegistrar reg{{ {201, "..."}, ... }};
class StringTableRegistrar {
public:
  StringTableRegistrar(std::initializer_list<StringResource> rows);
};
