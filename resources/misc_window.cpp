// The keys of the page windows (table 11: the miscellany window and the
// chart printing) and of the blank forms (table 12), and the blank forms'
// hints. Plain characters are case-sensitive ("k" and "K" differ).
#include "platform/accelerator_table.h"
#include "platform/string_table.h"
#include "platform/win_types.h"

namespace {

const AcceleratorTableRegistrar kPageWindowKeys{{11,
                                                 {
                                                     {AccelKind::Ctrl, 'E', 222},
                                                     {AccelKind::Virtual, VK_ESCAPE, 222},
                                                     {AccelKind::Virtual, VK_PRIOR, 401},
                                                     {AccelKind::Virtual, VK_UP, 401},
                                                     {AccelKind::Virtual, VK_NEXT, 402},
                                                     {AccelKind::Virtual, VK_DOWN, 402},
                                                 }}};

const AcceleratorTableRegistrar kBlankFormKeys{{12,
                                                {
                                                    {AccelKind::Char, 'r', 306},
                                                    {AccelKind::Char, 'h', 288},
                                                    {AccelKind::Ctrl, 'S', 289},
                                                    {AccelKind::Ctrl, 'K', 290},
                                                    {AccelKind::Char, 'K', 291},
                                                    {AccelKind::Char, 'k', 233},
                                                    {AccelKind::Char, 'b', 234},
                                                    {AccelKind::Ctrl, 'E', 222},
                                                }}};

// The claim forms' hints (288 to 291) are the tally window's, which
// registers them once for both windows.
const StringTableRegistrar kFormHints{{
    {297, "レセプトチェックに使うファイルを作成します。"},
    {305, "無記入用紙のプリントをします。"},
    {234, "今日の処方を処方せん投薬とします。"},
    {274, "その他の欄の記載です。"},
}};

}  // namespace
