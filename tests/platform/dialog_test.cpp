#include "platform/control_widgets.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/modal_driver.h"
#include "tests/common/modal_test.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const int kEntryDialog = 9001;

// Every kind of control, with the ids the dialog's code binds.
const DialogTemplateRegistrar kEntryTemplate{{kEntryDialog, 240, 160, "ＭＳ ゴシック", 9, "入力",
    {
        {102, ControlKind::Static, "一行目\n二行目", 10, 5, 180, 20, 0},
        {101, ControlKind::Edit, "", 10, 28, 100, 12, WS_TABSTOP},
        {103, ControlKind::GroupBox, "種類", 120, 24, 110, 40, 0},
        {140, ControlKind::RadioButton, "外来", 125, 34, 50, 10, WS_GROUP},
        {141, ControlKind::RadioButton, "往診", 175, 34, 50, 10, 0},
        {130, ControlKind::CheckBox, "当月", 125, 48, 50, 10, 0},
        {110, ControlKind::ListBox, "", 10, 44, 100, 60, WS_VSCROLL},
        {120, ControlKind::ComboBox, "", 10, 108, 100, 60, 0},
        {9, ControlKind::Button, "ヘルプ", 200, 110, 36, 14, 0},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 200, 126, 36, 14, 0},
        {1, ControlKind::Button, "OK", 200, 142, 36, 14, 0},
    }}};

class EntryDialog : public TDialog {
  DECLARE_RESPONSE_TABLE(EntryDialog);

public:
  explicit EntryDialog(TWindow* parent = nullptr) : TDialog(parent, kEntryDialog) {
    prompt = new TStatic(this, 102);
    name = new TEdit(this, 101, 11);  // the user may type 10 bytes
    group = new TGroupBox(this, 103);
    outpatient = new TRadioButton(this, 140);
    visit = new TRadioButton(this, 141);
    thisMonth = new TCheckBox(this, 130);
    list = new TListBox(this, 110);
    combo = new TComboBox(this, 120);
    help = new TButton(this, 9);
  }

  void SetupWindow() override {
    TDialog::SetupWindow();
    for (const char* item : {"001\t山田", "abc", "ABD", "カナ"}) list->AddString(item);
    combo->AddString("00");
    combo->AddString("07");
    // The program's own settings: none of these may look like a user's pick.
    list->SetSelIndex(1);
    combo->SetSelIndex(0);
    outpatient->Check();
    name->SetFocus();
  }

  void CmOk() {
    log += "ok ";
    name->GetText(typed, sizeof typed);
    CloseWindow(IDOK);
  }
  void EvListPick() { log += "pick" + std::to_string(list->GetSelIndex()) + " "; }
  void EvComboPick() {
    char text[8];
    combo->GetText(text, sizeof text);
    log += std::string("combo") + text + " ";
  }
  void EvNameChange() { log += "change "; }
  void CmHelp() { ShowHelp(this, 6000); }

  TStatic* prompt;
  TEdit* name;
  TGroupBox* group;
  TRadioButton* outpatient;
  TRadioButton* visit;
  TCheckBox* thisMonth;
  TListBox* list;
  TComboBox* combo;
  TButton* help;
  std::string log;
  char typed[16] = "";
};

DEFINE_RESPONSE_TABLE(EntryDialog, TDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(9, CmHelp),
  EV_NOTIFY(110, LBN_SELCHANGE, EvListPick),
  EV_NOTIFY(120, CBN_SELCHANGE, EvComboPick),
  EV_NOTIFY(101, EN_CHANGE, EvNameChange));

