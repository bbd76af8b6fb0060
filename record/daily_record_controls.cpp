// The controls of the daily-record window and where they stand (client
// pixels). Made only for the title "DW".
#include "platform/controls.h"
#include "platform/owner_draw.h"
#include "record/dw_window.h"
#include "record/right_list.h"
#include "resources/daily_record_ids.h"

namespace {

struct ButtonPlace {
  int id;
  const char* caption;  // the letter after "^" or at the end is the key
  short x, y, w, h;
};

// Two rows of 40-pixel buttons at the top, then the three buttons below.
const ButtonPlace kButtons[] = {
    {CM_ENTRY_ORAL, "内服P", 4, 0, 68, 40},
    {CM_ENTRY_AS_NEEDED, "屯服S", 72, 0, 68, 40},
    {CM_ENTRY_EXTERNAL, "外用C", 140, 0, 68, 40},
    {CM_ENTRY_INTRAMUSCULAR, "筋注M", 208, 0, 68, 40},
    {CM_ENTRY_INTRAVENOUS, "静注V", 276, 0, 68, 40},
    {CM_ENTRY_SPECIAL_INJECTION, "特殊注Q", 344, 0, 68, 40},
    {CM_ENTRY_TREATMENT, "処置T", 412, 0, 68, 40},
    {CM_ENTRY_SURGERY, "手術O", 480, 0, 68, 40},
    {CM_ENTRY_EXAMINATION, "検査I", 548, 0, 68, 40},
    {CM_ENTRY_IMAGING, "画像X", 616, 0, 68, 40},
    {CM_PRESCRIPTION_SLIP, "処方箋B", 684, 0, 68, 40},
    {CM_ENTRY_GUIDANCE, "指導A", 752, 0, 68, 40},
    {CM_ENTRY_HOME_CARE, "在宅H", 820, 0, 68, 40},
    {CM_ENTRY_OTHER, "その他E", 888, 0, 68, 40},
    {CM_DW_HELP, "ﾍﾙﾌﾟ", 960, 0, 40, 40},
    {CM_DIAGNOSIS, "病名^D", 4, 42, 68, 40},
    {CM_DRUG_INFO_1, "薬1", 72, 42, 34, 40},
    {CM_DRUG_INFO_2, "薬2", 106, 42, 34, 40},
    {CM_SAME_AS_BEFORE, "同前^R", 148, 42, 68, 40},
    {CM_DELETE_PREV_ITEM, "前項消^B", 216, 42, 68, 40},
    {CM_DELETE_PREV_VISIT, "前回消^K", 284, 42, 68, 40},
    {CM_DELETE_VISIT, "全消去^T", 352, 42, 68, 40},
    {CM_COMPUTE, "計算K", 428, 42, 68, 40},
    {CM_END_NEW, "終了新^E", 504, 42, 68, 40},
    {CM_END_SAME, "終了同^W", 572, 42, 68, 40},
    {CM_CANCEL_VISIT, "中止^Z", 640, 42, 68, 40},
    {CM_SPARE_FIELD, "予備^L", 716, 42, 68, 40},
    {CM_REMARKS, "適要欄G", 784, 42, 68, 40},
    {CM_NON_PUBLIC, "公費外^G", 852, 42, 68, 40},
    {CM_PHONE_REVISIT, "電話再R", 920, 42, 68, 40},
    {CM_SIMPLE_STATEMENT, "簡易明細", 120, 426, 80, 24},
    {CM_DETAILED_STATEMENT, "詳細明細", 210, 426, 80, 24},
    {CM_FORCE_WRITE, "強制書込み終了", 160, 554, 160, 24},
};
static_assert(sizeof kButtons / sizeof kButtons[0] == 33, "the window has 33 push buttons");

struct LabelPlace {
  const char* text;
  short x, y;
};

// The patient header: each box stands at its label's y, 90 pixels to its
// right (88 in the third column).
const LabelPlace kHeaderLabels[kHeaderBoxCount] = {
    {"カルテ番号", 10, 93}, {"氏名", 10, 119},      {"生年月日", 10, 145}, {"年齢性別", 10, 171},
    {"保険者番号", 280, 93}, {"記号 番号", 280, 119}, {"第一公費", 280, 145}, {"第二公費", 280, 171},
    {"診療日時", 550, 93},   {"診療加算", 550, 119},  {"合計点数", 550, 145}, {"負担金額", 550, 171},
};

struct CaptionPlace {
  const char* text;
  short x, w;
};
const CaptionPlace kListCaptions[] = {
    {"病名", 14, 190},     {"指", 190, 24},      {"開始日  転帰", 214, 92},
    {"診療履歴", 316, 100}, {"診療入力項目（Dｸﾘｯｸで削除 ｺﾒﾝﾄ編集）", 402, 325},
    {"自動算定項目", 740, 260}, {"点数", 962, 260},
};

// The points by category: a label above each box, the box 3 pixels left of it.
const char* const kCategoryLabels[kCategoryBoxCount] = {"診察", "管理", "在宅", "投薬", "注射",
                                                        "処置", "手術", "検査", "Ｘ線", "病理,他"};
const short kCategoryX[5] = {20, 94, 168, 242, 316};

// The monthly flags: a label above each edit, the edit 2 pixels right of it.
struct FlagPlace {
  const char* text;
  short x, labelWidth;
};
const FlagPlace kFlagLabels[kFlagEditCount] = {
    {"尿", 743, 56},  {"血液", 806, 56},   {"生化1", 869, 56}, {"生化2", 932, 56},
    {"免疫", 743, 56}, {"微生物", 806, 60}, {"病理", 869, 56},  {"特定疾患", 932, 80},
};

constexpr int kStaticId = -1;

// An edit without a border inside an etched frame drawn 2 pixels outside it.
TEdit* FramedEdit(TWindow* parent, int id, int x, int y, int w, int h) {
  auto* frame = new TStatic(parent, kStaticId, "", x - 2, y - 2, w + 4, h + 4);
  frame->Attr.Style |= SS_ETCHEDFRAME;
  return new TEdit(parent, id, "", x, y, w, h);
}

TStatic* Label(TWindow* parent, const char* text, int x, int y, int w, int h) {
  return new TStatic(parent, kStaticId, text, x, y, w, h);
}

}  // namespace

