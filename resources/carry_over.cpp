// The keys of the carry-over window (accelerator table 6) and its group
// dialog. Plain characters are case-sensitive.
#include "platform/accelerator_table.h"
#include "platform/dialog_template.h"
#include "platform/win_types.h"
#include "resources/carry_over_ids.h"

namespace {

using namespace carry_over;

// Each entry ties a key to the command it sends. Escape sends CM_SAVE just as Ctrl+E does; only
// Ctrl+Z sends CM_CANCEL, so Escape must not be taken for a way to drop the changes. The constant
// has internal linkage and nothing else here uses it: its constructor does the work during static
// initialisation, so this object file has to be linked into the program.
const AcceleratorTableRegistrar kCarryOverKeys{{kAccelerators,
                                                {
                                                    {AccelKind::Char, 'p', CM_CARRY_ORAL},
                                                    {AccelKind::Char, 's', CM_CARRY_AS_NEEDED},
                                                    {AccelKind::Char, 'c', CM_CARRY_EXTERNAL},
                                                    {AccelKind::Char, 'm', CM_CARRY_INTRAMUSCULAR},
                                                    {AccelKind::Char, 'v', CM_CARRY_INTRAVENOUS},
                                                    {AccelKind::Char, 'q', CM_CARRY_SPECIAL_INJECTION},
                                                    {AccelKind::Char, 't', CM_CARRY_TREATMENT},
                                                    {AccelKind::Char, 'o', CM_NO_SURGERY},
                                                    {AccelKind::Char, 'i', CM_CARRY_EXAMINATION},
                                                    {AccelKind::Char, 'x', CM_CARRY_IMAGING},
                                                    {AccelKind::Ctrl, 'F', CM_SHOW_FILE},
                                                    {AccelKind::Ctrl, 'D', CM_DIAGNOSES},
                                                    {AccelKind::Ctrl, 'E', CM_SAVE},
                                                    {AccelKind::Ctrl, 'Z', CM_CANCEL},
                                                    {AccelKind::Virtual, VK_ESCAPE, CM_SAVE},
                                                }}};

// Controls without this style are passed over by the Tab key.
constexpr unsigned kTab = WS_TABSTOP;

// LBS_NOTIFY makes the list tell its dialog of selections and double clicks; without it a pick
// would go unnoticed. The list ends at 286 and the edit at 394, and the buttons below keep to the
// same two edges, so a change of one width has to move the others.
const DialogTemplateRegistrar kGroupDialog{{kGroupDialogId, 400, 240, "ＭＳ ゴシック", 9, "", {
    {kGroupList, ControlKind::ListBox, "", 6, 6, 280, 206, WS_VSCROLL | WS_HSCROLL | kTab | LBS_NOTIFY},
    {kChosenEdit, ControlKind::Edit, "", 292, 6, 102, 206, ES_MULTILINE | WS_VSCROLL | kTab},
    {IDOK, ControlKind::Button, "OK", 236, 218, 50, 16, kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 292, 218, 50, 16, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 348, 218, 46, 16, kTab},
}}};

}  // namespace
