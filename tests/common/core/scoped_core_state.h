// Guards of the core's families of globals (core_globals.cpp checks them
// around every test). Each puts its family back as it found it.
#pragma once

#include "core/claim_mode.h"
#include "core/insurance_number.h"
#include "core/pick_list_dialogs.h"
#include "core/program_state.h"
#include "core/reference_tables.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

// The reference tables and what a load derives from them. Tables the test
// loaded are freed; slots it pointed at arrays of its own are put back.
class ScopedReferenceTables {
public:
  ScopedReferenceTables() : saved_(std::make_unique<Saved>()) {
    std::copy(std::begin(ItemTables), std::end(ItemTables), saved_->tables);
    std::copy(std::begin(DiseaseNameList), std::end(DiseaseNameList), saved_->diseases);
    saved_->recordWidth = RecordWidth;
    saved_->labourLetter = LabourAccidentCategoryLetter;
    saved_->welfareLaws = WelfareLawNumbers;
    saved_->burdenRows = WelfareBurdenRows;
    saved_->units = Units;
  }
  ~ScopedReferenceTables() {
    FreeReferenceTables();
    std::copy(std::begin(saved_->tables), std::end(saved_->tables), ItemTables);
    std::copy(std::begin(saved_->diseases), std::end(saved_->diseases), DiseaseNameList);
    RecordWidth = saved_->recordWidth;
    LabourAccidentCategoryLetter = saved_->labourLetter;
    WelfareLawNumbers = saved_->welfareLaws;
    WelfareBurdenRows = saved_->burdenRows;
    Units = saved_->units;
  }
  ScopedReferenceTables(const ScopedReferenceTables&) = delete;
  ScopedReferenceTables& operator=(const ScopedReferenceTables&) = delete;

private:
  struct Saved {
    ItemTable tables[kTableSlotCount];
    DiseaseList diseases[2];
    int recordWidth;
    int labourLetter;
    int* welfareLaws;
    WelfareBurdenTable burdenRows;
    UnitTable units;
  };
  std::unique_ptr<Saved> saved_;
};

// The values the main frame sets at start-up and the dialogs leave behind.
class ScopedProgramState {
public:
  ScopedProgramState()
      : claimsEnabled_(ElectronicClaimsEnabled),
        claimMode_(ElectronicClaimMode),
        printDialog_(PrintDialogWanted),
        geometry_(FrameGeometry),
        mainClient_(MainClient),
        checkDigitsOff_(CheckDigitsOff) {
    std::memcpy(fontFace_, ProgramFontFace, sizeof fontFace_);
    std::memcpy(pickedLine_, PickedLine, sizeof pickedLine_);
  }
  ~ScopedProgramState() {
    ElectronicClaimsEnabled = claimsEnabled_;
    ElectronicClaimMode = claimMode_;
    PrintDialogWanted = printDialog_;
    FrameGeometry = geometry_;
    MainClient = mainClient_;
    CheckDigitsOff = checkDigitsOff_;
    std::memcpy(ProgramFontFace, fontFace_, sizeof fontFace_);
    std::memcpy(PickedLine, pickedLine_, sizeof pickedLine_);
  }
  ScopedProgramState(const ScopedProgramState&) = delete;
  ScopedProgramState& operator=(const ScopedProgramState&) = delete;

private:
  int claimsEnabled_, claimMode_, printDialog_;
  FrameGeometryRecord geometry_;
  MokClient* mainClient_;
  int checkDigitsOff_;
  char fontFace_[sizeof ProgramFontFace];
  char pickedLine_[kPickedLineSize];
};
