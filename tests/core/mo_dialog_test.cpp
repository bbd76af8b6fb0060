/*
 * Runs the one-line input dialog with scripted user actions and checks what comes back in the
 * caller's buffer. Most tests queue a handler for kInputDialogId before the dialog starts. The
 * handler types and presses through DialogDriver while the dialog is open, and its return value
 * becomes the result only if nothing it did ended the dialog. PickedLine, CurrentDialog and the
 * key hook are shared by the whole program, so the fixture resets or checks them around the tests.
 * The last tests cover mouse clicks in the edit and the help pages.
 */
#include "core/mo_dialog.h"
#include "core/mo_input_dialog.h"
#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "platform/controls.h"
#include "platform/key_filter.h"
#include "platform/sjis.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/one_line_answers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Every test starts with no picked line waiting and no hook left over.
class OneLineInput : public ::testing::Test {
protected:
  void SetUp() override {
    // A waiting line would fill any dialog opened on an empty buffer, so it is emptied first. The
    // ASSERTs that follow keep the test body from running on state left by another test.
    PickedLine[0] = '\0';
    ASSERT_FALSE(KeyHookInstalled());
    ASSERT_EQ(CurrentDialog, nullptr);
  }
  void TearDown() override { EXPECT_FALSE(KeyHookInstalled()) << "a dialog left its hook behind"; }

  ScopedProgramState state_;  // the picked line
};

// The one-line input as it runs inside a dialog that takes keys through the
// hook (an entry dialog asking one more value).
class HookedInput : public MoInputDialog {
public:
  // The answer is written to the caller's buffer, which must outlive the dialog. SwallowEnter is
  // set here, before Execute, so it is in place when the hook goes in.
  HookedInput(char* buffer, int maxLength, int swallowEnter = 0)
      : MoInputDialog(nullptr, kInputDialogId, "入力", "値を入れて下さい。", buffer, maxLength, 61321) {
    SwallowEnter = swallowEnter;
  }
  // The base class does not install the hook itself, which is why a plain MoInputDialog lets Enter
  // through even with SwallowEnter set.
  void SetupWindow() override {
    MoInputDialog::SetupWindow();
    InstallHook();
  }
};

// The length the caller passes decides the conversion: the same full-width ＡＢＣ comes back as ABC
// with 50 and unchanged with 80.
TEST_F(OneLineInput, ShortAnswersComeBackHalfWidthLongOnesAsTyped) {
  struct Case {
    int maxLength;
    const char* typed;
    const char* answer;
  } cases[] = {
      {50, "アイウ", "ｱｲｳ"},
      {50, "ＡＢＣ", "ABC"},
      {50, "山田", "山田"},  // kanji have no half-width form
      {80, "ＡＢＣ", "ＡＢＣ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sjis::ToUtf8(c.typed) + " " + std::to_string(c.maxLength));
    char buffer[128] = "";
    ScopedModals modals;
    modals.OnDialog(kInputDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      EXPECT_EQ(dd.FocusedId(), kInputEditId);
      dd.Type(c.typed);
      dd.Press(IDOK);
      // OK has already ended the dialog, so this value is not used. If the press were lost, it
      // would become the result and the IDOK check would fail.
      return IDCANCEL;
    });
    EXPECT_EQ(AskOneLine(nullptr, "入力", "値", buffer, c.maxLength, 61321), IDOK);
    EXPECT_EQ(sjis::ToUtf8(buffer), sjis::ToUtf8(c.answer));
  }
}

