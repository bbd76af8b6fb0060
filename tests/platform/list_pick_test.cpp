// A person's pick in a list or a combo reaches the dialog once the pick is in
// place: the handler reads the row that was clicked, never the one before.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/key_codes.h"
#include "platform/modal_driver.h"
#include "tests/common/modal_test.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>

namespace {

const int kPickDialog = 9010;
const int kName = 101, kList = 110, kCombo = 120, kDropList = 121;

const DialogTemplateRegistrar kPickTemplate{{kPickDialog, 200, 150, "ＭＳ ゴシック", 9, "選択",
    {
        {kName, ControlKind::Edit, "", 10, 5, 80, 12, WS_TABSTOP},
        {kList, ControlKind::ListBox, "", 10, 22, 100, 60, WS_VSCROLL},
        {kCombo, ControlKind::ComboBox, "", 10, 90, 60, 60, 0},
        {kDropList, ControlKind::ComboBox, "", 80, 90, 60, 60, CBS_DROPDOWNLIST},
        {IDOK, ControlKind::Button, "OK", 150, 130, 36, 14, 0},
    }}};

// Each handler writes down what it reads back from its control.
class PickDialog : public TDialog {
  DECLARE_RESPONSE_TABLE(PickDialog);

public:
  PickDialog() : TDialog(nullptr, kPickDialog) {
    name = new TEdit(this, kName, 20);
    list = new TListBox(this, kList);
    combo = new TComboBox(this, kCombo, 8);
    dropList = new TComboBox(this, kDropList);
  }

  void SetupWindow() override {
    TDialog::SetupWindow();
    for (const char* row : {"c1", "a1", "b1", "カナ"}) list->AddString(row);
    for (const char* day : {"7", "14", "28"}) {
      combo->AddString(day);
      dropList->AddString(day);
    }
    name->SetFocus();
  }

  void EvListPick() { log += "pick:" + Selected() + " "; }
  void EvListDouble() { log += "double:" + Selected() + " "; }
  void EvComboPick() { log += "combo:" + combo->Text() + "@" + std::to_string(combo->GetSelIndex()) + " "; }
  void EvComboCloseUp() { log += "closeup:" + combo->Text() + " "; }
  void EvDropListPick() { log += "drop:" + dropList->Text() + " "; }

  std::string Selected() const { return list->GetSelIndex() < 0 ? "none" : list->StringAt(list->GetSelIndex()); }

  TEdit* name;
  TListBox* list;
  TComboBox* combo;
  TComboBox* dropList;
  std::string log;
};

DEFINE_RESPONSE_TABLE(PickDialog, TDialog,
  EV_NOTIFY(kList, LBN_SELCHANGE, EvListPick),
  EV_NOTIFY(kList, LBN_DBLCLK, EvListDouble),
  EV_NOTIFY(kCombo, CBN_SELCHANGE, EvComboPick),
  EV_NOTIFY(kCombo, CBN_CLOSEUP, EvComboCloseUp),
  EV_NOTIFY(kDropList, CBN_SELCHANGE, EvDropListPick));

// The mouse as the window system hands it over: to the dialog's window at
// the middle of a row, which gives it to the widget under that point.
class Mouse {
public:
  explicit Mouse(TListBox& list) : list_(static_cast<QListWidget*>(list.GetWidget())) {}

  void Send(int row, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* viewport = list_->viewport();
    QPoint at = list_->visualItemRect(list_->item(row)).center();
    QWidget* top = viewport->window();
    QPointF inTop(viewport->mapTo(top, at));
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, inTop, inTop, QPointF(viewport->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(top->windowHandle(), &e);
    QCoreApplication::sendPostedEvents();
  }
  void Click(int row, Qt::MouseButton button = Qt::LeftButton) {
    Send(row, QEvent::MouseButtonPress, button);
    Send(row, QEvent::MouseButtonRelease, button);
  }
  void DoubleClick(int row) {
    Click(row);
    Send(row, QEvent::MouseButtonDblClick);
    Send(row, QEvent::MouseButtonRelease);
  }

private:
  QListWidget* list_;
};

TEST(ListPick, TheHandlerReadsTheRowThatWasClicked) {
  PickDialog d;
  ScopedModals modals;
  modals.OnDialog(kPickDialog, [&](TDialog&) {
    Mouse mouse(*d.list);
    mouse.Click(2);  // a first click, nothing selected before
    mouse.Click(1);  // another row
    mouse.Click(0);
    mouse.Click(0);  // the same row again still counts
    EXPECT_EQ(d.log, "pick:b1 pick:a1 pick:c1 pick:c1 ");
    d.log.clear();
    mouse.DoubleClick(3);  // the first click picks, the second is the double click
    EXPECT_EQ(d.log, "pick:カナ double:カナ ");
    d.log.clear();
    mouse.Click(1, Qt::RightButton);  // only the left button picks
    EXPECT_EQ(d.log, "");
    EXPECT_EQ(d.Selected(), "カナ");
    d.list->SetSelIndex(1);  // the program's own choice is silent
    EXPECT_EQ(d.log, "");
    return IDCANCEL;
  });
  d.Execute();
}

TEST(ListPick, AKeyThatMovesTheSelectionReportsTheNewRow) {
  PickDialog d;
  ScopedModals modals;
  modals.OnDialog(kPickDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Select(kList, 1);
    d.log.clear();
    dd.SendKey(VK_DOWN);
    dd.SendKey(VK_UP);
    dd.SendKey(VK_UP);
    dd.SendKey(VK_UP);  // already on the first row: nothing moves
    EXPECT_EQ(d.log, "pick:b1 pick:a1 pick:c1 ");
    return IDCANCEL;
  });
  d.Execute();
}

TEST(ListPick, TheDriverClicksAsAPersonDoes) {
  PickDialog d;
  ModalDriver modals;  // one failure is expected below
  modals.OnDialog(kPickDialog, [&](TDialog& dialog) {
    DialogDriver dd(dialog);
    dd.Select(kList, 2);
    dd.Select(kList, 0);
    EXPECT_EQ(dd.FocusedId(), kList);  // a click gives the list the focus
    dd.DoubleClick(kList, 1);
    EXPECT_EQ(d.log, "pick:b1 pick:c1 pick:a1 double:a1 ");
    d.log.clear();
    // A combo's pick comes from its open list; its close-up comes after the
    // pick, so both read the picked text.
    dd.Select(kCombo, 1);
    dd.Select(kCombo, 0);
    dd.Select(kDropList, 2);
    dd.Select(kDropList, 0);
    EXPECT_EQ(d.log, "combo:14@1 closeup:14 combo:7@0 closeup:7 drop:28 drop:7 ");
    d.log.clear();
    // A list nobody can click picks nothing, and says so.
    d.list->GetWidget()->setEnabled(false);
    EXPECT_FALSE(dd.Select(kList, 3));
    EXPECT_EQ(d.log, "");
    EXPECT_EQ(d.Selected(), "a1");
    return IDCANCEL;
  });
  d.Execute();
  ASSERT_EQ(modals.Failures().size(), 1u);
  EXPECT_NE(modals.Failures()[0].find("row 3 of list 110 cannot be clicked"), std::string::npos);
}

}  // namespace
