// The drug and injection entry dialog: the rows of the new entry on the
// left, the kana jumps and the kind's drug list in the middle, this month's
// groups with the do rows and the comment list on the right.
#include "resources/drug_dialog_ids.h"
#include "resources/kana_jumps.h"
#include "platform/dialog_template.h"

namespace {

using namespace drug_dialog;

constexpr unsigned kTab = WS_TABSTOP;
constexpr unsigned kList = WS_VSCROLL | kTab | LBS_NOTIFY;

// The kana buttons stand in the rows of the syllabary: あ, か, さ, た, な,
// は, ま, や, ら, わ.
constexpr int kSyllabaryRows[] = {5, 5, 5, 5, 5, 5, 5, 3, 5, 1};

void AddKanaButtons(std::vector<ControlTemplate>& c, short x, short y) {
  int jump = 0;
  for (int row = 0; row < int(sizeof kSyllabaryRows / sizeof kSyllabaryRows[0]); ++row)
    for (int col = 0; col < kSyllabaryRows[row]; ++col, ++jump)
      c.push_back({kKanaJumps[jump].id, ControlKind::Button, kKanaJumps[jump].caption, short(x + col * 13),
                   short(y + row * 12), 12, 11, 0});
}

// Rows of two controls side by side: an item and its number, a do box and
// its days.
void AddRows(std::vector<ControlTemplate>& c, int count, short x, short y, const int* left, ControlKind leftKind,
             short leftWidth, const int* right, short rightWidth) {
  for (int row = 0; row < count; ++row) {
    short top = short(y + row * 13);
    c.push_back({left[row], leftKind, "", x, top, leftWidth, 12, kTab});
    c.push_back({right[row], ControlKind::ComboBox, "", short(x + leftWidth + 2), top, rightWidth, 12, kTab});
  }
}

DialogTemplate MakeTemplate() {
  DialogTemplate t{kDialogId, 528, 364, "ＭＳ ゴシック", 9, "", {}};
  auto& c = t.controls;
  c.push_back({kNewEntryLabel, ControlKind::Static, "新処方", 4, 3, 100, 10, 0});
  AddRows(c, kRowCount, 4, 14, kNameCombos, ControlKind::ComboBox, 112, kQuantityCombos, 34);
  c.push_back({kDeleteLastRow, ControlKind::Button, "最終行削除", 4, 226, 56, 13, kTab});
  c.push_back({kFrameLine, ControlKind::Static, "", 4, 246, 148, 2, SS_ETCHEDHORZ});
  c.push_back({IDOK, ControlKind::Button, "OK", 4, 340, 56, 18, kTab});
  c.push_back({IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 64, 340, 56, 18, kTab});

  AddKanaButtons(c, 158, 14);
  c.push_back({kJumpAlpha, ControlKind::Button, "英", 158, 136, 25, 11, 0});
  c.push_back({kJumpKanji, ControlKind::Button, "漢", 184, 136, 25, 11, 0});
  c.push_back({kSwitchTable, ControlKind::Button, "SUB切替", 158, 154, 64, 13, kTab});
  c.push_back({kDrugListLabel, ControlKind::Static, "薬剤リスト", 226, 3, 140, 10, 0});
  c.push_back({kDrugList, ControlKind::ListBox, "", 226, 14, 140, 344, kList});

  c.push_back({kDoListLabel, ControlKind::Static, "do処方リスト", 372, 3, 150, 10, 0});
  c.push_back({kDoList, ControlKind::ListBox, "", 372, 14, 150, 160, kList | WS_HSCROLL});
  c.push_back({kDoRowLabel, ControlKind::Static, "do番号 日数", 372, 178, 100, 10, 0});
  AddRows(c, kDoRowCount, 372, 190, kDoBoxes, ControlKind::Edit, 36, kDaysCombos, 34);
  c.push_back({kDeleteDoRow, ControlKind::Button, "最終行削除", 450, 190, 56, 13, kTab});
  c.push_back({kCommentLabel, ControlKind::Static, "コメント", 372, 284, 100, 10, 0});
  c.push_back({kCommentList, ControlKind::ListBox, "", 372, 294, 150, 64, kList | WS_HSCROLL});
  return t;
}

const DialogTemplateRegistrar kDrugDialog{MakeTemplate()};

}  // namespace