// Two limits apply in turn: the edit takes maxLength - 1 bytes and OK delivers at most maxLength -
// 2. A length of 300 is first brought down to 255, hence 254 in the edit and 253 in the answer. In
// the ア row seven letters and a two-byte character fill all nine bytes of the edit; a read of
// eight would end inside ア, so seven arrive.
TEST_F(OneLineInput, TheEditTakesOneByteLessThanTheLengthAndOkDeliversOneMoreLess) {
  struct Case {
    int maxLength;
    std::string typed;
    std::string inEdit;
    std::string answer;
    const char* why;
  } cases[] = {
      {50, std::string(60, 'a'), std::string(49, 'a'), std::string(48, 'a'), "edit limit 49"},
      {10, "123456789", "123456789", "12345678", "nine typed, eight arrive"},
      // Eight bytes are read: the last would be the first half of ア.
      {10, "abcdefgア", "abcdefgア", "abcdefg", "a double-byte character is never split"},
      {300, std::string(300, 'a'), std::string(254, 'a'), std::string(253, 'a'), "at most 255 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    char buffer[512] = "";
    ScopedModals modals;
    modals.OnDialog(kInputDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      dd.Type(c.typed);
      EXPECT_EQ(sjis::ToUtf8(dd.GetText(kInputEditId)), sjis::ToUtf8(c.inEdit));
      dd.Press(IDOK);
      return IDCANCEL;
    });
    EXPECT_EQ(AskOneLine(nullptr, "入力", "値", buffer, c.maxLength, 61321), IDOK);
    EXPECT_EQ(sjis::ToUtf8(buffer), sjis::ToUtf8(c.answer));
    EXPECT_EQ(buffer[c.maxLength - 1], '\0');
  }
}

// The text after the second tab of PickedLine is what fills the edit. Taking it empties PickedLine
// at once, whether OK or Cancel follows. A buffer that already holds text is emptied instead, and
// the picked line stays waiting.
TEST_F(OneLineInput, PickedLineFillsOnlyAnEmptyBufferAndCancelKeepsWhatSetUpLeft) {
  struct Case {
    const char* buffer;
    bool pressOk;
    const char* inEdit;    // when the dialog opens
    const char* answer;    // buffer afterwards
    const char* pickedAfter;
  } cases[] = {
      {"", true, "h6 3 12", "h6 3 12", ""},
      {"", false, "h6 3 12", "h6 3 12", ""},                 // Cancel keeps the picked text
      {"k12", true, "", "x", "001\t山田\th6 3 12"},          // a caller's text is never shown
      {"k12", false, "", "", "001\t山田\th6 3 12"},          // Cancel leaves it empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buffer) + (c.pressOk ? " ok" : " cancel"));
    std::strcpy(PickedLine, "001\t山田\th6 3 12");
    char buffer[30];
    std::strcpy(buffer, c.buffer);
    ScopedModals modals;
    modals.OnDialog(kInputDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      EXPECT_EQ(sjis::ToUtf8(dd.GetText(kInputEditId)), sjis::ToUtf8(c.inEdit));
      // Only the rows with a caller's text type anything, so in the others OK has to hand back the
      // picked text exactly as it was filled in.
      if (c.buffer[0]) dd.Type("x");
      dd.Press(c.pressOk ? IDOK : IDCANCEL);
      return -5;
    });
    EXPECT_EQ(AskOneLine(nullptr, "入力", "値", buffer, sizeof buffer, 0), c.pressOk ? IDOK : IDCANCEL);
    EXPECT_EQ(sjis::ToUtf8(buffer), sjis::ToUtf8(c.answer));
    EXPECT_EQ(sjis::ToUtf8(PickedLine), sjis::ToUtf8(c.pickedAfter));
  }
}

TEST_F(OneLineInput, APickedLineLongerThanTheBufferIsCutOnACharacterBoundary) {
  std::strcpy(PickedLine, "1\t2\tアイウエ");
  // Six bytes leave room for five and the NUL. Two characters take four bytes and a third would
  // need six, so the cut falls after アイ.
  char buffer[6] = "";
  ScopedModals modals;
  modals.OnDialog(kInputDialogId, [](TDialog& d) {
    EXPECT_EQ(sjis::ToUtf8(DialogDriver(d).GetText(kInputEditId)), sjis::ToUtf8("アイ"));
    return IDCANCEL;
  });
  EXPECT_EQ(AskOneLine(nullptr, "入力", "値", buffer, sizeof buffer, 0), IDCANCEL);
  EXPECT_EQ(sjis::ToUtf8(buffer), sjis::ToUtf8("アイ"));
}

