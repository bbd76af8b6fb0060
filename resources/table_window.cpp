// The table-maintenance window's keys (accelerator table 8) and its tool-bar
// hints. Its kind letters share the daily record's entry commands; the
// window turns them into its kind buttons. Plain characters are
// case-sensitive.
#include "platform/accelerator_table.h"
#include "platform/string_table.h"
#include "platform/win_types.h"

namespace {

// A letter has its meaning only within its table: "d" is 470 here but 226 in the main frame's
// table 4. The modifier counts too, so "d" shows a table while Ctrl+D sends 221, the disease-name
// entry. The letters from "p" to "x" run through 204 to 213 without a gap, and the later kinds lie
// apart at 234, 272 to 274 and 307. Ctrl+E and Escape share 222, so both leave by the same
// command.
const AcceleratorTableRegistrar kTableWindowKeys{{8,
                                                  {
                                                      {AccelKind::Char, 'n', 467},
                                                      {AccelKind::Char, 'f', 468},
                                                      {AccelKind::Char, 'y', 469},
                                                      {AccelKind::Char, 'd', 470},
                                                      {AccelKind::Char, 'l', 471},
                                                      {AccelKind::Char, 'r', 308},
                                                      {AccelKind::Char, 'p', 204},
                                                      {AccelKind::Char, 's', 205},
                                                      {AccelKind::Char, 'c', 206},
                                                      {AccelKind::Char, 'm', 207},
                                                      {AccelKind::Char, 'v', 208},
                                                      {AccelKind::Char, 'q', 209},
                                                      {AccelKind::Char, 't', 210},
                                                      {AccelKind::Char, 'o', 211},
                                                      {AccelKind::Char, 'i', 212},
                                                      {AccelKind::Char, 'x', 213},
                                                      {AccelKind::Char, 'b', 234},
                                                      {AccelKind::Char, 'a', 272},
                                                      {AccelKind::Char, 'h', 273},
                                                      {AccelKind::Char, 'e', 274},
                                                      {AccelKind::Char, 'j', 307},
                                                      // The caption "病名^d" promises it.
                                                      {AccelKind::Ctrl, 'D', 221},
                                                      {AccelKind::Ctrl, 'E', 222},
                                                      {AccelKind::Virtual, VK_ESCAPE, 222},
                                                  }}};

// Only some of the keyed commands have their hint here. Those of 234 and 274 are registered with
// the blank forms' hints in misc_window.cpp, and since the string table is one for the program, a
// change to their wording belongs there. In the other direction, 309 has a hint but no key in
// table 8.
const StringTableRegistrar kTableWindowHints{{
    {467, "全く新しく表を作ります。原稿ファイルが必要です。"},
    {468, "既にある表に１行づつ追加します。"},
    {469, "約束処方の作成です。"},
    {470, "表を表示します。"},
    {471, "すべての表を再ロードします。"},
    {308, ".yak ファイルのコード番号を逆引き検証します。"},
    {309, "点数薬価改正の時新しいのに書き変えます。"},
    {221, "病名記入です。変更、削除もここでします。"},
}};

}  // namespace
