// The claim file the claim checker looks at: the five kinds are one group.
#include "platform/dialog_template.h"
#include "platform/win_types.h"
#include "resources/jiki_check_dialog_ids.h"

namespace {

using namespace jiki_check_dialog;
constexpr unsigned kTab = WS_TABSTOP;

// A radio group runs in list order from one WS_GROUP to the next, wherever the controls stand on
// screen: 労災 belongs to it although it sits in the right column. WS_GROUP on the check box ends
// the group. The radio ids fill 102 to 106 without a gap, though not in list order.
const DialogTemplateRegistrar kJikiCheckDialog{{kDialogId, 220, 134, "ＭＳ ゴシック", 9, "電算点検", {
    {kKindGroup, ControlKind::GroupBox, "チェックする保険種別を選択", 8, 6, 204, 86, 0},
    {kShahoRadio, ControlKind::RadioButton, "社保", 16, 20, 80, 12, WS_GROUP | kTab},
    {kKokuhoRadio, ControlKind::RadioButton, "国保", 16, 34, 80, 12, kTab},
    {kKoukiRadio, ControlKind::RadioButton, "後期高齢", 16, 48, 80, 12, kTab},
    {kRosaiRadio, ControlKind::RadioButton, "労災", 110, 20, 80, 12, kTab},
    {kKokuhoKoukiRadio, ControlKind::RadioButton, "国保、後期高齢 同一ファイル", 16, 62, 180, 12, kTab},
    {kErrorFileBox, ControlKind::CheckBox, "エラーファイルを表示する", 8, 96, 204, 12, WS_GROUP | kTab},
    {IDOK, ControlKind::Button, "OK", 60, 114, 44, 14, WS_GROUP | kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 116, 114, 44, 14, kTab},
}}};

}  // namespace
