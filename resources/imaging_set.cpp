// The imaging set editor: the set's rows on the left, the film block and
// the set's name at the top right, the imaging items below them.
#include "platform/dialog_template.h"
#include "resources/imaging_set_ids.h"

namespace {

using namespace imaging_set;

constexpr unsigned kTab = WS_TABSTOP;
// CBS_DROPDOWNLIST allows only a choice from the list, with no typing. The film combos use it; the
// quantity combos take plain kTab instead.
constexpr unsigned kPickOnly = kTab | CBS_DROPDOWNLIST;

DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 360, 262, "ＭＳ ゴシック", 9, "項目を選んで下さい。", {}};
  auto& c = t.controls;
  for (int row = 0; row < kRowCount; ++row) {
    // Twelve rows at steps of 15 run from y 6 to 171, and the last ends at 183, above the delete
    // button at 190. Another row would start at 186 and overlap it.
    short y = short(6 + row * 15);
    c.push_back({kItemEdits[row], ControlKind::Edit, "", 6, y, 122, 12, kTab});
    c.push_back({kQuantityCombos[row], ControlKind::ComboBox, "", 130, y, 40, 12, kTab});
  }
  c.push_back({kDeleteLastRow, ControlKind::Button, "最終入力削除", 6, 190, 70, 14, kTab});

  c.push_back({kSetNameLabel, ControlKind::Static, "約束処方名", 180, 6, 50, 10, 0});
  c.push_back({kSetName, ControlKind::Edit, "", 232, 4, 122, 12, kTab});
  c.push_back({kFilmBlockLabel, ControlKind::Static, "単純撮影", 180, 22, 100, 10, 0});
  c.push_back({kFilmFieldsLabel, ControlKind::Static, "部位 方向 種類 枚数", 180, 34, 174, 10, 0});
  // The four combos follow the order of the heading above them: part, direction, size, count. They
  // stand 44 units apart, and the last is 42 wide instead of 40 so that it ends at 354, the right
  // edge of the name edit and the item list.
  c.push_back({kFilmPart, ControlKind::ComboBox, "", 180, 46, 40, 12, kPickOnly});
  c.push_back({kFilmDirection, ControlKind::ComboBox, "", 224, 46, 40, 12, kPickOnly});
  c.push_back({kFilmSize, ControlKind::ComboBox, "", 268, 46, 40, 12, kPickOnly});
  c.push_back({kFilmCount, ControlKind::ComboBox, "", 312, 46, 42, 12, kPickOnly});
  c.push_back({kItemListLabel, ControlKind::Static, "造影検査", 180, 66, 100, 10, 0});
  // The list ends at y 228, which leaves 10 units before the OK and cancel buttons.
  c.push_back({kItemList, ControlKind::ListBox, "", 180, 78, 174, 150, WS_VSCROLL | kTab | LBS_NOTIFY});

  c.push_back({IDOK, ControlKind::Button, "OK", 238, 238, 56, 18, kTab});
  c.push_back({IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 298, 238, 56, 18, kTab});
  return t;
}

const DialogTemplateRegistrar kImagingSet{MakeTemplate()};

}  // namespace
