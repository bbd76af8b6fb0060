#include "platform/dialog_template.h"
#include "resources/kan_input_ids.h"

#include <vector>

namespace {

constexpr short kKanaX = 6, kKanaY = 206, kKanaW = 18, kKanaH = 13;

std::vector<ControlTemplate> Controls() {
  // The list is as wide as a whole listed line (55 half-width characters,
  // 4 dialog units each) and its scroll bar, so the birth date at the end of
  // a line shows without scrolling.
  std::vector<ControlTemplate> controls = {
      {kKanPrompt, ControlKind::Static, "", 6, 4, 204, 20, 0},
      {kKanYearCombo, ControlKind::ComboBox, "", 216, 4, 36, 12, WS_VSCROLL | WS_TABSTOP},
      {kKanChangeYear, ControlKind::Button, "年度変更", 258, 4, 54, 14, WS_TABSTOP},
      {kKanBookList, ControlKind::ListBox, "", 6, 26, 240, 176, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY},
      {kKanDeleteLine, ControlKind::Button, "削", 252, 26, 20, 14, WS_TABSTOP},
      {kKanNameEdit, ControlKind::Edit, "", 6, 280, 120, 14, WS_TABSTOP},
      {kKanReferralLetter, ControlKind::Button, "紹介状", 258, 206, 54, 16, WS_TABSTOP},
      {kKanEditDoList, ControlKind::Button, "DO編集", 258, 228, 54, 16, WS_TABSTOP},
      {IDOK, ControlKind::Button, "OK", 258, 256, 54, 16, WS_TABSTOP},
      {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 258, 280, 54, 16, WS_TABSTOP},
  };
  for (const KanaButton& k : kKanaButtons)
    controls.push_back({k.id, ControlKind::Button, k.label, short(kKanaX + k.column * kKanaW),
                        short(kKanaY + k.row * kKanaH), kKanaW, kKanaH, 0});
  return controls;
}

const DialogTemplateRegistrar kKanInput{{kKanInputDialogId, 318, 307, "ＭＳ ゴシック", 9, "", Controls()}};

}  // namespace