void DwWindowCl::BuildControls() {
  for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i) {
    const ButtonPlace& b = kButtons[i];
    Buttons[i] = new TButton(this, b.id, b.caption, b.x, b.y, b.w, b.h);
  }

  for (int y : {86, 196}) {
    auto* line = new TStatic(this, kStaticId, "", 1, y, 1000, 1);
    line->Attr.Style |= SS_ETCHEDHORZ;
  }

  for (int i = 0; i < kHeaderBoxCount; ++i) {
    const LabelPlace& l = kHeaderLabels[i];
    Label(this, l.text, l.x, l.y, 80, 20);
    bool thirdColumn = l.x == 550;
    int boxX = l.x + (thirdColumn ? 88 : 90);
    // The third column is wider: the visit's day and time with a two-digit
    // month, day, hour and minute ("2026年12月31日23:59") would not fit in 150.
    HeaderBoxes[i] = FramedEdit(this, IDC_HEADER_BOX_FIRST + i, boxX, l.y, thirdColumn ? 170 : 150, 20);
  }

  for (const CaptionPlace& c : kListCaptions) Label(this, c.text, c.x, 202, c.w, 20);

  DiseaseList = new TRightList(this, IDC_DISEASE_LIST, 8, 220, 303, 220, RightListKind::kDiseases);
  HistoryList = new TListBox(this, IDC_HISTORY_LIST, 313, 220, 80, 220);
  EntryList = new TListBox(this, IDC_ENTRY_LIST, 398, 220, 331, 500);
  EntryList->Attr.Style |= WS_HSCROLL;
  EntryList->SetHorizontalExtent(500);
  AutoList = new TRightList(this, IDC_AUTO_LIST, 736, 220, 268, 330, RightListKind::kAutomaticItems);
  for (TListBox* list : {HistoryList, EntryList}) list->Attr.Style |= LBS_NOTIFY;

  Label(this, "診療履歴日Dｸﾘｯｸで移行", 816, 93, 210, 24);
  ModeBox = FramedEdit(this, IDC_MODE_BOX, 818, 119, 150, 20);
  Label(this, "保険(自己)_上限額区分", 816, 145, 210, 24);
  BurdenBox = FramedEdit(this, IDC_BURDEN_BOX, 818, 169, 150, 20);

  Label(this, "点数(公費)", 14, 428, 160, 20);
  for (int i = 0; i < kCategoryBoxCount; ++i) {
    int x = kCategoryX[i % 5];
    int labelY = i < 5 ? 452 : 500;
    Label(this, kCategoryLabels[i], x, labelY, 56, 20);
    CategoryBoxes[i] = FramedEdit(this, IDC_CATEGORY_BOX_FIRST + i, x - 3, labelY + 22, 64, 20);
  }

  EditedCheck = new TCheckBox(this, IDC_EDITED_CHECK, "編集有", 310, 426, 80, 24);

  Label(this, "ht表示", 14, 560, 360, 20);
  auto* htFrame = new TStatic(this, kStaticId, "", 10, 580, 371, 130);
  htFrame->Attr.Style |= SS_ETCHEDFRAME;
  HtEdit = new TEdit(this, IDC_HT_EDIT, "", 12, 582, 376, 126, 0, true);

  Label(this, "当月の判断料、指導料", 744, 561, 160, 20);
  for (int i = 0; i < kFlagEditCount; ++i) {
    const FlagPlace& f = kFlagLabels[i];
    int labelY = i < 4 ? 589 : 645;
    Label(this, f.text, f.x, labelY, f.labelWidth, 20);
    FlagEdits[i] = FramedEdit(this, IDC_FLAG_EDIT_FIRST + i, f.x + 2, labelY + 22, 47, 20);
  }
}

// Every control but the lines and the etched frames shows the window's font.
void DwWindowCl::SetControlsFont() {
  for (TWindow* child : GetChildren()) {
    auto* control = dynamic_cast<TControl*>(child);
    if (!control) continue;
    if (dynamic_cast<TStatic*>(control) && (control->Attr.Style & (SS_ETCHEDHORZ | SS_ETCHEDFRAME))) continue;
    control->SetWindowFont(WindowFont, true);
  }
}

TButton* DwWindowCl::ButtonWithId(int id) const {
  for (TButton* b : Buttons)
    if (b && b->GetId() == id) return b;
  return nullptr;
}
