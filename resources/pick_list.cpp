#include "platform/dialog_template.h"
#include "resources/pick_list_ids.h"

namespace {

// Wide enough for a disease name and its code side by side.
const DialogTemplateRegistrar kPickList{{kPickListDialogId, 260, 170, "ＭＳ ゴシック", 9, "",
    {
        {kPickListId, ControlKind::ListBox, "", 6, 6, 248, 136, WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 6, 150, 40, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 166, 150, 40, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 214, 150, 40, 14, WS_TABSTOP},
    }}};

}  // namespace
