// The daily-record window on the offscreen platform: its controls, its keys
// and buttons, and the entry interface reached through a fake entry dialog.
#include "record/dw_window.h"

#include "core/chart_file.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "platform/recording_dc.h"
#include "platform/sjis.h"
#include "record/disease_dialogs.h"
#include "record/force_write.h"
#include "record/record_display.h"
#include "record/record_lines.h"
#include "record/right_list.h"
#include "resources/daily_record_ids.h"
#include "resources/item_comment_editor_ids.h"
#include "record/item_comments.h"
#include "platform/dialog_template.h"
#include "tests/common/modal_test.h"
#include "tests/common/temp_folder.h"
#include "tests/record/item_tables.h"
#include "tests/record/open_visit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class DailyRecordWindow : public ItemTablesTest {
protected:
  void SetUp() override {
    LoadDemo();
    Open(kDailyRecordTitle);
  }
  void Open(const char* title) {
    client = new DwWindowCl(title);
    // These tests work the window itself; the patient's choice that its
    // set-up begins with is left out (the chart opening's tests work it).
    client->SelectionReady = 0;
    frame = std::make_unique<DwWindow>(nullptr, "記録", client);
    ASSERT_TRUE(frame->Create());
    frame->Show();
  }

  // The demo chart k1 in the window, as the chart opening would leave it.
  void OpenDemoChart() {
    std::string bytes;
    ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", bytes));
    ASSERT_EQ(ParseChartFile(bytes, client->Chart), ChartSection::None);
    // The next visit's opener is written over the final 0x04.
    client->StreamLength = static_cast<int>(std::strchr(client->Chart.recordText, 0x1A) - client->Chart.recordText) - 1;
  }

  std::vector<TControl*> Controls() const {
    std::vector<TControl*> out;
    for (TWindow* w : client->GetChildren())
      if (auto* c = dynamic_cast<TControl*>(w)) out.push_back(c);
    return out;
  }
  template <class T>
  int Count() const {
    int n = 0;
    for (TControl* c : Controls()) n += dynamic_cast<T*>(c) != nullptr;
    return n;
  }
  static TRect Place(const TWindow* w) { return {w->Attr.X, w->Attr.Y, w->Attr.X + w->Attr.W, w->Attr.Y + w->Attr.H}; }

  ScopedModals modals;
  std::unique_ptr<DwWindow> frame;
  DwWindowCl* client = nullptr;
};

void ExpectPlace(const TWindow* w, int x, int y, int cx, int cy) {
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Attr.X, x) << w->GetCaption();
  EXPECT_EQ(w->Attr.Y, y) << w->GetCaption();
  EXPECT_EQ(w->Attr.W, cx) << w->GetCaption();
  EXPECT_EQ(w->Attr.H, cy) << w->GetCaption();
}

TEST_F(DailyRecordWindow, HasEveryControlInItsPlace) {
  EXPECT_EQ(client->ControlsBuilt, 1);
  EXPECT_EQ(Count<TButton>(), 33);
  EXPECT_EQ(Count<TEdit>(), 33);
  EXPECT_EQ(Count<TListBox>(), 4);
  EXPECT_EQ(Count<TRightList>(), 2);
  EXPECT_EQ(Count<TCheckBox>(), 1);

  // The first and last button of each row, and the buttons with a width of their own.
  struct Button {
    int id;
    const char* caption;
    int x, y, cx, cy;
  } buttons[] = {
      {CM_ENTRY_ORAL, "内服P", 4, 0, 68, 40},       {CM_ENTRY_OTHER, "その他E", 888, 0, 68, 40},
      {CM_DW_HELP, "ﾍﾙﾌﾟ", 960, 0, 40, 40},        {CM_DIAGNOSIS, "病名^D", 4, 42, 68, 40},
      {CM_DRUG_INFO_2, "薬2", 106, 42, 34, 40},     {CM_PHONE_REVISIT, "電話再R", 920, 42, 68, 40},
      {CM_END_NEW, "終了新^E", 504, 42, 68, 40},     {CM_FORCE_WRITE, "強制書込み終了", 160, 554, 160, 24},
      {CM_DETAILED_STATEMENT, "詳細明細", 210, 426, 80, 24},
  };
  for (const Button& b : buttons) {
    TButton* button = client->ButtonWithId(b.id);
    ASSERT_NE(button, nullptr) << b.id;
    EXPECT_STREQ(button->GetCaption(), b.caption);
    ExpectPlace(button, b.x, b.y, b.cx, b.cy);
  }
  ExpectPlace(client->DiseaseList, 8, 220, 303, 220);
  ExpectPlace(client->HistoryList, 313, 220, 80, 220);
  ExpectPlace(client->EntryList, 398, 220, 331, 500);
  ExpectPlace(client->AutoList, 736, 220, 268, 330);
  EXPECT_EQ(client->DiseaseList->ListKind(), RightListKind::kDiseases);
  EXPECT_EQ(client->AutoList->ListKind(), RightListKind::kAutomaticItems);
  ExpectPlace(client->HeaderBoxes[0], 100, 93, 150, 20);   // beside "カルテ番号"
  ExpectPlace(client->HeaderBoxes[8], 638, 93, 170, 20);   // the third column: 88 to the right, wider
  ExpectPlace(client->ModeBox, 818, 119, 150, 20);
  ExpectPlace(client->CategoryBoxes[9], 313, 522, 64, 20);  // "病理,他": 3 left of its label
  ExpectPlace(client->FlagEdits[7], 934, 667, 47, 20);      // "特定疾患": 2 right of its label
  ExpectPlace(client->HtEdit, 12, 582, 376, 126);
  ExpectPlace(client->EditedCheck, 310, 426, 80, 24);

  // The window's font on the controls, but not on the lines and frames.
  EXPECT_NE(client->EntryList->GetWindowFont(), nullptr);
  EXPECT_EQ(client->EntryList->GetWindowFont()->height, 16);
  for (TControl* c : Controls()) {
    if (dynamic_cast<TStatic*>(c) && (c->Attr.Style & SS_ETCHEDFRAME)) {
      EXPECT_EQ(c->GetWindowFont(), nullptr);
    }
  }

  char mode[32];
  client->ModeBox->GetText(mode, sizeof mode);
  EXPECT_STREQ(mode, "通常入力ﾓｰﾄﾞ");
  EXPECT_FALSE(client->ButtonWithId(CM_END_NEW)->IsWindowEnabled());
  EXPECT_FALSE(client->ButtonWithId(CM_END_SAME)->IsWindowEnabled());
}

