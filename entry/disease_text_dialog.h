// The free-text form of a patient's disease list: one disease a line in a
// multi-line edit, as the records stand ("胃潰瘍   c24 6  1"), a name that
// cannot be coded marked "***". The carry-over window opens it to thin the
// diseases out, the claims side to enter the diseases a fee item needs.
//
// It works in place on the caller's buffer: OK codes the names, reads the
// kinds and dates, cuts long names into continuation records, sorts by
// start date and rewrites the whole buffer, then closes with the cancel
// code (the openers read the buffer, not the result). A line it cannot read
// keeps it open with the buffer as it was.
#pragma once

#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/mo_dialog.h"
#include "resources/disease_text_ids.h"

#include <string>
#include <vector>

class TButton;
class TEdit;

class DiagDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(DiagDialog);

public:
  DiagDialog(TWindow* parent, int resourceId, const char* caption, DiseaseRecords& diseases,
             const DateYmd& defaultDate);
  ~DiagDialog() override;

  void SetupWindow() override;

  void CmOk();
  // The line that holds the caret goes (button 削 除, or Ctrl+D).
  void CmDeleteLine();
  // A name picked from the disease-name list goes in at the caret.
  void CmPickDisease();
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);

  TEdit* Lines() const { return lines_; }
  int LineCount() const { return lineCount_; }

private:
  std::vector<std::string> ReadLines() const;

  std::string caption_;
  DiseaseRecords& diseases_;
  DateYmd defaultDate_;
  int lineCount_ = 0;
  TEdit* lines_;
  TButton* ok_;
};
