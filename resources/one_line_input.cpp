/*
 * Registers a dialog of one prompt over one edit, with three buttons at the right.
 */
#include "platform/dialog_template.h"
#include "resources/one_line_input_ids.h"

namespace {

// The visit-time dialog borrows both ids and numbers its own from 103.
const DialogTemplateRegistrar kOneLineInput{{kInputDialogId, 240, 60, "ＭＳ ゴシック", 9, "",
    {
        {kInputPromptId, ControlKind::Static, "", 10, 5, 180, 30, 0},
        {kInputEditId, ControlKind::Edit, "", 10, 40, 180, 12, WS_TABSTOP},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 200, 4, 36, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 200, 22, 36, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 200, 40, 36, 14, WS_TABSTOP},
    }}};

}  // namespace
