/*
 * Lays out the dialog in which the comments of one treatment item are edited or the whole item is
 * deleted. The deletion button has its own frame at the top; below it come the input rules, six
 * single-line edits and a list of phrases to choose from. The layout is constant data, registered
 * under kResourceId during static initialisation.
 */
#include "platform/dialog_template.h"
#include "resources/item_comment_editor_ids.h"

namespace {

using namespace item_comment_editor;

// Frames and fixed texts share the id -1 because they are not looked up by id. The edits' ids are
// not consecutive (191 to 193, then 109 to 111), so a line must be reached through kEditIds and
// not by adding to the first id. The edits stand 14 units apart, from y 102 to 172.
const DialogTemplateRegistrar kItemCommentEditor{{kResourceId, 223, 316, "ＭＳ ゴシック", 9, "診療項目削除、コメント編集",
    {
        {-1, ControlKind::GroupBox, "", 6, 4, 211, 44, 0},
        {-1, ControlKind::Static, "ダブルクリックした項目全てを削除するなら押して下さい", 12, 12, 199, 18, 0},
        {kDeleteItem, ControlKind::Button, "項目全削除", 80, 30, 64, 14, WS_TABSTOP},
        {-1, ControlKind::GroupBox, "", 6, 52, 211, 236, 0},
        {-1, ControlKind::Static, "コメントはリストから選択または先頭*でキー入力", 12, 58, 199, 10, 0},
        {-1, ControlKind::Static, "項目と日付等の間は必ず半角でスペースを入れる", 12, 68, 199, 10, 0},
        {-1, ControlKind::Static, "日付、酸素飽和度等数字は大角文字で％等は省くこと", 12, 78, 199, 10, 0},
        {-1, ControlKind::Static, "平成20年9月は２００９、5月22日は０５２２と記入", 12, 88, 199, 10, 0},
        {kEditIds[0], ControlKind::Edit, "", 12, 102, 199, 12, WS_TABSTOP},
        {kEditIds[1], ControlKind::Edit, "", 12, 116, 199, 12, WS_TABSTOP},
        {kEditIds[2], ControlKind::Edit, "", 12, 130, 199, 12, WS_TABSTOP},
        {kEditIds[3], ControlKind::Edit, "", 12, 144, 199, 12, WS_TABSTOP},
        {kEditIds[4], ControlKind::Edit, "", 12, 158, 199, 12, WS_TABSTOP},
        {kEditIds[5], ControlKind::Edit, "", 12, 172, 199, 12, WS_TABSTOP},
        {kPhrases, ControlKind::ListBox, "", 12, 188, 199, 96, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {kDeleteLastLine, ControlKind::Button, "最下行削除", 12, 294, 56, 14, WS_TABSTOP},
        {IDOK, ControlKind::Button, "OK", 104, 294, 50, 14, WS_TABSTOP},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 161, 294, 50, 14, WS_TABSTOP},
    }}};

}  // namespace
