// Disease-name coding on any typed text, Shift-JIS or not, of any length,
// with the demo clinic's disease lists. The outcome must be a listed code, or
// the name left as text after a box or the choice dialog; the result text
// and the modifier and supplement buffers are never overrun. The choice
// dialog is driven as a person would, in a way the input picks: cancelled,
// kept as text, every candidate ticked, lines double-clicked, the corrected
// name typed over, jumps and wheel turns.
#include "core/diacode_dialog.h"
#include "core/disease_coding.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace diacode;

class ChoosingModals : public ModalRunner {
public:
  ChoosingModals() { InstallModalRunner(this); }
  int Box(TWindow*, const char*, const char*, unsigned) override { return IDOK; }
  int Run(TDialog& dialog) override {
    if (dialog.GetResourceId() != kDialogId) __builtin_trap();
    ++dialogs;
    Drive(static_cast<DiacodeDialog&>(dialog));
    return IDCANCEL;
  }

  uint32_t plan = 0;
  std::string typed;
  int dialogs = 0;

private:
  uint32_t Next() {
    plan = plan * 1103515245u + 12345u;
    return plan >> 8;
  }

  void Drive(DiacodeDialog& d) {
    DialogDriver dd(d);
    int lines = d.NameList()->GetCount();
    switch (Next() % 7) {
      case 0:
        dd.Press(kKeepText);
        return;
      case 1:
        dd.Press(kKeepTextAlways);
        return;
      case 2:
        for (int row = 0; row < kCandidateRows; ++row) {
          dd.SetCheck(kNameBoxes[row], true);
          dd.SetCheck(kModifierBoxes[row], true);
        }
        dd.Press(kUseSelected);
        break;
      case 3: {
        uint32_t ticks = Next();
        for (int row = 0; row < kCandidateRows; ++row) {
          dd.SetCheck(kNameBoxes[row], (ticks >> row) & 1);
          dd.SetCheck(kModifierBoxes[row], (ticks >> (row + 8)) & 1);
        }
        dd.Press(kUseSelected);
        break;
      }
      case 4:
        for (int k = int(Next() % 6); k >= 0 && lines > 0; --k) dd.DoubleClick(kNameList, int(Next() % unsigned(lines)));
        dd.Press(kUseEdited);
        break;
      case 5:
        dd.SetText(kEditedName, typed);
        dd.Press(kUseEdited);
        break;
      case 6:
        for (const JumpButton& b : kJumpButtons)
          if (Next() % 4 == 0) dd.Press(b.id);
        dd.Wheel(kNameList, int(Next() % 1000) - 500);
        if (lines > 0) dd.DoubleClick(kNameList, std::max(0, d.NameList()->GetSelIndex()));
        dd.Press(kUseEdited);
        break;
    }
    if (!d.HasEnded()) dd.Press(kKeepText);
  }
};

uint32_t Hash(const uint8_t* data, size_t size) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

struct Codes {
  std::set<long> names;
  std::set<std::string> modifiers;
};

const Codes& ListedCodes() {
  static const Codes codes = [] {
    Codes c;
    const DiseaseListView list(DiseaseNameList[kDiagRef]);
    for (int i = list.NameBegin(); i < list.NameEnd(); ++i)
      if (list.DiseaseCode(i) > 0) c.names.insert(list.DiseaseCode(i));
    char code[kModifierCodeSize];
    for (int i = list.ModifierBegin(); i < list.ModifierEnd(); ++i)
      if (list.ModifierCode(i, code)) c.modifiers.insert(code);
    return c;
  }();
  return codes;
}

void LoadDemoLists() {
  std::string folder = std::string(MOK_DEMO) + "/";
  if (!sjis::CopyBounded(Settings.wpath[0], sizeof Settings.wpath[0], folder)) std::abort();
  if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) std::abort();
  if (ListedCodes().names.empty() || ListedCodes().modifiers.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed: Qt's own globals may be gone by the time static
  // objects are, at the end of the run.
  static TApplication* app = new TApplication("fuzz_coding");
  (void)app;
  static ChoosingModals modals;
  static const bool loaded = (LoadDemoLists(), true);
  (void)loaded;

  // Typed text ends at its first NUL, as a C string does.
  std::string typed(reinterpret_cast<const char*>(data), size);
  typed.resize(strnlen(typed.c_str(), typed.size()));
  modals.plan = Hash(data, size);
  modals.typed = typed;

  constexpr size_t kSupplementSize = 40;
  ModifierCodes modifiers;
  std::memset(modifiers, 0x7F, sizeof modifiers);
  char supplement[kSupplementSize + 1];
  std::memset(supplement, 0x7F, sizeof supplement);
  long code = CodeDiseaseName(nullptr, typed.c_str(), modifiers, supplement, kSupplementSize, "患者");

  if (strnlen(CodingResult, sizeof CodingResult) >= sizeof CodingResult) __builtin_trap();
  if (code != kUncodedDisease && !ListedCodes().names.count(code)) __builtin_trap();
  if (supplement[kSupplementSize] != 0x7F || strnlen(supplement, kSupplementSize) >= kSupplementSize) __builtin_trap();
  bool filled = true;
  for (const char* slot : modifiers) {
    size_t n = strnlen(slot, kModifierCodeSize);
    if (n == kModifierCodeSize) __builtin_trap();
    if (n == 0) filled = false;
    // Slots fill from the first; each holds a listed modifier's code.
    else if (!filled || !ListedCodes().modifiers.count(slot)) __builtin_trap();
  }
  return 0;
}
