/*
 * Keeps the one list of global families: each GlobalFamily adds its own address when constructed,
 * and the platform layer's families are defined here.
 */
#include "tests/common/global_checks.h"

#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal.h"

namespace {

// Built on the first call, because families in other source files register during static
// initialisation, whose order across files is not fixed.
std::vector<const GlobalFamily*>& Families() {
  static std::vector<const GlobalFamily*> families;
  return families;
}

// The families of the platform layer, in every test program.
const GlobalFamily kCurrentFolder{"the current folder", "ScopedCurrentFolder", [] { return files::CurrentFolder(); }};
const GlobalFamily kCurrentDialog{"CurrentDialog", "a dialog run to its end", [] { return Bytes(CurrentDialog); }};
// Compares which runner is installed, by address, not its state.
const GlobalFamily kModalRunner{"the modal runner", "ScopedModals or ModalDriver",
                                [] { return Bytes(&CurrentModalRunner()); }};

}  // namespace

GlobalFamily::GlobalFamily(const char* familyName, const char* guardName, Fingerprint print)
    : name(familyName), guard(guardName), fingerprint(print) {
  Families().push_back(this);
}

const std::vector<const GlobalFamily*>& GlobalFamilies() { return Families(); }
