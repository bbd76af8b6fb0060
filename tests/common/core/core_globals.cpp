// The families of the core's globals, in the test programs of the core and
// the subsystems above it.
#include "core/chart_hed.h"
#include "core/claim_mode.h"
#include "core/insurance_number.h"
#include "core/main_command_registry.h"
#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "core/program_state.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "tests/common/global_checks.h"

#include <string>

namespace {

// The lambda captures nothing, as it must to become a plain function pointer. Each value adds its
// fixed sizeof bytes, so joined values keep their places.
const GlobalFamily kSettings{"Settings", "ScopedSettings",
                             [] { return Bytes(Settings) + Bytes(ChartHedLastLine); }};

const GlobalFamily kTables{"the reference tables", "ScopedReferenceTables", [] {
  std::string print;
  for (const ItemTable& t : ItemTables) print += Bytes(t.records) + Bytes(t.codes) + Bytes(t.count);
  for (const DiseaseList& d : DiseaseNameList) print += Bytes(d.records) + Bytes(d.count);
  // WelfareLawNumbers is an int*, so its address is compared: another array shows up, numbers
  // edited in place do not.
  return print + Bytes(RecordWidth) + Bytes(LabourAccidentCategoryLetter) + Bytes(WelfareLawNumbers) +
         Bytes(WelfareBurdenRows.count) + Bytes(Units.count);
}};

const GlobalFamily kProgramState{"the program state", "ScopedProgramState", [] {
  // MainClient counts by its address, not by what the client holds.
  return Bytes(ElectronicClaimsEnabled) + Bytes(ElectronicClaimMode) + Bytes(PrintDialogWanted) +
         Bytes(ProgramFontFace) + Bytes(FrameGeometry) + Bytes(MainClient) + Bytes(CheckDigitsOff) +
         Bytes(PickedLine);
}};

const GlobalFamily kAsker{"the one-line asker", "ScopedOneLineAsker or ScopedOneLineAnswers", [] {
  // The setter hands back the asker it replaces, so reading it means installing null for a moment
  // and putting it straight back.
  OneLineAsker asker = SetOneLineAsker(nullptr);
  SetOneLineAsker(asker);
  return Bytes(asker);
}};

const GlobalFamily kMainCommands{"the main-frame commands", "ScopedMainCommands", [] {
  // An empty table stands in while the keys are read; the move back must come after the loop.
  MainCommandTable table = ReplaceMainCommands({});
  std::string print;
  for (const auto& entry : table) print += Bytes(entry.first);
  ReplaceMainCommands(std::move(table));
  return print;
}};

}  // namespace