// The visit's day and time show whole in the 診療日時 box, the longest
// there is (two-digit month, day, hour and minute) included, measured in the
// box's own font inside the margins a line edit keeps.
TEST_F(DailyRecordWindow, TheLongestVisitDayShowsWholeInItsBox) {
  auto* box = qobject_cast<QLineEdit*>(client->VisitDateBox()->GetWidget());
  ASSERT_NE(box, nullptr);
  const int lineEditMargin = 2;  // each side, inside the text margins
  QMargins margins = box->textMargins();
  int room = box->contentsRect().width() - margins.left() - margins.right() - 2 * lineEditMargin;
  for (const std::string& text : {VisitDayText(2026, 12, 31, 23, 59), VisitDayText(2026, 6, 5, 10, 30)}) {
    client->VisitDateBox()->SetText(text.c_str());
    EXPECT_LE(box->fontMetrics().horizontalAdvance(sjis::ToQString(text)), room) << sjis::ToUtf8(text);
  }
}

// Only the title "DW" builds the controls: a derived window's client has
// none, and its set-up touches none.
TEST_F(DailyRecordWindow, OtherTitlesBuildNoControls) {
  for (const char* title : {"dw", "", "YAKKA"}) {
    Open(title);
    EXPECT_EQ(client->ControlsBuilt, 0) << title;
    EXPECT_TRUE(Controls().empty()) << title;
  }
}

// "計算" enables the end buttons; any later change of the visit (an entry
// button, "同前", "薬1") disables them again; without an open visit there is
// nothing to compute and nothing to store.
TEST_F(DailyRecordWindow, TheEndButtonsFollowTheComputation) {
  DialogDriver window(*frame);
  window.Press(CM_COMPUTE);
  EXPECT_FALSE(window.IsEnabled(CM_END_NEW));

  ScopedCurrentFolder here(dir_.path());
  ASSERT_TRUE(OpenChartInWindow(*client, dir_.folder() + "k\\k1"));
  BeginVisitInWindow(*client, 16, 10, 0, 3, 0);
  auto revisitQuestions = [&] {
    modals.ExpectBox("外来管理加算をとりますか？", IDNO)
        .ExpectBox("外来感染対策向上加算(再診)をとりますか？", IDNO)
        .ExpectBox("発熱患者等対応加算（再診）をとりますか？", IDNO);
  };
  revisitQuestions();
  window.Press(CM_COMPUTE);
  EXPECT_TRUE(window.IsEnabled(CM_END_NEW));
  EXPECT_TRUE(window.IsEnabled(CM_END_SAME));
  SendKeyTo(*frame, 'P');  // the key of "内服P": the entry side is not here, so nothing opens
  EXPECT_FALSE(window.IsEnabled(CM_END_NEW));
  EXPECT_FALSE(window.IsEnabled(CM_END_SAME));

  revisitQuestions();
  SendKeyTo(*frame, 'K');
  EXPECT_TRUE(window.IsEnabled(CM_END_NEW));
  SendKeyTo(*frame, 'R', MK_CONTROL);
  EXPECT_FALSE(window.IsEnabled(CM_END_NEW));

  revisitQuestions();
  SendKeyTo(*frame, 'K');
  SendKeyTo(*frame, '1');
  EXPECT_FALSE(window.IsEnabled(CM_END_NEW));
  EXPECT_TRUE(window.Failures().empty());
}

