// The registration window's keys (accelerator table 2) and its tool-bar
// hints. Keys are plain, case-sensitive characters.
#include "platform/accelerator_table.h"
#include "platform/string_table.h"
#include "platform/win_types.h"
#include "resources/registration_dialog_ids.h"

namespace {

using namespace registration_window;

// The hints hang on the same CM_REG_ constants as the keys below, so renumbering a command in the
// header moves both together.
const StringTableRegistrar kHints{{
    {CM_REG_NEW, "まったく新しいファイルを作ります。"},
    {CM_REG_CHANGE, "既にあるファイルを呼び出し、変更します。"},
    {CM_REG_CLOSE, "プログラムを終了します。"},
}};

// Ctrl+E and Escape both send CM_REG_CLOSE, so there is one closing command to handle. A capital
// "N" or "O" matches no row.
const AcceleratorTableRegistrar kKeys{{kAccelerators,
                                       {
                                           {AccelKind::Char, 'n', CM_REG_NEW},
                                           {AccelKind::Char, 'o', CM_REG_CHANGE},
                                           {AccelKind::Ctrl, 'E', CM_REG_CLOSE},
                                           {AccelKind::Virtual, VK_ESCAPE, CM_REG_CLOSE},
                                       }}};

}  // namespace
