// The item editor of the daily record, opened by a double click on a group
// of the entry list: it edits the group's comment lines (typed, or picked
// from the phrases of comment.yak) or removes the whole group from the visit.
#pragma once

#include "core/mo_dialog.h"
#include "record/item_comments.h"

#include <string>
#include <vector>

class DwWindowCl;
class TEdit;
class TListBox;

class RcpEditDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(RcpEditDialog);

public:
  // headLine: the group's head line in the entry list (kind letter and
  // ordinal first); listIndex: where it stands there.
  RcpEditDialog(DwWindowCl* opener, int resourceId, const char* headLine, int listIndex);

  void SetupWindow() override;
  void CmOk();
  void EvCommentSelChange();
  void CmDeleteItem();
  void CmDeleteLastLine();

private:
  std::string EditText(int i) const;
  void UpdateEntryList(int oldCount, const std::vector<std::string>& comments);

  DwWindowCl* window_;
  std::string headLine_;
  int listIndex_;
  GroupComments comments_;
  TEdit* edits_[kCommentEditCount];
  TListBox* phrases_;
};

// Runs the item editor on the group whose head line (firstLine) stands at
// index of the entry list; its modal result (IDCANCEL when nothing changed).
int EditEntryGroup(DwWindowCl& window, const char* firstLine, int index);

// The phrases of comment.yak in the first work folder, each line up to its
// first ","; a file that ends with a line end gives an empty last phrase.
// False when the file cannot be read.
bool ReadCommentPhrases(std::vector<std::string>& phrases);