// The record box shows its newest line: after "計算" the visit just
// computed stands at the bottom of the box, however long the month's record.
TEST_F(DailyRecordWindow, TheRecordBoxScrollsToItsNewestLine) {
  DialogDriver window(*frame);
  ScopedCurrentFolder here(dir_.path());
  ASSERT_TRUE(OpenChartInWindow(*client, dir_.folder() + "k\\k1"));
  BeginVisitInWindow(*client, 16, 10, 0, 3, 0);
  modals.ExpectBox("外来管理加算をとりますか？", IDNO)
      .ExpectBox("外来感染対策向上加算(再診)をとりますか？", IDNO)
      .ExpectBox("発熱患者等対応加算（再診）をとりますか？", IDNO);
  window.Press(CM_COMPUTE);
  auto* box = qobject_cast<QPlainTextEdit*>(client->HtEdit->GetWidget());
  ASSERT_NE(box, nullptr);
  QScrollBar* bar = box->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "the month's record should be longer than the box";
  EXPECT_EQ(bar->value(), bar->maximum());
}

// The page and arrow keys and the right button do nothing; a person typing
// into an edit types characters, not commands.
TEST_F(DailyRecordWindow, KeysThatDoNothingAndEditsThatKeepTheirCharacters) {
  for (unsigned key : {unsigned(VK_PRIOR), unsigned(VK_NEXT), unsigned(VK_UP), unsigned(VK_DOWN)}) SendKeyTo(*frame, key);
  client->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, 0);

  DialogDriver window(*frame);
  window.Focus(IDC_HT_EDIT);
  TypeInto(*frame, "pk1");
  SendKeyTo(*frame, VK_UP);
  EXPECT_EQ(window.GetText(IDC_HT_EDIT), "pk1");
  window.Focus(IDC_FLAG_EDIT_FIRST);
  TypeInto(*frame, "1");
  EXPECT_EQ(window.GetText(IDC_FLAG_EDIT_FIRST), "1");
  // Ctrl keys stay the window's wherever the focus is.
  static int tablesAsked;
  tablesAsked = 0;
  DiseaseTableMaker before = SetDiseaseTableMaker(
      [](TWindow*, DiseaseRecords&, const DateYmd&, const char*) -> TDialog* {
        ++tablesAsked;
        return nullptr;
      });
  SendKeyTo(*frame, 'D', MK_CONTROL);
  (void)SetDiseaseTableMaker(before);
  EXPECT_EQ(tablesAsked, 1);
}

// "公費外" moves on only in a public-expense visit, after its question.
TEST_F(DailyRecordWindow, TheNonPublicPartFollowsAPublicExpenseVisit) {
  DialogDriver window(*frame);
  window.Press(CM_NON_PUBLIC);  // not a public-expense visit: nothing is asked
  EXPECT_TRUE(window.Rows(IDC_ENTRY_LIST).empty());

  client->PublicExpenseMode = kPublicExpenseVisit;
  modals.ExpectBox("公費入力が全て出来ていますか", IDNO);
  window.Press(CM_NON_PUBLIC);
  EXPECT_EQ(client->PublicExpenseMode, kPublicExpenseVisit);

  // Without an open visit there is no public part to close.
  modals.ExpectBox("公費外入力に移ります", IDYES);
  window.Press(CM_NON_PUBLIC);
  EXPECT_EQ(window.Rows(IDC_ENTRY_LIST), std::vector<std::string>{"公費外診療"});
  EXPECT_EQ(client->PublicExpenseMode, kPublicExpenseVisit);
  EXPECT_EQ(modals.Box(0).caption, "");
}

TEST_F(DailyRecordWindow, HelpOpensTheDailyRecordsPage) {
  DialogDriver(*frame).Press(CM_DW_HELP);
  EXPECT_EQ(modals.HelpContexts(), std::vector<unsigned>{102});
}

// ---- a fake entry dialog

constexpr int kFakeDrugDialog = 39517;
const DialogTemplateRegistrar kFakeDrugTemplate{
    {kFakeDrugDialog, 200, 100, "ＭＳ ゴシック", 9, "", {{IDOK, ControlKind::Button, "OK", 10, 70, 50, 14, 0}}}};

// Its OK hands one group of two drugs back as every drug dialog does.
TDialog* MakeFakeDrugDialog(DwWindowCl& window) { return new TDialog(&window, kFakeDrugDialog); }

