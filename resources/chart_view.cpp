#include "platform/dialog_template.h"
#include "resources/chart_view_ids.h"

namespace {

// A chart's lines are long; the list scrolls both ways.
const DialogTemplateRegistrar kChartView{{kChartViewDialogId, 420, 280, "ＭＳ ゴシック", 9, "カルテ",
    {
        {kChartViewListId, ControlKind::ListBox, "", 6, 6, 408, 246, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 6, 260, 40, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 326, 260, 40, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 374, 260, 40, 14, WS_TABSTOP},
    }}};

}  // namespace
