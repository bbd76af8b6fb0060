// Characters typed into a control whose class takes WM_CHAR, and the line
// operations of multi-line edits that such controls write with.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/key_filter.h"
#include "platform/dialog_template.h"
#include "tests/common/modal_test.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a small dialog whose first edit records the characters it is sent, and checks which keys
// reach that handler and which reach the edit's own text. The typing tests script the dialog: the
// script passed to OnDialog runs inside Execute, and the recorded bytes are compared once Execute
// has returned. The line test only calls Create, then uses DeleteLine and Insert directly on the
// same kind of edit.
const int kCharDialog = 9006;
const DialogTemplateRegistrar kCharTemplate{{kCharDialog, 200, 100, "ＭＳ ゴシック", 9, "",
    {
        {101, ControlKind::Edit, "", 10, 10, 120, 40, ES_MULTILINE},
        {102, ControlKind::Edit, "", 10, 60, 120, 12, 0},
        {2, ControlKind::Button, "ｷｬﾝｾﾙ", 150, 22, 36, 14, 0},
        {1, ControlKind::Button, "OK", 150, 40, 36, 14, 0},
    }}};

// An edit that keeps the characters it is sent, and lets the edit itself
// take the letter "x".
class CharEdit : public TEdit {
  DECLARE_RESPONSE_TABLE(CharEdit);

public:
  CharEdit(TWindow* parent, int id) : TEdit(parent, id) {}
  // The key is stored before the default processing, so an "x" shows up both in chars and in the
  // edit's text, while any other key shows up in chars alone.
  void EvChar(unsigned key, unsigned repeatCount, unsigned) {
    chars.push_back(key);
    repeats += repeatCount;
    if (key == 'x') DefaultProcessing();
  }
  std::vector<unsigned> chars;
  unsigned repeats = 0;
};

DEFINE_RESPONSE_TABLE(CharEdit, TEdit, EV_WM_CHAR);

class CharDialog : public TDialog {
public:
  CharDialog() : TDialog(nullptr, kCharDialog) {
    taker = new CharEdit(this, 101);
    plain = new TEdit(this, 102);
  }
  void SetupWindow() override {
    TDialog::SetupWindow();
    hook_ = InstallKeyHook();
    taker->SetFocus();
  }
  ~CharDialog() override { RemoveKeyHook(hook_); }
  CharEdit* taker;
  TEdit* plain;

private:
  // Stays 0 until SetupWindow has run; the destructor hands it to RemoveKeyHook either way.
  KeyHookHandle hook_ = 0;
};

std::vector<unsigned> Bytes(const std::string& sjis) {
  std::vector<unsigned> out;
  // Without the cast, a byte such as 0xB1 would be sign-extended where char is signed and never
  // equal the value the handler stored.
  for (char c : sjis) out.push_back(static_cast<unsigned char>(c));
  return out;
}

TEST(CharInput, TypedCharactersReachTheHandlerAsShiftJisBytesAndNotTheEdit) {
  CharDialog d;
  ScopedModals modals;
  modals.OnDialog(kCharDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Type("kaｱ錠");
    dd.SendKey(VK_RETURN);
    dd.SendKey(VK_SPACE);
    dd.SendKey(VK_BACK);
    dd.SendKey(VK_LEFT);    // types nothing
    dd.SendKey(VK_ESCAPE);  // the dialog's
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(d.taker->GetWidget(), &del);  // as X11 reports it
    EXPECT_EQ(dd.GetText(101), "") << "every character was taken by the handler";
    dd.Type("x");
    EXPECT_EQ(dd.GetText(101), "x") << "the handler let the edit take this one";
    // A plain edit of the same dialog types as always.
    dd.Focus(102);
    dd.Type("ab");
    EXPECT_EQ(dd.GetText(102), "ab");
    return IDCANCEL;
  });
  d.Execute();
  std::vector<unsigned> expected = Bytes("kaｱ錠");
  // The five bytes of the typed text (k, a, one for ｱ, two for 錠) and these four make nine, each
  // with a repeat count of 1. Left, Escape and Delete are absent because they must not arrive as
  // characters, though the Delete event carries the text 0x7F.
  for (unsigned c : {13u, 32u, 8u, unsigned('x')}) expected.push_back(c);
  EXPECT_EQ(d.taker->chars, expected);
  EXPECT_EQ(d.taker->repeats, expected.size());
}

TEST(CharInput, TextCommittedByTheInputMethodIsTypedAndItsCompositionLeftAlone) {
  CharDialog d;
  ScopedModals modals;
  modals.OnDialog(kCharDialog, [&](TDialog& dialog) {
    QWidget* edit = d.taker->GetWidget();
    QInputMethodEvent composing(QStringLiteral("やく"), {});
    QApplication::sendEvent(edit, &composing);
    EXPECT_TRUE(d.taker->chars.empty()) << "nothing is typed while the text is being composed";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("薬"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(DialogDriver(dialog).GetText(101), "");
    return IDCANCEL;
  });
  d.Execute();
  // One committed character arrives as two calls, one for each of its Shift-JIS bytes.
  EXPECT_EQ(d.taker->chars, Bytes("薬"));
}

TEST(EditLines, DeletingALineKeepsTheOthersAndTheCaretStaysForAnInsert) {
  struct Case {
    const char* text;
    int line;
    const char* insert;
    const char* result;
    const char* why;
  } cases[] = {
      {"a\r\nb\r\nc", 1, "", "a\r\nc", "a middle line goes with its line end"},
      {"a\r\nb\r\n", 2, "3.5", "a\r\nb\r\n3.5", "the empty last line takes the insert"},
      {"a\r\nb", 1, "", "a\r\n", "the last line only loses its text"},
      {"a\r\nb\r\nc", 0, "x\r\n", "x\r\nb\r\nc", "the first line replaced"},
      {"薬", 0, "2", "2", "a single line"},
  };
  for (const Case& c : cases) {
    CharDialog d;
    ASSERT_TRUE(d.Create());
    d.taker->SetText(c.text);
    ASSERT_TRUE(d.taker->DeleteLine(c.line)) << c.why;
    d.taker->Insert(c.insert);
    char buffer[64];
    d.taker->GetText(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), c.result) << c.why;
  }
  CharDialog d;
  ASSERT_TRUE(d.Create());
  d.taker->SetText("a");
  EXPECT_FALSE(d.taker->DeleteLine(1)) << "no such line";
}

}  // namespace
