// The payer kind of an electronic claim file. The five kinds are one group;
// 処方書込 stands outside it.
#include "platform/dialog_template.h"
#include "platform/win_types.h"
#include "resources/jiki_dialog_ids.h"

namespace {

using namespace jiki_dialog;
constexpr unsigned kTab = WS_TABSTOP;

// WS_GROUP on 処方書込 closes the group of payer kinds, so the arrow keys do not move from them to it.
// Its id, 133, also lies outside their range of 102 to 106, so code that walks that range does not
// reach it. The check box and OK each open a further group for the same reason.
const DialogTemplateRegistrar kJikiDialog{{kDialogId, 220, 150, "ＭＳ ゴシック", 9, "電算レセ", {
    {kKindGroup, ControlKind::GroupBox, "電算レセ作成する保険種別を選択", 8, 6, 204, 86, 0},
    {kShahoRadio, ControlKind::RadioButton, "社保", 16, 20, 80, 12, WS_GROUP | kTab},
    {kKokuhoRadio, ControlKind::RadioButton, "国保", 16, 34, 80, 12, kTab},
    {kKoukiRadio, ControlKind::RadioButton, "後期高齢", 16, 48, 80, 12, kTab},
    {kRosaiRadio, ControlKind::RadioButton, "労災", 110, 20, 80, 12, kTab},
    {kKokuhoKoukiRadio, ControlKind::RadioButton, "国保、後期高齢 同一ファイル", 16, 62, 180, 12, kTab},
    {kPrescriptionRadio, ControlKind::RadioButton, "処方書込", 16, 96, 80, 12, WS_GROUP | kTab},
    {kFullWidthBox, ControlKind::CheckBox, "被保険者証記号、番号を全て全角文字で記入", 8, 112, 204, 12,
     WS_GROUP | kTab},
    {IDOK, ControlKind::Button, "OK", 60, 130, 44, 14, WS_GROUP | kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 116, 130, 44, 14, kTab},
}}};

}  // namespace
