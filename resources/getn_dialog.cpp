#include "platform/dialog_template.h"
#include "resources/getn_dialog_ids.h"

namespace {

using namespace getn_dialog;

// Wide enough for a record line behind its four blanks.
const DialogTemplateRegistrar kGetnDialog{{kDialogId, 300, 200, "ＭＳ ゴシック", 9, "",
    {
        {kGroupList, ControlKind::ListBox, "", 6, 6, 288, 130, WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {kPrompt, ControlKind::Static, "番号を入れて下さい。\n新処方の時は改行のみ入れて下さい。", 6, 142, 200, 20, 0},
        {kKindLetter, ControlKind::Static, "", 6, 166, 12, 12, 0},
        {kNumber, ControlKind::Edit, "", 20, 164, 40, 14, WS_TABSTOP},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 6, 182, 40, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 206, 182, 40, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 254, 182, 40, 14, WS_TABSTOP},
    }}};

}  // namespace
