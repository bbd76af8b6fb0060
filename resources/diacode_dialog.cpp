// The disease-name choice dialog: the typed name to correct, the candidate
// names and modifiers with their boxes on the left, the whole name list with
// its jump buttons on the right.
#include "resources/diacode_dialog_ids.h"
#include "platform/dialog_template.h"

namespace {

using namespace diacode;

constexpr int kLabel = -1;
constexpr unsigned kTab = WS_TABSTOP;

DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 436, 310, "ＭＳ ゴシック", 9, "", {}};
  auto& c = t.controls;
  c.push_back({kLabel, ControlKind::Static,
               "コードの無い病名です　キーボードで編集、または右の病名リスト上ダブルクリックで入力して下さい", 6, 4,
               250, 18, 0});
  c.push_back({kEditedName, ControlKind::Edit, "", 6, 24, 250, 12, kTab});
  c.push_back({kUseEdited, ControlKind::Button, "左の修正後病名でコード使用", 6, 39, 120, 14, kTab});
  c.push_back({kPrompt, ControlKind::Static,
               "以下の候補でコード化するなら使用する病名、修飾語にチェックを入れて下さい", 6, 58, 250, 18, 0});
  c.push_back({kLabel, ControlKind::Static, "部分的に一致する病名", 6, 78, 120, 10, 0});
  c.push_back({kLabel, ControlKind::Static, "部分的に一致する修飾語", 132, 78, 124, 10, 0});
  for (int row = 0; row < kCandidateRows; ++row) {
    short y = short(90 + row * 14);
    c.push_back({kNameBoxes[row], ControlKind::CheckBox, "", 6, y, 10, 12, kTab});
    c.push_back({kNameEdits[row], ControlKind::Edit, "", 18, y, 108, 12, kTab});
    c.push_back({kModifierBoxes[row], ControlKind::CheckBox, "", 132, y, 10, 12, kTab});
    c.push_back({kModifierEdits[row], ControlKind::Edit, "", 144, y, 112, 12, kTab});
  }
  c.push_back({kUseSelected, ControlKind::Button, "選択した病名、修飾語のコード使用", 6, 210, 250, 16, kTab});
  c.push_back({kKeepText, ControlKind::Button, "とりあえず文字のまま", 6, 232, 120, 16, kTab});
  c.push_back({kKeepTextAlways, ControlKind::Button, "文字のままで今後不問", 132, 232, 124, 16, kTab});
  c.push_back({kNameList, ControlKind::ListBox, "", 264, 4, 166, 196, WS_VSCROLL | kTab | LBS_NOTIFY});
  // Ten buttons a row, in the order of the kana table; the last one is wider.
  int i = 0;
  for (const JumpButton& b : kJumpButtons) {
    short x = short(264 + (i % 10) * 16), y = short(204 + (i / 10) * 15);
    short w = b.id == 140 ? 40 : 16;
    c.push_back({b.id, ControlKind::Button, b.caption, x, y, w, 14, 0});
    ++i;
  }
  return t;
}

const DialogTemplateRegistrar kDiacode{MakeTemplate()};

}  // namespace
