// The procedure entry dialog: the rows of the new entry and the comment list
// on the left, the kind's items and drugs in the middle, this month's groups
// and the do-number boxes on the right.
#include "resources/procedure_dialog_ids.h"
#include "platform/dialog_template.h"
#include "resources/entry_dialog_columns.h"

namespace {

using namespace procedure_dialog;

constexpr unsigned kTab = WS_TABSTOP;
constexpr unsigned kList = WS_VSCROLL | kTab | LBS_NOTIFY;

DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 502, 332, "ＭＳ ゴシック", 9, "", {}};
  auto& c = t.controls;
  AddEntryRowColumn(c, kNewEntryLabel, kItemEdits, kQuantityCombos, kRowCount, 15);
  c.push_back({kDeleteLastRow, ControlKind::Button, "最終行削除", 6, 198, 60, 14, kTab});
  c.push_back({kCommentListLabel, ControlKind::Static, "コメントリスト", 6, 218, 120, 10, 0});
  c.push_back({kCommentList, ControlKind::ListBox, "", 6, 230, 164, 96, kList | WS_HSCROLL});

  c.push_back({kItemListLabel, ControlKind::Static, "診療項目リスト", 176, 4, 140, 10, 0});
  c.push_back({kItemList, ControlKind::ListBox, "", 176, 16, 146, 188, kList});
  c.push_back({kDrugListLabel, ControlKind::Static, "薬剤リスト", 176, 212, 140, 10, 0});
  c.push_back({kDrugList, ControlKind::ListBox, "", 176, 224, 146, 102, kList});

  AddEntryDoColumn(c, {kDoListLabel, kDoList, kDoNumberLabel, kDoBoxes, kDoBoxCount, kDeleteDoNumber, kDoCommentNote,
                      "do項目のコメントは診療画面で修正可"});
  return t;
}

const DialogTemplateRegistrar kProcedureDialog{MakeTemplate()};

}  // namespace
