// The disease table of the daily record: twelve rows on the left, the
// disease-name list with its jump buttons on the right, the dialog's own
// buttons below the rows.
#include "platform/dialog_template.h"
#include "resources/disease_table_ids.h"

namespace {

using namespace disease_table;

constexpr int kLabel = -1;
constexpr unsigned kTab = WS_TABSTOP;

DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 560, 274, "ＭＳ ゴシック", 9, "", {}};
  auto& c = t.controls;
  // The name column's title is long: it stands on a line of its own above
  // the column titles.
  c.push_back({kLabel, ControlKind::Static, "病名(修飾語は@を、補足は行末で_をつける)", 62, 2, 270, 10, 0});
  c.push_back({kLabel, ControlKind::Static, "当月", 4, 14, 18, 10, 0});
  c.push_back({kLabel, ControlKind::Static, "指導", 24, 14, 36, 10, 0});
  c.push_back({kLabel, ControlKind::Static, "病名", 62, 14, 150, 10, 0});
  c.push_back({kLabel, ControlKind::Static, "開始日", 214, 14, 40, 10, 0});
  c.push_back({kLabel, ControlKind::Static, "転帰", 256, 14, 34, 10, 0});
  c.push_back({kLabel, ControlKind::Static, "転帰日", 292, 14, 40, 10, 0});
  for (int row = 0; row < kRows; ++row) {
    short y = short(26 + row * 15);
    c.push_back({kThisMonthBoxes[row], ControlKind::CheckBox, "", 8, y, 12, 12, kTab});
    c.push_back({kKindCombos[row], ControlKind::ComboBox, "", 22, y, 38, 12, kTab});
    c.push_back({kNameEdits[row], ControlKind::Edit, "", 62, y, 150, 12, kTab});
    c.push_back({kStartEdits[row], ControlKind::Edit, "", 214, y, 40, 12, kTab});
    c.push_back({kOutcomeCombos[row], ControlKind::ComboBox, "", 256, y, 34, 12, kTab});
    c.push_back({kEndEdits[row], ControlKind::Edit, "", 292, y, 40, 12, kTab});
    c.push_back({kDeleteButtons[row], ControlKind::Button, "削除", 334, y, 22, 12, 0});
  }
  c.push_back({IDOK, ControlKind::Button, "OK", 62, 212, 60, 16, kTab});
  c.push_back({IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 128, 212, 60, 16, kTab});
  c.push_back({kSuspected, ControlKind::Button, "疑い", 214, 212, 40, 16, 0});
  c.push_back({kEditList, ControlKind::Button, "リスト編集", 274, 212, 60, 16, 0});
  c.push_back({kListLabel, ControlKind::Static, "diag.ref", 364, 4, 60, 10, 0});
  c.push_back({kSwitchList, ControlKind::Button, "主/副", 430, 2, 40, 12, 0});
  // The list before the button "け" of the same id, so that the id names the
  // list wherever a single control is looked up.
  c.push_back({kNameList, ControlKind::ListBox, "", 364, 16, 192, 180, WS_VSCROLL | kTab | LBS_NOTIFY});
  int i = 0;
  for (const disease_jumps::JumpButton& b : disease_jumps::kJumpButtons) {
    const bool modifiers = b.id == disease_jumps::kModifierJumpId;
    short x = short(364 + (i % 10) * 19), y = short(200 + (i / 10) * 14);
    c.push_back({b.id, ControlKind::Button, modifiers ? "修飾" : b.caption, x, y, short(modifiers ? 38 : 19), 13, 0});
    ++i;
  }
  return t;
}

const DialogTemplateRegistrar kDiseaseTable{MakeTemplate()};

}  // namespace