TEST_F(OneLineInput, CtrlKeysThroughTheHook) {
  enum Keys { CtrlE, CtrlThenE, CtrlZ, CtrlDThenE, PlainE };
  struct Case {
    Keys keys;
    int result;
    const char* answer;
    const char* why;
  } cases[] = {
      {CtrlE, IDOK, "abc", "Ctrl+E is OK"},
      {CtrlThenE, IDOK, "abc", "Ctrl released, E a moment later: still OK, and no e typed"},
      {CtrlZ, IDCANCEL, "", "Ctrl+Z is Cancel"},
      {CtrlDThenE, IDOK, "abce", "the D took the Ctrl: the e is typed"},
      {PlainE, IDOK, "abce", "no Ctrl: the e is typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    char buffer[80] = "";
    HookedInput dialog(buffer, sizeof buffer);
    ScopedModals modals;
    modals.OnDialog(kInputDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      dd.Type("abc");
      switch (c.keys) {
        case CtrlE: dd.SendKey('E', MK_CONTROL); break;
        // The E arrives with no control modifier of its own, so the hook has to remember the Ctrl
        // key that came before it.
        case CtrlThenE:
          dd.SendKey(VK_CONTROL);
          dd.SendKey('E');
          break;
        case CtrlZ: dd.SendKey('Z', MK_CONTROL); break;
        case CtrlDThenE:
          dd.SendKey('D', MK_CONTROL);
          dd.Type("e");
          break;
        case PlainE: dd.Type("e"); break;
      }
      // In three rows the command key itself ends the dialog. After Ctrl+D and after a plain e it
      // is still open with its hook in place, and OK has to be pressed.
      if (!d.HasEnded()) {
        EXPECT_TRUE(KeyHookInstalled());
        dd.Press(IDOK);
      } else {
        EXPECT_FALSE(KeyHookInstalled()) << "the command key removes the hook first";
      }
      return -5;
    });
    EXPECT_EQ(dialog.Execute(), c.result);
    EXPECT_EQ(std::string(buffer), c.answer);
  }
}

// AskOneLine opens the dialog without a hook, so the key has no effect and IDCANCEL comes from the
// handler's return value.
TEST_F(OneLineInput, CtrlEDoesNothingWithoutTheHook) {
  char buffer[20] = "";
  ScopedModals modals;
  modals.OnDialog(kInputDialogId, [](TDialog& d) {
    DialogDriver(d).SendKey('E', MK_CONTROL);
    EXPECT_FALSE(d.HasEnded());
    return IDCANCEL;
  });
  EXPECT_EQ(AskOneLine(nullptr, "入力", "値", buffer, sizeof buffer, 0), IDCANCEL);
}

// A result of -5 means that Enter never reached the dialog: the handler's own value ended it, and
// the typed 7 was not delivered to the buffer.
TEST_F(OneLineInput, SwallowEnterFlagKeepsEnterFromTheDialogWhileTheHookIsInstalled) {
  struct Case {
    int swallow;
    bool hooked;
    int result;
  } cases[] = {{1, true, -5}, {0, true, IDOK}, {1, false, IDOK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.swallow) + (c.hooked ? " hooked" : " plain"));
    char buffer[20] = "";
    std::unique_ptr<MoInputDialog> dialog;
    if (c.hooked) dialog.reset(new HookedInput(buffer, sizeof buffer, c.swallow));
    else dialog.reset(new MoInputDialog(nullptr, kInputDialogId, "", "", buffer, sizeof buffer, 0));
    // HookedInput has set this already; the plain dialog gets it here, so the last row shows that
    // the flag alone does not hold Enter back.
    dialog->SwallowEnter = c.swallow;
    ScopedModals modals;
    modals.OnDialog(kInputDialogId, [](TDialog& d) {
      DialogDriver dd(d);
      dd.Type("7");
      dd.SendKey(VK_RETURN);
      return -5;
    });
    EXPECT_EQ(dialog->Execute(), c.result);
    EXPECT_EQ(std::string(buffer), c.result == IDOK ? "7" : "");
  }
}

