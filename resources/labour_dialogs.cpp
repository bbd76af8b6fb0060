// The labour-accident and automobile receipt's two questions.
#include "platform/dialog_template.h"
#include "platform/win_types.h"
#include "resources/labour_dialog_ids.h"

namespace {

using namespace labour_dialogs;

// Tab stop for the radios, the progress edit and the buttons; the prompt label takes 0 instead.
// Control ids count only within one dialog: 101 is 転医始診 in the start question but 治癒 in the
// outcome question, so read an id with the names of its own dialog.
constexpr unsigned kTab = WS_TABSTOP;

// The caller sets the caption (the chart and the patient).
const DialogTemplateRegistrar kStartDialog{{kStartDialogId, 190, 80, "ＭＳ ゴシック", 9, "", {
    {kFirstVisitButton, ControlKind::RadioButton, "初診", 12, 10, 60, 12, kTab | WS_GROUP},
    {kTransferStartButton, ControlKind::RadioButton, "転医始診", 12, 26, 60, 12, kTab},
    {kContinuingButton, ControlKind::RadioButton, "継続", 12, 42, 60, 12, kTab},
    {kRelapseButton, ControlKind::RadioButton, "再発", 12, 58, 60, 12, kTab},
    {IDOK, ControlKind::Button, "OK", 134, 8, 48, 14, kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 134, 28, 48, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ﾍﾙﾌﾟ", 134, 48, 48, 14, kTab},
}}};

// WS_GROUP stands on the first radio alone, so the five form one choice that the arrow keys move
// through. They are 44 wide at a pitch of 48, from x 12 to 204. The label is 24 high because its
// text holds two lines, split at the newline.
const DialogTemplateRegistrar kOutcomeDialog{{kOutcomeDialogId, 300, 130, "ＭＳ ゴシック", 9, "転帰  経過", {
    {kCuredButton, ControlKind::RadioButton, "治癒", 12, 10, 44, 12, kTab | WS_GROUP},
    {kOngoingButton, ControlKind::RadioButton, "継続", 60, 10, 44, 12, kTab},
    {kTransferredButton, ControlKind::RadioButton, "転医", 108, 10, 44, 12, kTab},
    {kStoppedButton, ControlKind::RadioButton, "中止", 156, 10, 44, 12, kTab},
    {kDiedButton, ControlKind::RadioButton, "死亡", 204, 10, 44, 12, kTab},
    {kProgressLabel, ControlKind::Static, "経過を書いてください。（全角５０字まで）\n自賠責では書かないでください。", 12, 30,
     276, 24, 0},
    {kProgressEdit, ControlKind::Edit, "", 12, 58, 276, 14, kTab},
    {IDOK, ControlKind::Button, "OK", 12, 106, 48, 14, kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 70, 106, 48, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ﾍﾙﾌﾟ", 240, 106, 48, 14, kTab},
}}};

}  // namespace
