// The chart printing's input dialog: the one-line input with a box under it.
#include "platform/dialog_template.h"
#include "resources/chart_print_ids.h"

namespace {

using namespace chart_print;

const DialogTemplateRegistrar kChartPrintInput{{kDialogId, 240, 76, "ＭＳ ゴシック", 9, "",
    {
        {kPrompt, ControlKind::Static, "", 10, 5, 180, 30, 0},
        {kNameEdit, ControlKind::Edit, "", 10, 40, 180, 12, WS_TABSTOP},
        {kHeaderOnlyBox, ControlKind::CheckBox, "　　頭書きのみの時、チェックを付けて下さい。", 10, 58, 226, 12, WS_TABSTOP},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 200, 4, 36, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 200, 22, 36, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 200, 40, 36, 14, WS_TABSTOP},
    }}};

}  // namespace
