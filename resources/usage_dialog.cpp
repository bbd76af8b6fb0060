/*
 * Registers a small dialog that takes one line of text above a static line.
 */
#include "platform/dialog_template.h"
#include "resources/usage_dialog_ids.h"

namespace {

// The edit is the first tab stop, so it has the focus when the dialog opens.
const DialogTemplateRegistrar kUsageDialog{{kUsageDialogId, 240, 50, "ＭＳ ゴシック", 9, "",
    {
        {kUsageEditId, ControlKind::Edit, "", 10, 10, 180, 12, WS_TABSTOP},
        {kUsageLinesId, ControlKind::Static, "", 10, 30, 180, 12, 0},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 200, 4, 36, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 200, 22, 36, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 200, 40, 36, 14, WS_TABSTOP},
    }}};

}  // namespace