TEST_F(OneLineInput, PlacedAtTheGivenScreenPointOrBelowItsParent) {
  char outer[20] = "", inner[20] = "";
  // Both dialogs have the same id, so the handlers are used in the order they are queued. The
  // second one runs while the first is still inside its own AskOneLine call.
  ScopedModals modals;
  modals.OnDialog(kInputDialogId, [&](TDialog& d) {
    TRect r = d.GetWindowRect();
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(CurrentDialog, &d);
    // A dialog opened from this one sits below and right of its corner.
    EXPECT_EQ(AskOneLine(&d, "入力", "値", inner, sizeof inner, 0), IDOK);
    EXPECT_EQ(CurrentDialog, &d) << "the inner dialog is gone; the outer one is current again";
    // Escape cancels the outer dialog only; the inner one has already returned IDOK and filled its
    // own buffer.
    DialogDriver(d).SendKey(VK_ESCAPE);
    return -5;
  });
  modals.OnDialog(kInputDialogId, [&](TDialog& d) {
    TRect r = d.GetWindowRect();
    // The inner dialog is given no position, so it is placed 180 right of and 250 below its
    // parent's corner, at 480, 550.
    EXPECT_EQ(r.left, 300 + 180);
    EXPECT_EQ(r.top, 300 + 250);
    DialogDriver dd(d);
    dd.Type("1");
    dd.Press(IDOK);
    return -5;
  });
  EXPECT_EQ(AskOneLine(nullptr, "入力", "値", outer, sizeof outer, 0, 300, 300), IDCANCEL);
  EXPECT_STREQ(inner, "1");
  EXPECT_EQ(CurrentDialog, nullptr);
}

TEST_F(OneLineInput, CaptionPromptAndHelpComeFromTheCaller) {
  ScopedOneLineAsker asker(AskOneLineWithDialog);
  char buffer[50] = "";
  ScopedModals modals;
  modals.OnDialog(kInputDialogId, [](TDialog& d) {
    EXPECT_EQ(sjis::ToUtf8(d.GetCaption()), sjis::ToUtf8("履歴"));
    DialogDriver dd(d);
    EXPECT_EQ(sjis::ToUtf8(dd.GetText(kInputPromptId)), sjis::ToUtf8("ファイル名を入れて下さい。"));
    // Help reports the context number given in the question and leaves the dialog open, so typing
    // can go on.
    dd.Press(kHelpButtonId);
    EXPECT_FALSE(d.HasEnded());
    // The question's length of 50 is one that converts to half width, so K123 comes back.
    dd.Type("Ｋ１２３");
    dd.Press(IDOK);
    return -5;
  });
  OneLineQuestion question{"履歴", "ファイル名を入れて下さい。", 50, 61321};
  EXPECT_EQ(AskOneLine(nullptr, question, buffer), IDOK);
  EXPECT_STREQ(buffer, "K123");
  EXPECT_EQ(modals.HelpContexts(), std::vector<unsigned>{61321});
}

// sendEvent delivers before it returns, so the caller can read the selection straight away. The
// release names the left button as the one that changed but no button as still held, which is how
// Qt reports a real release.
void ClickAt(QWidget* w, int x) {
  QPointF at(x, w->height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

TEST_F(OneLineInput, AClickInTheEditNeitherMovesTheCaretNorSelects) {
  // A plain edit under the same click shows that the click does arrive.
  struct Case {
    bool ipEdit;
    int start, end;
  } cases[] = {{true, 0, 6}, {false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ipEdit ? "IpEdit" : "TEdit");
    TDialog dialog(nullptr, kInputDialogId);
    TEdit* edit = c.ipEdit ? new IpEdit(&dialog, kInputEditId, 20) : new TEdit(&dialog, kInputEditId, 20);
    ASSERT_TRUE(dialog.Create());
    dialog.GetWidget()->show();
    edit->SetText("abcdef");
    edit->SetFocus();
    // With all six characters selected, a click at the left edge drops a plain edit's selection
    // and puts the caret at 0. IpEdit must still report 0 to 6.
    edit->SetSelection(0, 6);
    ClickAt(edit->GetWidget(), 1);
    int start = -1, end = -1;
    edit->GetSelection(start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    dialog.GetWidget()->hide();
  }
}

// A page is a text file named after its context number, and its first line must not be empty.
TEST(HelpPages, EveryContextOfTheBaseDialogsAndTheMainWindowHasAPage) {
  for (int id : {101, 61321, 6170}) {
    std::ifstream page(std::string(MOK_HELP_DIR) + "/" + std::to_string(id) + ".txt");
    ASSERT_TRUE(page.good()) << id;
    std::string first;
    std::getline(page, first);
    EXPECT_FALSE(first.empty()) << id;
  }
}

}  // namespace