TEST(DialogTemplate, EveryControlKindIsMadeAndBoundByItsId) {
  EntryDialog d;
  ASSERT_TRUE(d.Create());
  for (TWindow* control : std::initializer_list<TWindow*>{d.prompt, d.name, d.group, d.outpatient, d.visit,
                                                          d.thisMonth, d.list, d.combo, d.help})
    EXPECT_TRUE(control->IsCreated()) << "control " << control->GetId();
  EXPECT_STREQ(d.GetCaption(), "入力");
  char prompt[32];
  d.prompt->GetText(prompt, sizeof prompt);
  EXPECT_STREQ(prompt, "一行目\n二行目");
  EXPECT_EQ(d.list->GetCount(), 4);
  EXPECT_EQ(d.list->GetSelIndex(), 1);
  EXPECT_EQ(d.outpatient->GetCheck(), BF_CHECKED);
  // Controls sit where their dialog units say, in the dialog's own scale.
  TRect ok = d.MapDialogRect({200, 142, 236, 156});
  TRect placed = d.GetControlRect(1);
  EXPECT_EQ(placed.left, ok.left);
  EXPECT_EQ(placed.top, ok.top);
  EXPECT_EQ(placed.Width(), ok.Width());
  EXPECT_GT(ok.Width(), 36);  // dialog units are bigger than pixels
}

TEST(DialogTemplate, UnknownTemplateIsRefusedWithoutAModalRun) {
  ModalDriver modals;  // any modal run would be a second failure
  TDialog d(nullptr, 4242);
  EXPECT_EQ(d.Execute(), -1);
  ASSERT_EQ(modals.Failures().size(), 1u);
  EXPECT_NE(modals.Failures()[0].find("dialog 4242 (TDialog) cannot be shown"), std::string::npos);
}

// A dialog whose code binds an id its template lacks, or a control of
// another kind, would leave that control doing nothing: the strict driver
// every test runs above fails the test instead.
class MiswiredDialog : public TDialog {
public:
  MiswiredDialog() : TDialog(nullptr, kEntryDialog) {
    name = new TEdit(this, 101);
    missing = new TEdit(this, 104);
    wrongKind = new TListBox(this, 120);  // a combo box in the template
  }
  TEdit* name;
  TEdit* missing;
  TListBox* wrongKind;
};

TEST(DialogTemplate, AControlTheTemplateLacksFailsThroughTheModalSeam) {
  ModalDriver modals;
  MiswiredDialog d;
  ASSERT_TRUE(d.Create());
  EXPECT_TRUE(d.name->IsCreated());
  EXPECT_FALSE(d.missing->IsCreated());
  ASSERT_EQ(modals.Failures().size(), 2u);
  EXPECT_EQ(modals.Failures()[0], "dialog 9001 (MiswiredDialog) has no control 104 of the kind its code expects");
  EXPECT_EQ(modals.Failures()[1], "dialog 9001 (MiswiredDialog) has no control 120 of the kind its code expects");
}

TEST(DialogDriver, TextTypedAndOkPressedRunTheDialogsOwnHandler) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.SetText(101, "k123");
    EXPECT_EQ(dd.GetText(101), "k123");
    dd.Press(IDOK);
    return IDCANCEL;  // not used: the dialog closed itself
  });
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_EQ(d.log, "change ok ");
  EXPECT_STREQ(d.typed, "k123");
}

TEST(DialogDriver, OnlyUserActionsNotify) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [&](TDialog& dialog) {
    EXPECT_EQ(d.log, "");  // set-up's own selections were silent
    DialogDriver dd(dialog);
    dd.Select(110, 3);
    dd.Select(110, 3);  // the same entry again still counts
    dd.Select(120, 1);
    d.list->SetSelIndex(0);  // the program again: silent
    d.name->SetText("x");
    return IDCANCEL;
  });
  EXPECT_EQ(d.Execute(), IDCANCEL);
  EXPECT_EQ(d.log, "pick3 pick3 combo07 ");
}

