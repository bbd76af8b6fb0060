// The imaging entry dialog: the film blocks and the item rows on the left
// with the films of other doctors below them, the imaging items and the
// comments in the middle, this month's imaging groups and the do-number
// boxes on the right.
#include "resources/imaging_dialog_ids.h"
#include "platform/dialog_template.h"

namespace {

using namespace imaging_dialog;

constexpr unsigned kTab = WS_TABSTOP;
// LBS_NOTIFY makes a list box tell the dialog about selection changes and double clicks; without
// it a pick in the list would go unnoticed.
constexpr unsigned kList = WS_VSCROLL | kTab | LBS_NOTIFY;

// The template is built by a function because the repeated rows are computed in loops. Windows
// takes the tab order from the order of the controls, so the order of the push_back calls is also
// the path of the Tab key: film blocks, item rows, other doctors' films, lists, do-number boxes,
// OK.
DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 512, 352, "ＭＳ ゴシック", 9, "項目を選んで下さい。", {}};
  auto& c = t.controls;
  static const char* const kBlockCaptions[kFilmBlockCount] = {"単純撮影１", "単純撮影２", "単純撮影３"};
  // Both arrays are indexed by FilmField and must keep its order. The heading at x 50 names the
  // first four fields; the fifth, kAddition at x 162, has none.
  static const short kFieldX[kFilmFieldCount] = {50, 80, 106, 132, 162};
  static const short kFieldWidth[kFilmFieldCount] = {28, 24, 24, 28, 82};
  c.push_back({kFieldsLabel, ControlKind::Static, "部位 方向 種類 枚数", 50, 4, 110, 10, 0});
  for (int b = 0; b < kFilmBlockCount; ++b) {
    // The blocks start at y 16, 31 and 46, and the last ends at 58, just above the check box at
    // 62. Labels sit 2 units lower than their fields to line up with the text; y + 2 is an int, so
    // it is cast back to short for the braces, which reject a narrowing conversion.
    short y = short(16 + b * 15);
    c.push_back({kBlockLabels[b], ControlKind::Static, kBlockCaptions[b], 6, short(y + 2), 42, 10, 0});
    for (int f = 0; f < kFilmFieldCount; ++f)
      c.push_back({kFilmBlocks[b][f], ControlKind::ComboBox, "", kFieldX[f], y, kFieldWidth[f], 12, kTab});
  }
  c.push_back({kTogether, ControlKind::CheckBox, "単純と造影を同時併施", 6, 62, 110, 12, kTab});
  c.push_back({kMaterialsNote, ControlKind::Static, "(単純の医療材料は最上段に)", 120, 64, 124, 10, 0});
  for (int row = 0; row < kRowCount; ++row) {
    // Row 11, the last, lies at 78 + 11 * 14 = 232 and ends at 244, 4 units above the delete
    // button. A larger kRowCount would run into that button unless everything below moves down.
    short y = short(78 + row * 14);
    c.push_back({kItemEdits[row], ControlKind::Edit, "", 6, y, 192, 12, kTab});
    c.push_back({kQuantityCombos[row], ControlKind::ComboBox, "", 200, y, 44, 12, kTab});
  }
  // The do-number column has a button with the same caption, so only the id tells them apart: 117
  // for the item rows, 118 for the do-number boxes.
  c.push_back({kDeleteLastRow, ControlKind::Button, "最終入力削除", 6, 248, 64, 14, kTab});

  c.push_back({kOtherLabel, ControlKind::Static, "他医撮影ﾌｨﾙﾑ診断", 6, 268, 120, 10, 0});
  static const char* const kRowCaptions[kOtherRowCount] = {"１", "２", "３"};
  for (int r = 0; r < kOtherRowCount; ++r) {
    short y = short(280 + r * 15);
    c.push_back({kOtherRowLabels[r], ControlKind::Static, kRowCaptions[r], 6, short(y + 2), 10, 10, 0});
    c.push_back({kOtherKinds[r], ControlKind::ComboBox, "", 18, y, 118, 12, kTab});
    c.push_back({kOtherPartLabels[r], ControlKind::Static, "部位", 140, short(y + 2), 18, 10, 0});
    c.push_back({kOtherParts[r], ControlKind::ComboBox, "", 160, y, 28, 12, kTab});
    c.push_back({kOtherCountLabels[r], ControlKind::Static, "回数", 192, short(y + 2), 18, 10, 0});
    c.push_back({kOtherCounts[r], ControlKind::ComboBox, "", 212, y, 32, 12, kTab});
  }

  c.push_back({kItemList, ControlKind::ListBox, "", 250, 4, 126, 232, kList});
  c.push_back({kCommentLabel, ControlKind::Static, "コメント", 250, 242, 60, 10, 0});
  // A list box shows its horizontal bar only after LB_SETHORIZONTALEXTENT has given it a width
  // greater than its own, so the style alone does not make long comments scroll.
  c.push_back({kCommentList, ControlKind::ListBox, "", 250, 254, 126, 92, kList | WS_HSCROLL});

  c.push_back({kDoListLabel, ControlKind::Static, "doリスト", 382, 4, 60, 10, 0});
  c.push_back({kDoList, ControlKind::ListBox, "", 382, 16, 124, 250, kList | WS_HSCROLL});
  // Boxes 29 wide at steps of 31 start at 382, 413, 444 and 475; the last ends at 504, within the
  // list's right edge at 506.
  for (int box = 0; box < kDoBoxCount; ++box)
    c.push_back({kDoBoxes[box], ControlKind::Edit, "", short(382 + box * 31), 272, 29, 12, kTab});
  c.push_back({kDeleteDoNumber, ControlKind::Button, "最終入力削除", 382, 290, 64, 14, kTab});
  c.push_back({IDOK, ControlKind::Button, "OK", 382, 328, 58, 18, kTab});
  c.push_back({IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 448, 328, 58, 18, kTab});
  return t;
}

// Constructing this object during static initialisation is what registers the template; nothing
// here refers to it by name.
const DialogTemplateRegistrar kImagingDialog{MakeTemplate()};

}  // namespace
