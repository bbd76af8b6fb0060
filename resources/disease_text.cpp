// The free-text disease dialog: the lines on top, the buttons below.
#include "platform/dialog_template.h"
#include "resources/disease_text_ids.h"

namespace {

using namespace disease_text;

// Lays out one multi-line edit over a row of five buttons and registers it as a dialog template.
constexpr unsigned kTab = WS_TABSTOP;

// The edit fills the width between margins of 6 (6 + 308 + 6 = 320); wider gaps of 18 and 28 split
// the buttons into three groups.
const DialogTemplateRegistrar kDiseaseText{{kDialogId, 320, 200, "ＭＳ ゴシック", 9, "", {
    {kLines, ControlKind::Edit, "", 6, 6, 308, 164, ES_MULTILINE | WS_VSCROLL | kTab},
    {IDOK, ControlKind::Button, "OK", 6, 176, 50, 16, kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 62, 176, 50, 16, kTab},
    {kDeleteLine, ControlKind::Button, "削 除", 130, 176, 50, 16, kTab},
    {kPickDisease, ControlKind::Button, "参照", 186, 176, 50, 16, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 264, 176, 50, 16, kTab},
}}};

}  // namespace