int FakeDrugDialogOk(DwWindowCl& window, TDialog& dialog) {
  window.ResultLines.Blank();
  auto put = [&](int i, const std::string& text) {
    std::memcpy(window.ResultLines.lines[i], text.data(), text.size());
    window.ResultLines.lines[i][text.size()] = '\0';
  };
  put(0, "ﾛｷｿﾌﾟﾛﾌｪﾝ錠               3t");
  put(1, "ﾑｺｽﾀ錠                   3t");
  put(2, " 6");
  if (window.StoreEntryLines() != StoreLinesResult::kStored) return IDCANCEL;
  ++window.DialogGroupCount;
  DoCodeParts code{'p', window.DialogGroupCount, false};
  if (!FormatDoCode(code, window.ReusedGroup, sizeof window.ReusedGroup)) return IDCANCEL;
  window.ShowItemLines(window.DialogGroupCount, 5);
  if (window.AppendDrugItem() != 0) return IDCANCEL;
  DialogDriver(dialog).Press(IDOK);
  return IDOK;
}

// A group handed back by an entry dialog is stored after the month's record
// lines, pointed to, listed, and named in the record text with the ordinal
// of the month's oral groups.
TEST_F(DailyRecordWindow, AnEntryDialogsGroupReachesTheVisit) {
  OpenDemoChart();  // the month holds one oral group already
  std::string opener = "!12 10 0 ";
  std::memcpy(client->Chart.recordText + client->StreamLength, opener.data(), opener.size());
  client->StreamLength += static_cast<int>(opener.size());
  int firstFree = CountUsedLines(client->Chart.recordLines);

  EntryDialogMaker previous = SetEntryDialogMaker(EntryDialogKind::kDrugs, MakeFakeDrugDialog);
  modals.OnDialog(kFakeDrugDialog, [this](TDialog& d) {
    EXPECT_STREQ(d.GetCaption(), "佐藤　和夫 様 処方入力");
    EXPECT_EQ(CurrentDialog, &d);
    client->DialogGroupCount = CountPointers('p', client->Chart.pointers);
    return FakeDrugDialogOk(*client, d);
  });
  DialogDriver(*frame).Press(CM_ENTRY_ORAL);
  SetEntryDialogMaker(EntryDialogKind::kDrugs, previous);

  EXPECT_STREQ(client->Chart.recordLines[firstFree], "ﾛｷｿﾌﾟﾛﾌｪﾝ錠  3t");
  EXPECT_STREQ(client->Chart.recordLines[firstFree + 1], "ﾑｺｽﾀ錠       3t");
  EXPECT_STREQ(client->Chart.recordLines[firstFree + 2], " 6");
  EXPECT_EQ(FindPointer('p', 2, client->Chart.pointers), firstFree);
  std::vector<std::string> rows = DialogDriver(*frame).Rows(IDC_ENTRY_LIST);
  EXPECT_EQ(rows, (std::vector<std::string>{"p2  ﾛｷｿﾌﾟﾛﾌｪﾝ錠  3t", "     ﾑｺｽﾀ錠       3t",
                                            "             6 点　5 日分"}));
  std::string text(client->Chart.recordText, static_cast<size_t>(client->StreamLength));
  EXPECT_EQ(text.substr(text.size() - opener.size() - 11), opener + "#p2*5;30:11");
  EXPECT_EQ(client->ChosenGroup, 0);  // the drug dialog ended with OK
  EXPECT_EQ(CurrentDialog, nullptr);
}

// The procedure dialog's drug-list mode never reaches another dialog.
TEST_F(DailyRecordWindow, EveryEntryDialogStartsOutOfDrugListMode) {
  OpenDemoChart();
  static int seenMode;
  struct Case {
    EntryDialogKind kind;
    void (DwWindowCl::*enter)();
  } cases[] = {{EntryDialogKind::kDrugs, &DwWindowCl::EnterDrugs},
               {EntryDialogKind::kProcedures, &DwWindowCl::EnterProcedures},
               {EntryDialogKind::kExaminations, &DwWindowCl::EnterExaminations},
               {EntryDialogKind::kImaging, &DwWindowCl::EnterImaging}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EntryDialogMaker previous = SetEntryDialogMaker(c.kind, [](DwWindowCl& w) -> TDialog* {
      seenMode = w.DrugPickMode;
      return nullptr;
    });
    client->DrugPickMode = 1;
    seenMode = -1;
    // Through a local: the sanitizer misreads a member pointer called on a
    // member of the fixture as a call through a null fixture.
    DwWindowCl* window = client;
    (window->*c.enter)();
    SetEntryDialogMaker(c.kind, previous);
    EXPECT_EQ(seenMode, 0);
  }
}

// A group that no longer fits closes the window once its dialog has ended.
TEST_F(DailyRecordWindow, FullRecordLinesCloseTheWindowAfterTheDialog) {
  for (int i = 0; i < kRecordLineCount; ++i) PutText(client->Chart.recordLines[i], "x 1");
  EntryDialogMaker previous = SetEntryDialogMaker(EntryDialogKind::kDrugs, MakeFakeDrugDialog);
  modals.OnDialog(kFakeDrugDialog, [this](TDialog& d) {
    EXPECT_EQ(FakeDrugDialogOk(*client, d), IDCANCEL);
    EXPECT_FALSE(frame->IsClosed());  // not under the running dialog
    return IDCANCEL;
  });
  modals.ExpectBox("rcp のメモリー容量をオーバーしました。");
  DialogDriver(*frame).Press(CM_ENTRY_ORAL);
  SetEntryDialogMaker(EntryDialogKind::kDrugs, previous);
  EXPECT_TRUE(frame->IsClosed());
  EXPECT_EQ(CountPointers('p', client->Chart.pointers), 0);
}

