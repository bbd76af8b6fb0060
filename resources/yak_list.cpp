#include "platform/dialog_template.h"
#include "resources/yak_list_ids.h"

namespace {

using namespace yak_list;

// The names and their quantities stand side by side, so that line r of one
// is line r of the other.
const DialogTemplateRegistrar kYakList{{kDialogId, 360, 230, "ＭＳ ゴシック", 9, "",
    {
        {kNames, ControlKind::Edit, "", 6, 6, 180, 190, ES_MULTILINE | WS_VSCROLL | WS_TABSTOP},
        {kQuantities, ControlKind::Edit, "", 188, 6, 36, 190, ES_MULTILINE},
        {kDrugList, ControlKind::ListBox, "YAKLIST", 230, 6, 124, 150, WS_VSCROLL | LBS_NOTIFY},
        {kSameAsBefore, ControlKind::Button, "同前 ^s", 230, 162, 60, 14, WS_TABSTOP},
        {kDelete, ControlKind::Button, "削除 ^d", 294, 162, 60, 14, WS_TABSTOP},
        {kChangeQuantity, ControlKind::Button, "量変更^c", 230, 180, 60, 14, WS_TABSTOP},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 294, 180, 60, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 230, 204, 60, 18, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 294, 204, 60, 18, WS_TABSTOP},
    }}};

}  // namespace