TEST(DialogDriver, EnterMeansOkAndEscapeMeansCancel) {
  struct Case {
    unsigned key;
    int expected;
    const char* log;
  } cases[] = {{VK_RETURN, IDOK, "ok "}, {VK_ESCAPE, IDCANCEL, ""}};
  for (const Case& c : cases) {
    EntryDialog d;
    ScopedModals modals;
    modals.OnDialog(kEntryDialog, [&](TDialog& dialog) {
      DialogDriver dd(dialog);
      EXPECT_EQ(dd.FocusedId(), 101);
      dd.SendKey(c.key);
      return -5;
    });
    EXPECT_EQ(d.Execute(), c.expected) << c.key;
    EXPECT_EQ(d.log, c.log) << c.key;
  }
}

TEST(DialogDriver, EditLimitCountsShiftJisBytes) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("アイウエオカ");  // 12 bytes offered, 10 allowed
    EXPECT_EQ(dd.GetText(101), "アイウエオ");
    dd.Type("x");
    EXPECT_EQ(dd.GetText(101), "アイウエオ");
    dd.Press(IDOK);
    return IDOK;
  });
  EXPECT_EQ(d.Execute(), IDOK);
  // A short buffer gets whole characters only.
  char small[4];
  EXPECT_EQ(d.name->GetText(small, sizeof small), 2);
  EXPECT_STREQ(small, "ア");
}

// A test puts in no more than a person could type: what the program reads
// back always fits the buffer the limit was made for.
TEST(DialogDriver, SetTextIsCutAtTheEditLimitAsTypingWouldBe) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.SetText(101, "アイウエオカ");  // 12 bytes offered, 10 allowed
    EXPECT_EQ(dd.GetText(101), "アイウエオ");
    dd.SetText(101, "abcdefghiア");  // never half a character
    EXPECT_EQ(dd.GetText(101), "abcdefghi");
    return IDCANCEL;
  });
  d.Execute();
}

// The limit of a multi-line edit counts a line end as GetText gives it back,
// CR LF, so nothing the user put in is cut off when the program reads it.
TEST(Edit, MultiLineLimitCountsALineEndAsTwoBytes) {
  TWindow window(nullptr);
  window.Attr.W = 200, window.Attr.H = 100;
  auto* note = new TEdit(&window, 150, "", 0, 0, 200, 100, 9, true);  // 8 bytes
  ASSERT_TRUE(window.Create());
  window.Show();
  note->SetFocus();
  TypeInto(window, "abc");
  SendKeyTo(window, VK_RETURN);
  TypeInto(window, "defg");
  char text[9];
  EXPECT_EQ(note->GetText(text, sizeof text), 8);
  EXPECT_STREQ(text, "abc\r\ndef");
  EXPECT_EQ(note->GetTextLen(), 8);
  // A paste is cut to fit, never inside a character.
  note->SetText("");
  QApplication::clipboard()->setText(QString::fromUtf8(u8"アイ\r\nウエオ"));
  SendKeyTo(window, 'V', MK_CONTROL);
  note->GetText(text, sizeof text);
  EXPECT_STREQ(text, "アイ\r\nウ");
}

// A caret hidden before the edit's widget exists stays hidden once it does.
TEST(Edit, AHiddenCaretStaysHidden) {
  TWindow window(nullptr);
  window.Attr.W = 200, window.Attr.H = 100;
  auto* search = new TEdit(&window, 150, "", 0, 0, 200, 100, 0, true);
  search->HideCaret();
  ASSERT_TRUE(window.Create());
  auto* widget = qobject_cast<QPlainTextEdit*>(search->GetWidget());
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->cursorWidth(), 0);
  search->SetText("abc");
  EXPECT_EQ(widget->cursorWidth(), 0);
}

