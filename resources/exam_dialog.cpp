// The examination entry dialog: the 22 rows of the new entry on the left,
// the examination items with their jump buttons and the comments in the
// middle, this month's groups and the do-number boxes on the right.
#include "resources/exam_dialog_ids.h"
#include "platform/dialog_template.h"
#include "resources/entry_dialog_columns.h"

namespace {

using namespace exam_dialog;

constexpr unsigned kTab = WS_TABSTOP;
constexpr unsigned kList = WS_VSCROLL | kTab | LBS_NOTIFY;

DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 502, 332, "ＭＳ ゴシック", 9, "", {}};
  auto& c = t.controls;
  AddEntryRowColumn(c, kNewEntryLabel, kItemEdits, kQuantityCombos, kRowCount, 13);
  c.push_back({kSeparator, ControlKind::Button, "区切り/", 6, 306, 56, 14, kTab});
  c.push_back({kDeleteLastRow, ControlKind::Button, "最終行削除", 68, 306, 60, 14, kTab});

  c.push_back({kJumpAlnum, ControlKind::Button, "英数", 176, 2, 34, 12, kTab});
  c.push_back({kJumpKana, ControlKind::Button, "カナ", 212, 2, 34, 12, kTab});
  c.push_back({kJumpKanji, ControlKind::Button, "漢字", 248, 2, 34, 12, kTab});
  c.push_back({kJumpSet, ControlKind::Button, "セット", 284, 2, 38, 12, kTab});
  c.push_back({kItemList, ControlKind::ListBox, "", 176, 16, 146, 228, kList});
  c.push_back({kCommentLabel, ControlKind::Static, "コメント", 176, 248, 140, 10, 0});
  c.push_back({kCommentList, ControlKind::ListBox, "", 176, 260, 146, 66, kList | WS_HSCROLL});

  AddEntryDoColumn(c, {kDoListLabel, kDoList, kDoNumberLabel, kDoBoxes, kDoBoxCount, kDeleteDoNumber, kDoCommentNote,
                      "do項目のコメントは診療画面で変更可"});
  return t;
}

const DialogTemplateRegistrar kExamDialog{MakeTemplate()};

}  // namespace
