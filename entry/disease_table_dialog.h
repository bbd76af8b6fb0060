// The disease table of the daily record: twelve rows of name, kind, start
// date, outcome and end date with a this-month box, beside the disease-name
// list of diag.ref (or diag.sub), whose lines go into the rows when they
// are clicked.
//
// It works in place on the window's buffer: OK codes the names, reads the
// rows, cuts long names into continuation records, sorts by start date and
// rewrites the whole buffer, then closes with the cancel code (the window
// reads the buffer, not the result). A row it cannot read keeps it open
// with the buffer as it was.
//
// An emptied row is that row gone: the rows below it are read on. A list
// of more records than the table shows keeps the ones it does not show.
#pragma once

#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/mo_dialog.h"
#include "entry/disease_entries.h"
#include "resources/disease_table_ids.h"

#include <string>
#include <vector>

class TCheckBox;
class TComboBox;
class TEdit;
class TListBox;
class TStatic;

class DiagDialog2 : public SyohDialog {
  DECLARE_RESPONSE_TABLE(DiagDialog2);

public:
  // The caption argument is not used: the dialog names the patient itself.
  DiagDialog2(TWindow* parent, int resourceId, const char* caption, DiseaseRecords& diseases,
              const DateYmd& visitDate, const char* patientName);
  ~DiagDialog2() override;

  void SetupWindow() override;

  void CmOk();
  void EvListSelChange();
  // The delete button of a row: the row goes, the filled rows below it move up.
  void CmDeleteRow(int buttonId);
  void DeleteRow(int row);
  void JumpToHeader(int buttonId);
  // "@" and the suspected modifier ("の疑い") after the name of the last
  // filled row.
  void CmSuspected();
  // The other list: diag.sub in place of diag.ref, and back.
  void CmSwitchList();
  // The user's editor on diag.ref of the own work folder.
  void CmEditList();
  LRESULT EvMouseWheel(WPARAM wParam, LPARAM lParam);

  TListBox* NameList() const { return list_; }
  // What the wheel has turned that has not yet moved the list; it lives as
  // long as the program, across dialogs.
  static int WheelRest;

private:
  void ShowRecord(int row, const char* record);
  void FillList(int slot);
  DiseaseRowTexts RowTexts(int row) const;
  void SetRowTexts(int row, const DiseaseRowTexts& texts);
  // The first row whose name is empty, or kRows.
  int FirstEmptyRow() const;
  // The name with every part (split at "," and "、") coded; kept as typed
  // when longer than the coding takes.
  std::string CodedRowName(const std::string& name);

  DiseaseRecords& diseases_;
  DateYmd visitDate_;
  std::string patientName_;
  int listSlot_ = 0;
  // The records after the twelfth, which no row shows: written back as
  // they are.
  std::vector<DiseasePiece> unshown_;

  TCheckBox* thisMonth_[disease_table::kRows];
  TComboBox* kind_[disease_table::kRows];
  TEdit* name_[disease_table::kRows];
  TEdit* start_[disease_table::kRows];
  TComboBox* outcome_[disease_table::kRows];
  TEdit* end_[disease_table::kRows];
  TListBox* list_;
  TStatic* label_;
};