// ---- "強制書込み終了"

TEST(ForcedRecordText, JoinsTheBoxsLinesWithinTheRecordText) {
  std::string text;
  // Nothing the box shows is dropped: text past the 31st line, or past the
  // bytes read of a line, refuses the whole.
  std::vector<std::string> lines(31, "!1 0 0 #p1*7;84:11?00000000\r\n");
  lines.push_back("");
  lines.push_back("\r\n");
  ASSERT_EQ(JoinForcedRecordText(lines, text), ForcedTextResult::kOk);
  EXPECT_EQ(text.size(), 31u * (lines[0].size() - 2));
  lines.push_back("!2 0 0 ");
  EXPECT_EQ(JoinForcedRecordText(lines, text), ForcedTextResult::kTooLong);
  std::string longest = "!1 0 0 " + std::string(kForcedLineBytes - 16, '1') + "?00000000";
  ASSERT_EQ(JoinForcedRecordText({longest + "\r\n"}, text), ForcedTextResult::kOk);
  EXPECT_EQ(JoinForcedRecordText({"?0000000026 12\r\n", "1" + longest + "\r\n"}, text), ForcedTextResult::kTooLong);

  ASSERT_EQ(JoinForcedRecordText({"?0000000026 12\r\n", "!2 10 15 \r\n"}, text), ForcedTextResult::kOk);
  EXPECT_EQ(text, "?0000000026 12!2 10 15 ");
  EXPECT_EQ(JoinForcedRecordText(std::vector<std::string>(11, std::string(300, '1')), text),
            ForcedTextResult::kTooLong);
  EXPECT_EQ(JoinForcedRecordText({"@1"}, text), ForcedTextResult::kUnreadable);

  // A last line ending in an opener alone is the visit begun on opening: the
  // text ends where the stored month ended.
  ASSERT_EQ(JoinForcedRecordText({"?0000000026 12\r\n", "!2 10 15 #p1*28;84:11?00000000!\r\n"}, text),
            ForcedTextResult::kOk);
  EXPECT_EQ(text, "?0000000026 12!2 10 15 #p1*28;84:11?00000000\x04");
  ASSERT_EQ(JoinForcedRecordText({"?0000000026 12!"}, text), ForcedTextResult::kOk);
  EXPECT_EQ(text, "?0000000026 12\x04");
}

TEST_F(DailyRecordWindow, ForceWriteStoresTheShownTextAsTheRecord) {
  OpenDemoChart();
  DialogDriver window(*frame);
  std::string record = "?0000000026 12!2 10 15 #p1*28;84:11?00000000\x04";
  window.SetText(IDC_HT_EDIT, "?0000000026 12\r\n!2 10 15 #p1*28;84:11?00000000\x04");
  window.SetText(IDC_HEADER_BOX_FIRST, "k1");

  modals.ExpectBox("強制書込みしますか", IDNO);
  window.Press(CM_FORCE_WRITE);
  modals.ExpectBox("強制書込みしますか", IDYES);
  window.Press(CM_FORCE_WRITE);

  char header[kHeaderLines][kHeaderWidth] = {};
  std::string stored;
  ASSERT_TRUE(SplitChartText(dir_.folder() + "k\\k1", header, stored));
  EXPECT_EQ(stored, record + "\x1A");
  EXPECT_EQ(client->ComputeEnd, static_cast<int>(record.size()));
  EXPECT_EQ(window.GetText(IDC_HEADER_BOX_FIRST), "");
  EXPECT_EQ(window.GetText(IDC_HT_EDIT), "");
  EXPECT_EQ(modals.Box(1).caption, "ht編集");
}

// A visit longer than a line of the box is read: refused as too long, the
// stored chart and the box left as they were, not stored without its end.
TEST_F(DailyRecordWindow, ForceWriteRefusesALineLongerThanItReads) {
  OpenDemoChart();
  std::string before;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", before));
  std::string visit = "!2 10 15 ";
  while (visit.size() < static_cast<size_t>(kForcedLineBytes)) visit += "#p1*28;84:11";
  const std::string shown = "?0000000026 12\r\n" + visit + "?00000000\x04";
  DialogDriver window(*frame);
  window.SetText(IDC_HT_EDIT, shown);
  modals.ExpectBox("", IDYES).ExpectBox("ht表示の内容が長すぎて書き込めません。");
  window.Press(CM_FORCE_WRITE);
  std::string after;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", after));
  EXPECT_EQ(after, before);
  EXPECT_EQ(window.GetText(IDC_HT_EDIT), shown);
}

