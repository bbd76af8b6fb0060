// The main frame's hints (string table rows under each command id) and its
// keys (accelerator table 4). Keys are plain, case-sensitive characters.
#include "platform/accelerator_table.h"
#include "platform/string_table.h"

namespace {

// Each row is found by its command id, not by its place, so the order here is free. The table is
// shared by the whole program: 233 has its hint here, and the blank forms' key table sends the
// same 233 without registering another. A new command needs an id that no other window already
// uses for something else.
const StringTableRegistrar kHints{{
    {226, "日々の診療を記録します。"},
    {227, "患者さんのファイルの登録です。"},
    {228, "レセプトをプリントします。"},
    {231, "点数。薬価の計算をします。"},
    {233, "学校の健康センター用紙を作成します。"},
    {235, "電話番号、名前の一部からファイルナンバーを探します。"},
    {304, "チェックファイルの作成、無記入用紙のプリントなどをします。"},
    {230, "ドライブ、通信、印字、ユーザー項目などの設定です。"},
    {265, "カルテをプリントします。"},
    {266, "薬価、点数表などの作成です。"},
    {275, "検査データの入力です。"},
    {278, "以前の病名、処方、検査を表示します。"},
    {282, "月が変わった時、ワークフォルダのコピーをとり、前月分のデータを消去、検索ファイルに追加します。"},
    {283, "ファイルを相手に送信書き込みします。"},
    {285, "プリントしたレセプトのデ－タを集計して，社保，国保の請求書を作ります。"},
    {293, "時間とファイルにメモをつけます。"},
    {284, "このウインドウを最小にします。"},
}};

// The ids must match those of the hints above, since a key and its hint meet only through the
// number. Of the hinted commands, 304 alone has no key. Case carries meaning: "s" sends 265, which
// prints charts, while "S" sends 285, which makes the claims from the printed receipts.
const AcceleratorTableRegistrar kMainKeys{{4,
                                            {
                                                {AccelKind::Char, 'd', 226},
                                                {AccelKind::Char, 'c', 227},
                                                {AccelKind::Char, 'r', 228},
                                                {AccelKind::Char, 'y', 231},
                                                {AccelKind::Char, 'k', 233},
                                                {AccelKind::Char, 'f', 235},
                                                {AccelKind::Char, 'g', 230},
                                                {AccelKind::Char, 's', 265},
                                                {AccelKind::Char, 't', 266},
                                                {AccelKind::Char, 'i', 275},
                                                {AccelKind::Char, 'h', 278},
                                                {AccelKind::Char, 'n', 282},
                                                {AccelKind::Char, 'x', 283},
                                                {AccelKind::Char, 'S', 285},
                                                {AccelKind::Char, 'm', 293},
                                                {AccelKind::Char, 'l', 284},
                                            }}};

}  // namespace
