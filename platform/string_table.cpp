/*
 * Collects the rows that registrars add and finds a text by its id.
 */
#include "platform/string_table.h"

#include <cstdio>
#include <map>

namespace {

// Built on first use, so registrars in different files can run in any order of static
// initialization.
std::map<int, const char*>& Registry() {
  static std::map<int, const char*> strings;
  return strings;
}

}  // namespace

StringTableRegistrar::StringTableRegistrar(std::initializer_list<StringResource> rows) {
  for (const StringResource& row : rows) {
    if (!Registry().emplace(row.id, row.text ? row.text : "").second)
      std::fprintf(stderr, "string resource %d is defined twice; the second one is ignored\n", row.id);
  }
}

const char* FindStringResource(int id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}