// A control byte of a multi-line edit's text (the record text's end marker
// 0x04) is kept, but drawn as nothing where the font would draw a box.
TEST(Edit, AControlByteIsKeptButNotDrawn) {
  TWindow window(nullptr);
  window.Attr.W = 400, window.Attr.H = 100;
  auto* box = new TEdit(&window, 150, "", 0, 0, 400, 100, 0, true);
  box->HideCaret();
  ASSERT_TRUE(window.Create());
  window.Show();
  auto shown = [box](const char* text) {
    box->SetText(text);
    return box->GetWidget()->grab().toImage();
  };
  const QImage plain = shown("2 10 15 #r01:75:52?00100002");
  const QImage ended = shown("2 10 15 #r01:75:52?00100002\x04");
  EXPECT_EQ(box->Text(), "2 10 15 #r01:75:52?00100002\x04");
  EXPECT_TRUE(plain == ended);
  EXPECT_TRUE(shown("") == shown("\x04"));
  EXPECT_FALSE(shown("") == shown("?"));  // the pictures do show a character
}

TEST(DialogDriver, RadioButtonsOfAGroupExcludeEachOther) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.SetCheck(141, true);
    dd.SetCheck(130, true);
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(d.outpatient->GetCheck(), BF_UNCHECKED);
  EXPECT_EQ(d.visit->GetCheck(), BF_CHECKED);
  EXPECT_EQ(d.thisMonth->GetCheck(), BF_CHECKED);  // not in the radio group
}

TEST(DialogDriver, MissingControlsAndUnscriptedDialogsAreFailures) {
  EntryDialog d;
  {
    ModalDriver modals;
    EXPECT_EQ(d.Execute(), IDCANCEL);
    ASSERT_EQ(modals.Failures().size(), 1u);
    EXPECT_NE(modals.Failures()[0].find("unscripted dialog 9001"), std::string::npos);
  }
  EntryDialog d2;
  ModalDriver modals;
  modals.OnDialog(kEntryDialog, [](TDialog& dialog) {
    DialogDriver dd(dialog);
    EXPECT_FALSE(dd.Press(77));
    EXPECT_FALSE(dd.Select(110, 9));
    return IDCANCEL;
  });
  d2.Execute();
  EXPECT_EQ(modals.Failures().size(), 2u);
}

TEST(DialogDriver, HelpButtonAsksForTheDialogsContext) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [](TDialog& dialog) {
    DialogDriver(dialog).Press(9);
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(modals.HelpContexts(), std::vector<unsigned>{6000});
}

TEST(DialogDriver, DialogMovesItselfAndChangesItsCaption) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [](TDialog& dialog) {
    dialog.MoveTo(300, 300);
    dialog.SetCaption("患者名 山田 様");
    TRect r = dialog.GetWindowRect();
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 300);
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_STREQ(d.GetCaption(), "患者名 山田 様");
}

