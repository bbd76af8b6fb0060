// The dialogs of the main frame's own commands: the memo dialog and the
// settings dialog.
#include "platform/dialog_template.h"
#include "resources/general_dialog_ids.h"
#include "resources/memo_dialog_ids.h"

namespace {

// Lays out two dialogs as static tables, each passed whole to a registrar object when that object
// is constructed. A dialog gives its id, width, height, font, font size, title and controls; a
// control gives its id, kind, text, x, y, width, height and style. Captions that need no id of
// their own share this one, so it cannot single out a control.
constexpr int kLabel = -1;

// WS_GROUP on the first radio button starts the group that the second one joins by following it
// without that style, so the two must stay adjacent and in this order. The prompt is an empty
// static with its own id, so its text can be set while the dialog runs.
const DialogTemplateRegistrar kMemo{{memo_dialog::kResourceId, 300, 124, "ＭＳ ゴシック", 9, "メモ",
    {
        {kLabel, ControlKind::Static, "書き込み事項（半角８０字まで）", 8, 6, 284, 10, 0},
        {memo_dialog::kTextLine, ControlKind::Edit, "", 8, 18, 284, 12, WS_TABSTOP},
        {memo_dialog::kTimeRadio, ControlKind::RadioButton, "時刻", 8, 36, 44, 12, WS_GROUP | WS_TABSTOP},
        {memo_dialog::kFileRadio, ControlKind::RadioButton, "ファイル", 56, 36, 56, 12, 0},
        {memo_dialog::kPrompt, ControlKind::Static, "", 8, 52, 284, 30, 0},
        {memo_dialog::kTimeOrChart, ControlKind::Edit, "", 8, 86, 140, 12, WS_TABSTOP},
        {memo_dialog::kWrite, ControlKind::Button, "O K", 160, 104, 40, 14, WS_TABSTOP},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 206, 104, 40, 14, WS_TABSTOP},
        {9, ControlKind::Button, "ヘルプ", 252, 104, 40, 14, WS_TABSTOP},
    }}};

// Each caption beside an edit sits 2 units lower than the edit, such as 22 against 20, to line up
// the text. The right edge is 312 throughout, leaving a margin of 8: 70 + 242, 210 + 102 and 272 +
// 40.
const DialogTemplateRegistrar kGeneral{{general_dialog::kResourceId, 320, 172, "ＭＳ ゴシック", 9, "一般設定",
    {
        {kLabel, ControlKind::Static, "フォルダのパス名を最後の \\ まで入れて下さい。", 8, 6, 304, 10, 0},
        {kLabel, ControlKind::Static, "システム", 8, 22, 60, 10, 0},
        {general_dialog::kSystemFolder, ControlKind::Edit, "", 70, 20, 242, 12, WS_TABSTOP},
        {kLabel, ControlKind::Static, "ワーク", 8, 38, 60, 10, 0},
        {general_dialog::kWorkFolders, ControlKind::Edit, "", 70, 36, 242, 12, WS_TABSTOP},
        {general_dialog::kSerialLink, ControlKind::CheckBox, "RS232C の通信を使う。", 8, 56, 124, 12, WS_TABSTOP},
        {kLabel, ControlKind::Static, "通信ポート名", 140, 58, 66, 10, 0},
        {general_dialog::kPort, ControlKind::Edit, "", 210, 56, 102, 12, WS_TABSTOP},
        {kLabel, ControlKind::Static, "プリンター／ディスプレイ比", 8, 78, 130, 10, 0},
        {general_dialog::kDisplayRate, ControlKind::Edit, "", 140, 76, 40, 12, WS_TABSTOP},
        {kLabel, ControlKind::Static, "レセプト表示初期スクロール値", 8, 96, 130, 10, 0},
        {general_dialog::kReceiptScroll, ControlKind::Edit, "", 140, 94, 40, 12, WS_TABSTOP},
        {kLabel, ControlKind::Static, "X", 184, 96, 8, 10, 0},
        {general_dialog::kReceiptScrollX, ControlKind::Edit, "", 194, 94, 40, 12, WS_TABSTOP},
        {kLabel, ControlKind::Static, "プリント原点　　Ｘ", 8, 114, 130, 10, 0},
        {general_dialog::kPrintOriginX, ControlKind::Edit, "", 140, 112, 40, 12, WS_TABSTOP},
        {kLabel, ControlKind::Static, "Ｙ", 184, 114, 8, 10, 0},
        {general_dialog::kPrintOriginY, ControlKind::Edit, "", 194, 112, 40, 12, WS_TABSTOP},
        {general_dialog::kEditor, ControlKind::Button, "編集", 8, 150, 40, 14, WS_TABSTOP},
        {1, ControlKind::Button, "OK", 180, 150, 40, 14, WS_TABSTOP},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 226, 150, 40, 14, WS_TABSTOP},
        {9, ControlKind::Button, "ヘルプ", 272, 150, 40, 14, WS_TABSTOP},
    }}};

}  // namespace
