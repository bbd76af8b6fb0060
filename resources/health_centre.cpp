// The health-centre forms' dialogs.
#include "platform/dialog_template.h"
#include "resources/health_centre_ids.h"

namespace {

using namespace health_centre;

constexpr unsigned kTab = WS_TABSTOP;

// The prompt starts empty, so its text has to be set at run time. The buttons use ids with
// standard meanings: kNextButton is 1, the value of IDOK, and kEndButton is 2, the value of
// IDCANCEL. Windows sends 2 for Escape, so Escape arrives as 終了, not as 中止, which has id 7.
// Changing these numbers would change what the keyboard does.
const DialogTemplateRegistrar kTextDialog{{kTextDialogId, 220, 64, "ＭＳ ゴシック", 9, "健康センター", {
    {kTextPrompt, ControlKind::Static, "", 8, 6, 204, 10, 0},
    {kTextEdit, ControlKind::Edit, "", 8, 20, 204, 12, kTab},
    {kNextButton, ControlKind::Button, "次へ", 8, 42, 44, 14, kTab},
    {kEndButton, ControlKind::Button, "終了", 58, 42, 44, 14, kTab},
    {kAbortButton, ControlKind::Button, "中止", 108, 42, 44, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 168, 42, 44, 14, kTab},
}}};

// The six radio ids are kOutcomeFirstRadio plus 0 to 5, so an outcome's place in this list is its
// id minus 101: 繰越 is 103, place 2. Reordering the captions changes which outcome a number stands
// for. A seventh radio would get 107, which kOutcomeText already uses. WS_GROUP on the first radio
// opens the group.
const DialogTemplateRegistrar kOutcomeDialog{{kOutcomeDialogId, 260, 100, "ＭＳ ゴシック", 9,
                                              "転帰をチェックして下さい。", {
    {kOutcomeText, ControlKind::Static, "", 8, 6, 244, 10, 0},
    {kOutcomeGroup, ControlKind::GroupBox, "転帰", 8, 20, 244, 36, 0},
    {kOutcomeFirstRadio, ControlKind::RadioButton, "治癒", 14, 34, 36, 12, kTab | WS_GROUP},
    {kOutcomeFirstRadio + 1, ControlKind::RadioButton, "死亡", 54, 34, 36, 12, kTab},
    {kOutcomeFirstRadio + 2, ControlKind::RadioButton, "繰越", 94, 34, 36, 12, kTab},
    {kOutcomeFirstRadio + 3, ControlKind::RadioButton, "転医", 134, 34, 36, 12, kTab},
    {kOutcomeFirstRadio + 4, ControlKind::RadioButton, "中止", 174, 34, 36, 12, kTab},
    {kOutcomeFirstRadio + 5, ControlKind::RadioButton, "対象外", 212, 34, 38, 12, kTab},
    {IDOK, ControlKind::Button, "OK", 8, 66, 44, 14, kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 58, 66, 44, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 208, 66, 44, 14, kTab},
}}};

// All the figures named in the label are typed into the one edit, in the label's order. The ids
// need to be unique only inside one dialog: 102 is the edit here but the prompt in the text
// dialog.
const DialogTemplateRegistrar kFiguresDialog{{kFiguresDialogId, 240, 64, "ＭＳ ゴシック", 9, "健康センター", {
    {kFiguresLabel, ControlKind::Static, "日数  合計点 薬剤一部負担を入れて下さい。", 8, 6, 224, 10, 0},
    {kFiguresEdit, ControlKind::Edit, "", 8, 20, 224, 12, kTab},
    {IDOK, ControlKind::Button, "OK", 8, 42, 44, 14, kTab},
    {IDCANCEL, ControlKind::Button, "キャンセル", 58, 42, 44, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 188, 42, 44, 14, kTab},
}}};

}  // namespace
