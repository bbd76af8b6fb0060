#include "platform/dialog_template.h"

#include <cstdio>
#include <map>

namespace {

// Built on first use: registrars in other files run during static
// initialisation in an unknown order, so the map cannot be a plain global.
std::map<int, DialogTemplate>& Registry() {
  static std::map<int, DialogTemplate> templates;
  return templates;
}

}  // namespace

DialogTemplateRegistrar::DialogTemplateRegistrar(DialogTemplate templ) {
  auto& reg = Registry();
  if (reg.count(templ.id)) {
    std::fprintf(stderr, "dialog template %d is defined twice; the second one is ignored\n", templ.id);
    return;
  }
  int id = templ.id;
  reg.emplace(id, std::move(templ));
}

const DialogTemplate* FindDialogTemplate(int id) {
  auto& reg = Registry();
  auto it = reg.find(id);
  return it == reg.end() ? nullptr : &it->second;
}

std::vector<const DialogTemplate*> AllDialogTemplates() {
  std::vector<const DialogTemplate*> all;
  for (auto& entry : Registry()) all.push_back(&entry.second);
  return all;
}
