/*
 * Keeps accelerator tables in one map by resource id: registrars fill it, FindAcceleratorTable
 * reads it.
 */
#include "platform/accelerator_table.h"

#include <cstdio>
#include <map>

namespace {

// Built on first use, so a registrar in another file can run before this file's statics.
std::map<int, AcceleratorTable>& Registry() {
  static std::map<int, AcceleratorTable> tables;
  return tables;
}

}  // namespace

AcceleratorTableRegistrar::AcceleratorTableRegistrar(AcceleratorTable table) {
  int id = table.id;
  if (!Registry().emplace(id, std::move(table)).second)
    std::fprintf(stderr, "accelerator table %d is defined twice; the second one is ignored\n", id);
}

const AcceleratorTable* FindAcceleratorTable(int id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : &it->second;
}
