/*
 * Registers a dialog that puts the one-line input's prompt and edit above a choice of five
 * department cases and two separate check boxes.
 */
#include "platform/dialog_template.h"
#include "resources/visit_time_ids.h"

namespace {

// The WS_GROUP on 無し opens the radio group and the one on 入所者 closes it. The radios stand 12 apart
// and the last ends at 125, inside a frame ending at 130; a sixth would end at 137, so the frame
// and everything below it would have to move.
const DialogTemplateRegistrar kVisitTime{{kVisitTimeDialogId, 260, 190, "ＭＳ ゴシック", 9, "",
    {
        {kVisitTimePrompt, ControlKind::Static, "", 8, 6, 190, 24, 0},
        {kVisitTimeEdit, ControlKind::Edit, "", 8, 34, 190, 12, WS_TABSTOP},
        {kHelpButtonId, ControlKind::Button, "ヘルプ", 208, 6, 44, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 208, 24, 44, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 208, 42, 44, 14, WS_TABSTOP},
        {kDepartmentsGroup, ControlKind::GroupBox, "複数科診療", 8, 54, 244, 76, 0},
        {kNoOtherDepartment, ControlKind::RadioButton, "無し", 16, 66, 200, 11, WS_GROUP | WS_TABSTOP},
        {kOtherDepartmentFirstVisitToday, ControlKind::RadioButton, "他科で同一日初診あり", 16, 78, 200, 11, 0},
        {kOtherDepartmentRevisitFirstHere, ControlKind::RadioButton, "他科再診あり当科初診", 16, 90, 200, 11, 0},
        {kFirstVisitHereOnly, ControlKind::RadioButton, "他科通院中も診療無く当科初診のみ", 16, 102, 200, 11, 0},
        {kRevisitBoth, ControlKind::RadioButton, "他科当科とも再診 ", 16, 114, 200, 11, 0},
        {kNursingHomeGroup, ControlKind::GroupBox, "特別養護老人ホーム（診察料 往診料なし）", 8, 134, 244, 24, 0},
        {kNursingHomeCheck, ControlKind::CheckBox, "入所者", 16, 144, 200, 11, WS_GROUP | WS_TABSTOP},
        {kNonPublicFeeGroup, ControlKind::GroupBox, "公費で診察料算定しない", 8, 160, 244, 24, 0},
        {kNonPublicFeeCheck, ControlKind::CheckBox, "算定しない", 16, 170, 200, 11, WS_TABSTOP},
    }}};

}  // namespace