// A text whose item markers break the rules is not stored anywhere, and
// the window keeps it for the user to mend.
TEST_F(DailyRecordWindow, ForceWriteRefusesABrokenText) {
  OpenDemoChart();
  std::string before;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", before));
  DialogDriver window(*frame);
  window.SetText(IDC_HT_EDIT, "?0000000026 12!2 10 15 #p1*28;84:11i2?00000000\x04");
  modals.ExpectBox("", IDYES).ExpectBox("診療記録に # の抜けや、二重がないか調べてください。");
  window.Press(CM_FORCE_WRITE);
  window.SetText(IDC_HT_EDIT, "@!2 10 15 ");
  modals.ExpectBox("", IDYES).ExpectBox("@ で始められません");
  window.Press(CM_FORCE_WRITE);

  std::string after;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", after));
  EXPECT_EQ(after, before);
  EXPECT_NE(window.GetText(IDC_HT_EDIT), "");
}

// A character an input method gives that Shift-JIS cannot hold is named,
// and nothing is asked or stored until it is changed.
TEST_F(DailyRecordWindow, ForceWriteRefusesACharacterShiftJisCannotHold) {
  OpenDemoChart();
  std::string before;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", before));
  DialogDriver window(*frame);
  window.SetText(IDC_HT_EDIT, "?0000000026 12\r\n!2 10 15 #p1*28;84:11?00000000\x04");
  window.Focus(IDC_HT_EDIT);
  window.Compose(u8"\U00020BB7");
  modals.ExpectBox("1行目の1文字目の文字（U+20BB7）は保存できない文字です。文字を変えて下さい。");
  window.Press(CM_FORCE_WRITE);
  std::string after;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", after));
  EXPECT_EQ(after, before);
}

// ---- the owner-drawn list

