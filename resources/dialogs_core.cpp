// The one-line input, the pick list and the chart view.
#include "resources/dialog_template.h"

namespace {

const DialogTemplateRegistrar kOneLineInput{{32613, 240, 60, "ＭＳ ゴシック", 9, "",
    {
        {102, ControlKind::Static, "", 10, 5, 180, 30, 0},
        {101, ControlKind::Edit, "", 10, 40, 180, 12, WS_TABSTOP},
        {9, ControlKind::Button, "ヘルプ", 200, 4, 36, 14, WS_TABSTOP},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 200, 22, 36, 14, WS_TABSTOP},
        {1, ControlKind::Button, "OK", 200, 40, 36, 14, WS_TABSTOP},
    }}};

// Wide enough for a disease name and its code side by side.
const DialogTemplateRegistrar kPickList{{32615, 260, 170, "ＭＳ ゴシック", 9, "",
    {
        {101, ControlKind::ListBox, "", 6, 6, 248, 136, WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {9, ControlKind::Button, "ヘルプ", 6, 150, 40, 14, WS_TABSTOP},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 166, 150, 40, 14, WS_TABSTOP},
        {1, ControlKind::Button, "OK", 214, 150, 40, 14, WS_TABSTOP},
    }}};

// A chart's lines are long; the list scrolls both ways.
const DialogTemplateRegistrar kChartView{{32617, 420, 280, "ＭＳ ゴシック", 9, "カルテ",
    {
        {101, ControlKind::ListBox, "", 6, 6, 408, 246, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP},
        {9, ControlKind::Button, "ヘルプ", 6, 260, 40, 14, WS_TABSTOP},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 326, 260, 40, 14, WS_TABSTOP},
        {1, ControlKind::Button, "OK", 374, 260, 40, 14, WS_TABSTOP},
    }}};

}  // namespace
