// The program's generic pick list and its read-only view of a whole chart.
//
// FnDisplayDialog shows fixed-width text records one per line and lets the
// user pick one: the caller gets the negated line index and the picked
// line's text in PickedLine, where the next one-line input finds its
// starting text. FileDispDialog lists the header, diseases, record lines,
// pointers and the record text of one chart, visit by visit; it changes
// nothing.
#pragma once

#include "core/chart_buffers.h"
#include "core/mo_dialog.h"
#include "resources/chart_view_ids.h"
#include "resources/pick_list_ids.h"

#include <string>
#include <vector>

class TListBox;

constexpr int kPickedLineSize = 123;
// The line last picked in a pick list (empty when none is waiting); a
// one-line input that opens with an empty buffer takes its text and empties
// it.
extern char PickedLine[kPickedLineSize];
// The text a dialog that opens empty starts with when a line is waiting: the
// picked line after its second TAB, TABs left out. PickedLine is emptied;
// "" when no line was waiting.
std::string TakePickedLineText();


class FnDisplayDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(FnDisplayDialog);

public:
  // records: width-byte records one after the other, ended by a record whose
  // first byte is NUL. tabStops: dialog units, ended by 0. outIndex gets 0,
  // -1, -2 ... for the line picked (1 when a pick went wrong). The dialog is
  // shifted by 40 pixels per cascadeStep, so a second pick list opened over
  // a first one does not hide it.
  FnDisplayDialog(TWindow* parent, int resourceId, const char* records, const int* tabStops, int* outIndex,
                  int width, int helpContext, int cascadeStep = 0);

  void SetupWindow() override;
  void EvSelChange();
  void CmOk();

  TListBox* List() const { return list_; }

private:
  const char* records_;
  const int* tabStops_;
  int* outIndex_;
  int width_;
  int step_;
  TListBox* list_;
};

class FileDispDialog : public SyohDialog {
public:
  FileDispDialog(TWindow* parent, int resourceId, const char (*header)[kHeaderWidth],
                 const char (*diseases)[kDiseaseWidth], const char (*recordLines)[kRecordLineWidth],
                 const char (*pointers)[kPointerWidth], const char* recordText, int textLength);

  void SetupWindow() override;

  TListBox* List() const { return list_; }

private:
  const char (*header_)[kHeaderWidth];
  const char (*diseases_)[kDiseaseWidth];
  const char (*recordLines_)[kRecordLineWidth];
  const char (*pointers_)[kPointerWidth];
  const char* recordText_;
  int textLength_;
  TListBox* list_;
};

// The longest line the chart view shows; a longer visit goes on over further
// lines, cut on character boundaries.
constexpr int kChartViewLineMax = 255;

// The lines FileDispDialog shows for a record text: the text before the
// first "!", then one line per visit without its "!", every "#" with a blank
// before it, each line at most kChartViewLineMax bytes. The text ends at
// length bytes or at a NUL; an empty text gives no line.
std::vector<std::string> RecordTextViewLines(const char* text, int length);
