// Control ids of the item comment editor, shared by its template and its
// class.
#pragma once

#include "resources/common_ids.h"

namespace item_comment_editor {

constexpr int kResourceId = 32635;
// The six comment edits, top to bottom.
constexpr int kEditIds[6] = {191, 192, 193, 109, 110, 111};
constexpr int kDeleteItem = 195;      // "項目全削除"
constexpr int kDeleteLastLine = 104;  // "最下行削除"
constexpr int kPhrases = 103;         // the phrases of comment.yak

}  // namespace item_comment_editor