TEST(RightList, DrawsNamesWithValuesAndDiseaseColumns) {
  const TRect item{0, 40, 300, 60};
  struct Case {
    const char* why;
    const char* text;
    std::vector<std::pair<std::string, int>> drawn;  // text and its x (-1: flush right)
  } cases[] = {
      {"a name and a number", "初診料 288", {{"初診料", 2}, {"288", -1}}},
      {"a disease with blank mark and outcome", "高血圧症\t \tr6 4 1\t ", {{"高血圧症", 2}, {"r6 4 1", 198}}},
      {"a whole disease", "胃炎\tc\tr6 4 1\th", {{"胃炎", 2}, {"c", 178}, {"r6 4 1", 198}, {"h", 260}}},
      {"one tab", "胃炎\tc", {{"胃炎", 2}}},
      {"two tabs", "胃炎\tc\tr6 4 1", {{"胃炎", 2}, {"c", 178}}},
      {"no blank, no tab", "公費外診療", {{"公費外診療", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TRecordingDC dc;
    DrawRightListText(dc, item, c.text);
    std::vector<DrawnItem> texts = dc.Texts();
    ASSERT_EQ(texts.size(), c.drawn.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].text, c.drawn[i].first);
      if (c.drawn[i].second >= 0) {
        EXPECT_EQ(texts[i].x, c.drawn[i].second);
      } else {
        int width = dc.GetTextExtent(texts[i].text.c_str()).cx;
        EXPECT_EQ(texts[i].x + width, item.right - 6);  // flush right, 6 pixels in
      }
      bool third = std::string(c.text).find("\tr6") != std::string::npos && texts[i].text == "r6 4 1";
      EXPECT_EQ(texts[i].y, item.top + (third ? 1 : 0));
    }
  }
}

TEST_F(DailyRecordWindow, TheOwnerDrawnListMarksSelectionAndFocus) {
  TRightList* list = client->AutoList;
  list->AddString("再診料 75");
  TRecordingDC dc;
  DrawItemRecord draw;
  draw.dc = &dc;
  draw.rcItem = {0, 0, 268, 20};
  draw.itemId = -1;  // the empty list has the focus
  list->EvDrawItem(draw);
  ASSERT_EQ(dc.Items().size(), 1u);
  EXPECT_EQ(dc.Items()[0].kind, DrawnItem::FocusRect);

  dc.Clear();
  draw.itemId = 0;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = ODS_SELECTED | ODS_FOCUS;
  list->EvDrawItem(draw);
  ASSERT_EQ(dc.Items().size(), 4u);
  EXPECT_EQ(dc.Items()[2].kind, DrawnItem::Invert);
  EXPECT_EQ(dc.Items()[3].kind, DrawnItem::FocusRect);

  for (unsigned action : {unsigned(ODA_SELECT), unsigned(ODA_FOCUS)}) {
    dc.Clear();
    draw.itemAction = action;
    list->EvDrawItem(draw);
    ASSERT_EQ(dc.Items().size(), 1u);
    EXPECT_EQ(dc.Items()[0].kind, action == ODA_SELECT ? DrawnItem::Invert : DrawnItem::FocusRect);
  }
  MeasureItemRecord measure;
  list->EvMeasureItem(measure);
  EXPECT_EQ(measure.itemHeight, 20);
}

TEST(RgbSetting, ThreeNumbersWithMissingOnesZero) {
  EXPECT_EQ(ParseRgbSetting("255,200,100"), RGB(255, 200, 100));
  EXPECT_EQ(ParseRgbSetting("10,20"), RGB(10, 20, 0));
  EXPECT_EQ(ParseRgbSetting(""), RGB(0, 0, 0));
}

// ---- the item editor on a group of the entry list

class ItemEditor : public DailyRecordWindow {
protected:
  // The demo chart with a visit in progress that holds its oral group p1
  // (lines 0-2) and examination group i1 (lines 3-4), both listed, after
  // a computation.
  void SetUp() override {
    DailyRecordWindow::SetUp();
    OpenDemoChart();
    Append("!12 10 0 #p1*7;84:11#i1:63_9");
    client->CurrentKind = 'p';
    client->ShowItemLines(1, 7);
    client->CurrentKind = 'i';
    client->ShowItemLines(1, 0);
    client->ExamFlags[1] = 9;
    client->FeesComputed = 1;
  }
  void Append(const std::string& text) {
    std::memcpy(client->Chart.recordText + client->StreamLength, text.data(), text.size());
    client->StreamLength += static_cast<int>(text.size());
  }
  std::string VisitText() const {
    std::string text(client->Chart.recordText, static_cast<size_t>(client->StreamLength));
    return text.substr(text.rfind('!'));
  }
  std::vector<std::string> Rows() const { return DialogDriver(*frame).Rows(IDC_ENTRY_LIST); }
};

TEST_F(ItemEditor, AChosenPhraseBecomesTheGroupsCommentLine) {
  ASSERT_EQ(Rows().size(), 5u);
  modals.OnDialog(item_comment_editor::kResourceId, [](TDialog& d) {
    DialogDriver editor(d);
    EXPECT_STREQ(d.GetCaption(), "診療項目削除、コメント編集");
    EXPECT_EQ(editor.GetText(191), "");
    std::vector<std::string> phrases = editor.Rows(item_comment_editor::kPhrases);
    EXPECT_EQ(phrases.front(), "別途コメントあり");
    EXPECT_EQ(phrases.back(), "");  // the file ends with a line end
    editor.Select(item_comment_editor::kPhrases, 0);
    EXPECT_EQ(editor.GetText(191), "*別途コメントあり");
    editor.Select(item_comment_editor::kPhrases, static_cast<int>(phrases.size()) - 1);
    EXPECT_EQ(editor.GetText(192), "*");
    editor.Press(item_comment_editor::kDeleteLastLine);
    EXPECT_EQ(editor.GetText(192), "");
    editor.Press(IDOK);
    return IDOK;
  });
  DialogDriver(*frame).DoubleClick(IDC_ENTRY_LIST, 1);

  EXPECT_STREQ(client->Chart.recordLines[2], "*別途コメントあり");
  EXPECT_STREQ(client->Chart.recordLines[3], " 3");
  EXPECT_EQ(FindPointer('i', 1, client->Chart.pointers), 4);
  EXPECT_EQ(FindPointer('a', 1, client->Chart.pointers), 6);
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2], "    *別途コメントあり");
  EXPECT_NE(rows[3].find(" 点"), std::string::npos);
  EXPECT_EQ(client->FeesComputed, 0);
  EXPECT_EQ(VisitText(), "!12 10 0 #p1*7;84:11#i1:63_9");
}

// A comment line longer than a typed one (another dialog wrote it) comes
// back whole when the editor is closed with OK.
TEST_F(ItemEditor, ALongCommentLineIsWrittenBackWhole) {
  const std::string comment = "*" + std::string(70, 'x');
  ASSERT_EQ(WriteGroupComments(client->Chart, ReadGroupComments(client->Chart, 'p', 1), {comment}),
            CommentWrite::kWritten);
  ASSERT_EQ(std::string(client->Chart.recordLines[2]), comment);
  modals.OnDialog(item_comment_editor::kResourceId, [](TDialog& d) {
    DialogDriver(d).Press(IDOK);
    return IDOK;
  });
  DialogDriver(*frame).DoubleClick(IDC_ENTRY_LIST, 0);
  EXPECT_EQ(std::string(client->Chart.recordLines[2]), comment);
}