TEST(ListBox, FindStringIsACaseBlindPrefixSearchAfterTheStartThatWraps) {
  EntryDialog d;
  ASSERT_TRUE(d.Create());
  struct Case {
    int start;
    const char* prefix;
    int found;
  } cases[] = {
      {-1, "ab", 1},  // from the top
      {1, "ab", 2},   // strictly after the start
      {2, "AB", 1},   // wraps round; letter case ignored
      {0, "カ", 3},   // double-byte prefixes match whole characters
      {-1, "001\t", 0},
      {-1, "x", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(d.list->FindString(c.start, c.prefix), c.found) << c.start << " " << c.prefix;
}

TEST(ListBox, StringsComeBackByteForByteAndBounded) {
  EntryDialog d;
  ASSERT_TRUE(d.Create());
  char buf[5];
  EXPECT_EQ(d.list->GetString(buf, 0, sizeof buf), 8);  // full length reported
  EXPECT_STREQ(buf, "001\t");                          // cut before 山
  EXPECT_EQ(d.list->GetString(buf, 9, sizeof buf), -1);
  EXPECT_EQ(d.list->DeleteString(0), 3);
  EXPECT_EQ(d.list->SetTopIndex(7), -1);  // past the end: ignored
}

// A column after a tab starts at the first stop right of the text before it;
// text that runs past the last set stop goes on at the next even stop.
TEST(ListBox, TabbedColumnsNeverRunIntoEachOther) {
  ListDelegate tabs;
  tabs.tabStopsPx = {40, 100};
  tabs.defaultTabPx = 48;
  struct Case {
    int x, next;
  } cases[] = {{2, 40}, {40, 100}, {99, 100}, {100, 144}, {130, 144}, {150, 192}};
  for (const Case& c : cases) EXPECT_EQ(tabs.NextTabStop(0, c.x), c.next) << c.x;
  EXPECT_EQ(tabs.NextTabStop(10, 112), 154);  // counted from where the item starts
  tabs.tabStopsPx.clear();
  EXPECT_EQ(tabs.NextTabStop(0, 0), 48);
}

}  // namespace

namespace {

// A dialog that takes the wheel itself, as the dialogs with a list they move
// through by wheel do.
class WheelDialog : public EntryDialog {
  DECLARE_RESPONSE_TABLE(WheelDialog);

public:
  LRESULT EvWheel(WPARAM wParam, LPARAM) {
    deltas.push_back(static_cast<short>(HIWORD(wParam)));
    return 0;
  }
  std::vector<int> deltas;
};

DEFINE_RESPONSE_TABLE(WheelDialog, EntryDialog,
  EV_MESSAGE(WM_MOUSEWHEEL, EvWheel));

int ListScroll(TListBox* list) {
  return static_cast<QListWidget*>(list->GetWidget())->verticalScrollBar()->value();
}

// Enough lines to scroll, laid out as they are once the event loop has run.
void FillList(TListBox* list) {
  for (int i = 0; i < 60; ++i) list->AddString(("行" + std::to_string(i)).c_str());
  QApplication::processEvents();
  ASSERT_GT(static_cast<QListWidget*>(list->GetWidget())->verticalScrollBar()->maximum(), 0);
}

TEST(DialogDriver, AWheelHandlerGetsTheWheelWhereverThePointerIsAndListsDoNotScrollToo) {
  WheelDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [&](TDialog& dialog) {
    FillList(d.list);
    DialogDriver dd(dialog);
    dd.Wheel(110, -240);
    dd.Wheel(101, 120);
    dd.Wheel(0, -60);
    EXPECT_EQ(ListScroll(d.list), 0) << "the list moved by itself as well";
    return IDCANCEL;
  });
  d.Execute();
  EXPECT_EQ(d.deltas, (std::vector<int>{-240, 120, -60}));
}

TEST(DialogDriver, WithoutAWheelHandlerAListScrollsItself) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [&](TDialog& dialog) {
    FillList(d.list);
    DialogDriver(dialog).Wheel(110, -240);
    EXPECT_GT(ListScroll(d.list), 0);
    return IDCANCEL;
  });
  d.Execute();
}

}  // namespace

namespace {

// The top line comes back as it was set, no further down than the last page
// allows; an index past the last line leaves it where it was.
TEST(ListBox, TopIndexAsSetAndClamped) {
  EntryDialog d;
  ScopedModals modals;
  modals.OnDialog(kEntryDialog, [&](TDialog&) {
    FillList(d.list);
    EXPECT_EQ(d.list->GetTopIndex(), 0);
    EXPECT_EQ(d.list->SetTopIndex(10), 0);
    EXPECT_EQ(d.list->GetTopIndex(), 10);
    int last = static_cast<QListWidget*>(d.list->GetWidget())->verticalScrollBar()->maximum();
    int count = d.list->GetCount();
    EXPECT_EQ(d.list->SetTopIndex(count - 1), 0);
    EXPECT_EQ(d.list->GetTopIndex(), last);
    EXPECT_EQ(d.list->SetTopIndex(count), -1);
    EXPECT_EQ(d.list->GetTopIndex(), last);
    return IDCANCEL;
  });
  d.Execute();
}

}  // namespace
