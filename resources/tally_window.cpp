// The tally window's keys (accelerator table 9), its tool-bar hints and the
// dialog of the returned receipts. Plain characters are case-sensitive: "k"
// tallies, "K" makes the summary sheet.
#include "platform/accelerator_table.h"
#include "platform/dialog_template.h"
#include "platform/string_table.h"
#include "platform/win_types.h"
#include "resources/tally_window_ids.h"

namespace {

using namespace tally_window;

// One letter can carry three commands: "k" sends 287, Ctrl+K 290 and "K" 291. For "s" and "k" the
// plain letter tallies and Ctrl makes the claim, but "h" breaks the pattern, with returned
// receipts on the plain key and the welfare claim on Ctrl+H. Ctrl+S, Ctrl+K and "K" send the same
// ids as in the blank forms' table 12, so keep the two tables in step when one of these changes.
const AcceleratorTableRegistrar kTallyKeys{{kAccelerators,
                                            {
                                                {AccelKind::Char, 'h', CM_RETURNED},
                                                {AccelKind::Char, 's', CM_TALLY_SHAHO},
                                                {AccelKind::Char, 'k', CM_TALLY_KOKUHO},
                                                {AccelKind::Char, 'f', CM_WRITE_FILE},
                                                {AccelKind::Ctrl, 'H', CM_WELFARE_CLAIM},
                                                {AccelKind::Ctrl, 'S', CM_SHAHO_CLAIM},
                                                {AccelKind::Ctrl, 'K', CM_KOKUHO_CLAIM},
                                                {AccelKind::Char, 'K', CM_KOKUHO_SUMMARY},
                                                {AccelKind::Virtual, VK_ESCAPE, CM_CLOSE},
                                            }}};

// 終了's hint is the claim window's: the table is one for the program.
const StringTableRegistrar kTallyHints{{
    {CM_TALLY_SHAHO, "社保レセプトを集計して控えのノートを作ります。"},
    {CM_TALLY_KOKUHO, "国保レセプトを集計して控えのノートを作ります。"},
    {CM_WELFARE_CLAIM, "社保で国保連合会に提出するに福祉の請求書を作ります。"},
    {CM_SHAHO_CLAIM, "社保の請求書を作ります。"},
    {CM_KOKUHO_CLAIM, "国保保険者別の請求書を作ります。"},
    {CM_KOKUHO_SUMMARY, "国保総括票を作ります。"},
    {CM_RETURNED, "返戻レセプトから zsyukei.hen ファイルを作ります。"},
    {CM_WRITE_FILE, "集計簿をファイルとしてワークフォルダにつくります。syukeibo.ymm"},
}};

// Left off the labels and off all radios but the first: Tab enters the radio group once, and the
// arrow keys choose within it.
constexpr unsigned kTab = WS_TABSTOP;

// Labels share the id -1, so none can be looked up singly. The radio group runs from 高 ９ to ３ 才
// and is closed by the WS_GROUP on the insurer's name edit; without it the arrow keys would run on
// into the edits. The radio ids are not contiguous: 122, 123 and 125 to 127, with 124 the finish
// button, so a loop over 122 to 127 would take in that button. Escape sends IDCANCEL in a Windows
// dialog, and so acts as ｷｬﾝｾﾙ, not as 終了.
const DialogTemplateRegistrar kReturnDialog{{kReturnDialogId, 300, 206, "ＭＳ ゴシック", 9, "", {
    {-1, ControlKind::Static, "終わったら終了ボタンを押してください。", 8, 4, 284, 10, 0},
    {-1, ControlKind::Static, "ファイル番号", 8, 18, 90, 10, 0},
    {kChartNumberEdit, ControlKind::Edit, "", 104, 16, 80, 12, kTab},
    {-1, ControlKind::Static, "姓名", 8, 32, 90, 10, 0},
    {kNameEdit, ControlKind::Edit, "", 104, 30, 120, 12, kTab},
    {kElderly9Radio, ControlKind::RadioButton, "高 ９", 8, 46, 50, 12, WS_GROUP | kTab},
    {kElderly8Radio, ControlKind::RadioButton, "高 ８", 60, 46, 50, 12, 0},
    {kInsuredRadio, ControlKind::RadioButton, "本人", 112, 46, 50, 12, 0},
    {kFamilyRadio, ControlKind::RadioButton, "家 族", 164, 46, 50, 12, 0},
    {kInfantRadio, ControlKind::RadioButton, "３ 才", 216, 46, 50, 12, 0},
    {-1, ControlKind::Static, "保険者", 8, 62, 90, 10, 0},
    {kInsurerNameEdit, ControlKind::Edit, "", 104, 60, 120, 12, WS_GROUP | kTab},
    {-1, ControlKind::Static, "保険者番号", 8, 76, 90, 10, 0},
    {kInsurerNumberEdit, ControlKind::Edit, "", 104, 74, 80, 12, kTab},
    {-1, ControlKind::Static, "給付割合", 8, 90, 90, 10, 0},
    {kBenefitEdit, ControlKind::Edit, "", 104, 88, 30, 12, kTab},
    {-1, ControlKind::Static, "公費負担者番号", 8, 104, 90, 10, 0},
    {kFirstPayerEdit, ControlKind::Edit, "", 104, 102, 80, 12, kTab},
    {-1, ControlKind::Static, "公費受給者番号", 8, 118, 90, 10, 0},
    {kFirstRecipientEdit, ControlKind::Edit, "", 104, 116, 80, 12, kTab},
    {-1, ControlKind::Static, "第２公費負担者番号", 8, 132, 90, 10, 0},
    {kSecondPayerEdit, ControlKind::Edit, "", 104, 130, 80, 12, kTab},
    {-1, ControlKind::Static, "第２公費受給者番号", 8, 146, 90, 10, 0},
    {kSecondRecipientEdit, ControlKind::Edit, "", 104, 144, 80, 12, kTab},
    {-1, ControlKind::Static, "診療年月(0304)  日数　点数　一部負担", 8, 160, 180, 10, 0},
    {kNumbersEdit, ControlKind::Edit, "", 8, 172, 140, 12, kTab},
    {-1, ControlKind::Static, "半角スペースで区切って下さい", 152, 174, 140, 10, 0},
    {IDOK, ControlKind::Button, "次に", 8, 188, 50, 14, kTab},
    {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ  ~z", 64, 188, 50, 14, kTab},
    {kFinishButton, ControlKind::Button, "終了   ~e", 120, 188, 50, 14, kTab},
    {kHelpButtonId, ControlKind::Button, "ﾍﾙﾌﾟ", 240, 188, 50, 14, kTab},
}}};

}  // namespace
