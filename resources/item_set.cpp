/*
 * Lays out and registers a dialog with a multi-line edit beside a list of items to pick from.
 */
#include "platform/dialog_template.h"
#include "resources/item_set_ids.h"

namespace {

using namespace item_set;

// The list has no WS_TABSTOP, so Tab goes from the edit straight to the 同前 button.
const DialogTemplateRegistrar kItemSet{{kDialogId, 330, 220, "ＭＳ ゴシック", 9, "",
    {
        {kRows, ControlKind::Edit, "", 6, 6, 180, 208, ES_MULTILINE | WS_VSCROLL | WS_TABSTOP},
        {kItemList, ControlKind::ListBox, "", 192, 6, 132, 150, WS_VSCROLL | LBS_NOTIFY},
        {kSameAsBefore, ControlKind::Button, "同前", 192, 162, 64, 14, WS_TABSTOP},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 260, 162, 64, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 192, 196, 64, 18, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 260, 196, 64, 18, WS_TABSTOP},
    }}};

}  // namespace
