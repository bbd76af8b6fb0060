// Text an input method gives that Shift-JIS cannot hold (𠮷 and the like)
// is never stored as "?"s: a dialog's OK is refused, naming the character,
// until the user changes it.
#include "platform/control_widgets.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/key_codes.h"
#include "platform/modal_driver.h"
#include "tests/common/modal_test.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kNameDialog = 9011;
const int kName = 101, kNote = 102, kKind = 103, kSearch = 104;

const DialogTemplateRegistrar kNameTemplate{{kNameDialog, 220, 120, "ＭＳ ゴシック", 9, "氏名",
    {
        {kName, ControlKind::Edit, "", 10, 5, 120, 12, WS_TABSTOP},
        {kNote, ControlKind::Edit, "", 10, 22, 120, 40, ES_MULTILINE},
        {kKind, ControlKind::ComboBox, "", 10, 66, 80, 60, 0},
        {kSearch, ControlKind::Edit, "", 10, 84, 120, 12, 0},
        {IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 170, 80, 36, 14, 0},
        {IDOK, ControlKind::Button, "OK", 170, 100, 36, 14, 0},
    }}};

// An edit whose class takes the typed characters itself, as the program's
// search edits do.
class SearchEdit : public TEdit {
  DECLARE_RESPONSE_TABLE(SearchEdit);

public:
  SearchEdit(TWindow* parent, int id) : TEdit(parent, id) {}
  void EvChar(unsigned key, unsigned, unsigned) { chars.push_back(key); }
  std::vector<unsigned> chars;
};

DEFINE_RESPONSE_TABLE(SearchEdit, TEdit, EV_WM_CHAR);

class NameDialog : public TDialog {
  DECLARE_RESPONSE_TABLE(NameDialog);

public:
  NameDialog() : TDialog(nullptr, kNameDialog) {
    name = new TEdit(this, kName, 21);
    note = new TEdit(this, kNote);
    kind = new TComboBox(this, kKind, 21);
    search = new SearchEdit(this, kSearch);
  }
  void SetupWindow() override {
    TDialog::SetupWindow();
    name->SetFocus();
  }
  // What OK stores.
  void CmOk() {
    stored = name->Text() + "|" + note->Text() + "|" + kind->Text() + "|" + search->Text();
    CloseWindow(IDOK);
  }

  TEdit* name;
  TEdit* note;
  TComboBox* kind;
  SearchEdit* search;
  std::string stored;
};

DEFINE_RESPONSE_TABLE(NameDialog, TDialog, EV_COMMAND(IDOK, CmOk));

QString SelectedText(TDialog& d, int id) {
  QWidget* w = d.GetControls().Find(id);
  if (auto* c = qobject_cast<QComboBox*>(w)) w = c->lineEdit();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->selectedText();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->textCursor().selectedText();
  return QString();
}

const char kYoshi[] = "\xF0\xA0\xAE\xB7";  // 𠮷 (U+20BB7) in UTF-8

TEST(UnstorableText, OkIsRefusedNamingTheCharacterUntilItIsChanged) {
  struct Case {
    const char* what;
    int control;
    std::string before;  // typed first (Shift-JIS)
    std::string box;
  };
  const std::vector<Case> cases = {
      {"a name", kName, "吉田", "3文字目の文字（U+20BB7）は保存できない文字です。文字を変えて下さい。"},
      {"the second line of a note", kNote, "胸部\r\n腹", "2行目の2文字目の文字（U+20BB7）は保存できない文字です。"},
      {"a combo's edit", kKind, "", "1文字目の文字（U+20BB7）は"},
      {"an edit that takes the characters itself", kSearch, "", "1文字目の文字（U+20BB7）は"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NameDialog d;
    ScopedModals modals;
    modals.OnDialog(kNameDialog, [&](TDialog& dialog) {
      DialogDriver dd(dialog);
      if (!c.before.empty()) dd.SetText(c.control, c.before);
      dd.Focus(c.control);
      if (c.control == kNote) dd.SendKey(VK_END, MK_CONTROL);  // to the end of the note
      dd.Compose(std::string(kYoshi) + u8"男");
      EXPECT_TRUE(d.search->chars.empty());  // never typed as "?"s
      modals.ExpectBox(c.box);
      dd.Press(IDOK);
      if (c.control == kName) {
        modals.ExpectBox(c.box);
        dd.SendKey(VK_RETURN);  // Enter means OK as well
      }
      EXPECT_EQ(d.stored, "");
      // The user is shown where it is.
      EXPECT_EQ(dd.FocusedId(), c.control);
      EXPECT_EQ(SelectedText(dialog, c.control), QString::fromUtf8(kYoshi));
      dd.SetText(c.control, "吉男");
      dd.Press(IDOK);
      return IDCANCEL;
    });
    EXPECT_EQ(d.Execute(), IDOK);
    EXPECT_NE(d.stored.find("吉男"), std::string::npos);
  }
}

TEST(UnstorableText, CharactersShiftJisHoldsAndCancelAreNotRefused) {
  NameDialog d;
  ScopedModals modals;
  modals.OnDialog(kNameDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    // The input method's wave dash and the like have their Shift-JIS forms.
    dd.Compose(u8"髙﨑〜①");
    dd.Press(IDOK);
    return IDCANCEL;
  });
  EXPECT_EQ(d.Execute(), IDOK);
  EXPECT_EQ(d.stored, "髙﨑～①|||");

  NameDialog cancelled;
  modals.OnDialog(kNameDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Compose(kYoshi);
    dd.Press(IDCANCEL);
    return IDOK;
  });
  EXPECT_EQ(cancelled.Execute(), IDCANCEL);
}

}  // namespace
