// The claim window's keys (accelerator table 5), its tool-bar hints and its
// three small dialogs. Plain characters are case-sensitive.
#include "platform/accelerator_table.h"
#include "platform/dialog_template.h"
#include "platform/string_table.h"
#include "platform/win_types.h"
#include "resources/claim_window_ids.h"

namespace {

using namespace claim_window;

// The modifier decides between commands on the same letter: plain e prints claims one by one,
// Ctrl+E ends the window, as Escape does. Page Up and the up arrow send the same scroll command,
// so the arrow is no smaller step; the same holds downwards. CM_FONT has no key here.
const AcceleratorTableRegistrar kClaimKeys{{kAccelerators,
                                            {
                                                {AccelKind::Char, 'e', CM_PRINT_EACH},
                                                {AccelKind::Char, 'c', CM_PRINT_ALL},
                                                {AccelKind::Char, 's', CM_CLOSE_CLAIMS},
                                                {AccelKind::Char, 't', CM_LIST_UNCLOSED},
                                                {AccelKind::Char, 'r', CM_CHECK_CONTINUOUS},
                                                {AccelKind::Char, 'm', CM_ELECTRONIC_CLAIM},
                                                {AccelKind::Char, 'f', CM_ELECTRONIC_MEDIA},
                                                {AccelKind::Ctrl, 'E', CM_END},
                                                {AccelKind::Virtual, VK_ESCAPE, CM_END},
                                                {AccelKind::Virtual, VK_PRIOR, CM_SCROLL_UP},
                                                {AccelKind::Virtual, VK_UP, CM_SCROLL_UP},
                                                {AccelKind::Virtual, VK_NEXT, CM_SCROLL_DOWN},
                                                {AccelKind::Virtual, VK_DOWN, CM_SCROLL_DOWN},
                                            }}};

// The hints are filed under the command ids, so a hint follows its command when an id changes, and
// a new command needs a line of its own here. The two scroll commands have none.
const StringTableRegistrar kClaimHints{{
    {CM_PRINT_EACH, "一枚づつプリントします。"},
    {CM_PRINT_ALL, "ワークにあるすべてのファイルを番号順に印刷します。"},
    {CM_CLOSE_CLAIMS, "レセプトの出来上がり見本を表示、ファイルに〆マークをつけます。"},
    {CM_LIST_UNCLOSED, "〆マークのついていないファイルを列挙します。"},
    {CM_CHECK_CONTINUOUS, "連続してレセプトを表示します。"},
    {CM_ELECTRONIC_CLAIM, "フロッピーによる請求の元ファイルを作成します。"},
    {CM_ELECTRONIC_MEDIA, "提出フロッピーを作成します。"},
    {CM_END, "書き込んだ記録をディスクにセーブし、終わります。"},
    {CM_FONT, "レセプト記入部のフォントを変更します。"},
}};

// Joined to the style of each control that the Tab key should reach; the static text below goes
// without it.
constexpr unsigned kTab = WS_TABSTOP;

// The caption carries the request for the month, so no static text stands beside the edit. Ticking
// the box takes in the files without a record as well.
const DialogTemplateRegistrar kMonthDialog{{kMonthDialogId, 200, 62, "ＭＳ ゴシック", 9, "診療年月を入れて下さい。", {
    {kMonthEdit, ControlKind::Edit, "", 10, 10, 90, 12, kTab},
    {kWithoutRecordBox, ControlKind::CheckBox, "記録のないファイルもプリント", 10, 30, 130, 12, kTab},
    {IDOK, ControlKind::Button, "OK", 150, 6, 44, 14, kTab},
    {IDCANCEL, ControlKind::Button, "キャンセル", 150, 24, 44, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 150, 42, 44, 14, kTab},
}}};

// The text is empty in the template and has to be set when the dialog is run; its 72 units leave
// room for several lines. The keys named on the buttons are only part of their captions:
// kClaimKeys has no Ctrl+Z and no p, and its c and Ctrl+E send other commands. The first four
// buttons stand 48 units apart, and the help button ends at 252, level with the text's right edge.
const DialogTemplateRegistrar kContinueDialog{{kContinueDialogId, 260, 120, "ＭＳ ゴシック", 9,
                                               "　　　　　　ボタンを押して下さい", {
    {kContinueText, ControlKind::Static, "", 8, 6, 244, 72, 0},
    {kNoPrintBox, ControlKind::CheckBox, "プリントしない時チェック", 8, 82, 120, 12, kTab},
    {IDOK, ControlKind::Button, "続行 ^e", 8, 100, 44, 14, kTab},
    {IDCANCEL, ControlKind::Button, "中止 ^z", 56, 100, 44, 14, kTab},
    {kPassButton, ControlKind::Button, "パス p", 104, 100, 44, 14, kTab},
    {kContinuousButton, ControlKind::Button, "連続 c", 152, 100, 44, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 208, 100, 44, 14, kTab},
}}};

// The bar's window, title bar and frame included, is 180 x 40 units: its
// two rows of buttons keep to the top of it, below the window manager's
// title bar.
const DialogTemplateRegistrar kBrowseDialog{{kBrowseDialogId, 180, 40, "ＭＳ ゴシック", 9, "", {
    {kNextButton, ControlKind::Button, "次項(X)", 4, 0, 40, 10, kTab},
    {kBackButton, ControlKind::Button, "前項(Z)", 48, 0, 40, 10, kTab},
    {kEditButton, ControlKind::Button, "編集(V)", 92, 0, 40, 10, kTab},
    {kScrollButton, ControlKind::Button, "上下(C)", 136, 0, 40, 10, kTab},
    {IDOK, ControlKind::Button, "OK", 4, 10, 40, 10, kTab},
    {IDCANCEL, ControlKind::Button, "終了", 48, 10, 40, 10, kTab},
    {kHelpButtonId, ControlKind::Button, "ヘルプ", 136, 10, 40, 10, kTab},
}}};

}  // namespace
