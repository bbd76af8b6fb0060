// The registration dialog: the labels and edits of header lines 1 to 25 in
// one column, the buttons on the right.
#include "platform/dialog_template.h"
#include "resources/registration_dialog_ids.h"

namespace {

using namespace registration_dialog;

constexpr int kLabel = -1;
constexpr unsigned kTab = WS_TABSTOP;

// The labels exactly as the clerks know them; the dotted ones lead the eye
// across to their edits.
const char* const kLabels[kLastField] = {
    "電話番号・・・・・・・・・・・・・・・・",
    "氏名",
    "ふりがな半角かたかな・・・・・・",
    "性別",
    "住所・・・・・・・・・・・・・・・・・・・・",
    "予備",
    "被保険者・・・・・・・・・・・・・・・・",
    "事業所・保険者",
    "生年月日・・・・・・・・・・・・・・・・",
    "有効期限",
    "保険者番号・・・・・・・・・・・・・・",
    "記号",
    "番号・・・・・・・・・・・・・・・・・・・・",
    "給付(負担)_上限 7(1)_4など",
    "資格取得",
    "公費負担者番号8桁",
    "公費受給者番号7桁・・・・・・・",
    "公費有効期間",
    "第二公費負担者番号・・・・・・・",
    "第二公費受給者番号",
    "労働保険番号11桁枝番3桁・・",
    "備考",
    "予備・・・・・・・・・・・・・・・・・・・・",
    "第三公費負担者番号・・・・・・・",
    "第三公費受給者番号",
};

DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 404, 354, "ＭＳ Ｐゴシック", 9, "登録", {}};
  auto& c = t.controls;
  for (int line = kFirstField; line <= kLastField; ++line) {
    short y = short(6 + (line - 1) * 13);
    c.push_back({kLabel, ControlKind::Static, kLabels[line - 1], 8, short(y + 1), 118, 10, 0});
    c.push_back({FieldEditId(line), ControlKind::Edit, "", 128, y, 200, 11, kTab});
  }
  c.push_back({kCorrectionOnlyBox, ControlKind::CheckBox, "記入文字訂正のみの時チェック", 8, 334, 200, 12, kTab});
  c.push_back({kCreateButton, ControlKind::Button, "作成", 340, 8, 56, 16, kTab});
  c.push_back({IDCANCEL, ControlKind::Button, "中止", 340, 28, 56, 16, kTab});
  // "参照" stands beside the address it fills.
  c.push_back({kTownListButton, ControlKind::Button, "参照", 334, 57, 40, 13, kTab});
  c.push_back({kEligibilityButton, ControlKind::Button, "オンライン資格", 334, 110, 64, 16, kTab});
  c.push_back({kHelpButtonId, ControlKind::Button, "ヘルプ", 340, 330, 56, 16, kTab});
  return t;
}

const DialogTemplateRegistrar kRegistrationDialog{MakeTemplate()};

}  // namespace