// A comment holding a character Shift-JIS cannot hold is not written as
// "?"s: OK names the character and the editor stays open until it is changed.
TEST_F(ItemEditor, ACommentShiftJisCannotHoldIsRefusedUntilChanged) {
  modals.OnDialog(item_comment_editor::kResourceId, [this](TDialog& d) {
    DialogDriver editor(d);
    editor.Focus(191);
    editor.Compose(u8"*\U00020BB7田医院へ紹介");
    modals.ExpectBox("2文字目の文字（U+20BB7）は保存できない文字です。文字を変えて下さい。");
    editor.Press(IDOK);
    EXPECT_FALSE(d.HasEnded());
    EXPECT_EQ(std::string(client->Chart.recordLines[2]), " 3");
    editor.SetText(191, "*吉田医院へ紹介");
    editor.Press(IDOK);
    return IDCANCEL;
  });
  DialogDriver(*frame).DoubleClick(IDC_ENTRY_LIST, 1);
  EXPECT_STREQ(client->Chart.recordLines[2], "*吉田医院へ紹介");
}

TEST_F(ItemEditor, DeletingTheItemTakesItOutOfTheVisitAndTheList) {
  modals.OnDialog(item_comment_editor::kResourceId, [](TDialog& d) {
    DialogDriver(d).Press(item_comment_editor::kDeleteItem);
    return IDOK;
  });
  DialogDriver(*frame).DoubleClick(IDC_ENTRY_LIST, 4);  // the points line of i1
  EXPECT_EQ(VisitText(), "!12 10 0 #p1*7;84:11");
  EXPECT_EQ(client->ExamFlags[1], 0);
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows()[0].substr(0, 2), "p1");
  EXPECT_EQ(client->FeesComputed, 0);
  // The record lines keep the group.
  EXPECT_EQ(FindPointer('i', 1, client->Chart.pointers), 3);
}

TEST_F(ItemEditor, CancelChangesNothingAndAMissingPhraseFileIsTold) {
  ASSERT_TRUE(files::DeleteFile(dir_.folder() + "comment.yak"));
  modals.ExpectBox("comment.yakがありません").OnDialog(item_comment_editor::kResourceId, [](TDialog& d) {
    DialogDriver editor(d);
    editor.SetText(191, "*０５２２");
    editor.Press(IDCANCEL);
    return IDCANCEL;
  });
  DialogDriver(*frame).DoubleClick(IDC_ENTRY_LIST, 0);
  EXPECT_EQ(client->FeesComputed, 1);
  EXPECT_STREQ(client->Chart.recordLines[2], " 3");
  EXPECT_EQ(Rows().size(), 5u);
}

// ---- "全消去" and "前回消"

TEST_F(ItemEditor, EraseWholeVisitStoresTheChartAsItWasBeforeTheVisit) {
  std::string before;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", before));
  modals.ExpectBox("この回の診療自体を消去しますか？", IDYES)
      .ExpectBox("この回の診療を全て消去しました\nこの患者さんの入力を続けますか", IDNO);
  DialogDriver(*frame).Press(CM_DELETE_VISIT);
  EXPECT_EQ(modals.Box(0).caption, "CTRL t");
  std::string after;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(client->Chart.recordText[client->StreamLength], 0x04);
}

TEST_F(ItemEditor, EraseWholeVisitAnsweredNoChangesNothing) {
  const std::string visit = VisitText();
  modals.ExpectBox("この回の診療自体を消去しますか？", IDNO);
  DialogDriver(*frame).Press(CM_DELETE_VISIT);
  EXPECT_EQ(VisitText(), visit);
  EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(ItemEditor, DeleteLastVisitLeavesTheVisitBeforeItAndItsFlags) {
  modals.ExpectBox("\n前回診療の記録を消去しますか。", IDYES).ExpectBox("この患者さんの入力を続けますか", IDNO);
  DialogDriver(*frame).Press(CM_DELETE_PREV_VISIT);
  // Stored without the visit, the next opener's place at the end marker.
  const std::string stored = "?0000000026 12!2 10 15 #p1*28;84:11#i1:63_9#r01:75:52#i41:40#i44:144#a1:225#b06:98#l2376?00100001";
  EXPECT_EQ(std::string(client->Chart.recordText, static_cast<size_t>(client->StreamLength)), stored);
  EXPECT_EQ(std::string(client->Chart.recordText + client->StreamLength, 2), "\x04\x1A");
  EXPECT_EQ(std::string(client->MonthlyFlags, 8), "00100001");
  std::string chart;
  ASSERT_TRUE(files::ReadFile(dir_.folder() + "k\\k1", chart));
  EXPECT_EQ(chart.substr(chart.size() - stored.size() - 2), stored + "\x04\x1A");
}

TEST_F(ItemEditor, DeletePrevItemTakesTheLastItemOffTheVisitAndTheList) {
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  EXPECT_EQ(VisitText(), "!12 10 0 #p1*7;84:11");
  EXPECT_EQ(client->ExamFlags[1], 0);
  EXPECT_EQ(client->FeesComputed, 0);
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 2), "p1");
  DialogDriver(*frame).Press(CM_DELETE_PREV_ITEM);
  EXPECT_EQ(VisitText(), "!12 10 0 ");
  EXPECT_TRUE(Rows().empty());
}

}  // namespace
