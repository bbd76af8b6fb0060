// The chart-number input over the number book of the own work folder,
// driven as the clerk works it.
#include "record/kan_input_dialog.h"

#include "core/pick_list_dialogs.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "record/number_book.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string BookLine(const char* kana, const char* name, const char* older, const char* patient) {
  char text[128];
  std::snprintf(text, sizeof text, "%-15s%-6s%-8s%-14s%-9s", kana, name, older, patient, "s45 3 12");
  return text;
}

const std::string kAoki = BookLine("ｱｵｷ ﾀﾛｳ", "a12", "", "青木太郎");
const std::string kIto = BookLine("ｲﾄｳ ﾊﾅｺ", "", "25k7", "伊藤花子");
const std::string kKato = BookLine("ｶﾄｳ ｼﾞﾛｳ", "k8", "", "加藤次郎");

// The top line of the dialog's book.
int TopOf(KanInputDialog& dialog) {
  for (TWindow* child : dialog.GetChildren())
    if (auto* list = dynamic_cast<TListBox*>(child); list && list->GetId() == kKanBookList) return list->GetTopIndex();
  ADD_FAILURE() << "no book list";
  return -1;
}

class ChartNumberInput : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings.SetWorkFolder(0, dir.folder()));
    KanInputDialog::WheelRest = 0;
  }
  void TearDown() override { KanInputDialog::WheelRest = 0; }

  std::string BookPath(const char* year) const { return dir.path() + "/bangobo" + year + ".txt"; }
  void WriteBook(const char* year, const std::string& text) { ASSERT_TRUE(WriteExactFile(BookPath(year), text)); }
  static std::string Book(const std::vector<std::string>& lines) {
    std::string text = "bangobo\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  }

  // Runs the dialog as the daily record opens it; the action works it and
  // may close it. The dialog's result. Boxes of the set-up are scripted
  // before, boxes of what the action does inside the action.
  int Run(const std::function<void(KanInputDialog&, DialogDriver&)>& action) {
    KanInputDialog dialog(nullptr, kKanInputDialogId, "患者ファイル選択", "ファイル名直後に/fで内容整理", result,
                          sizeof result, 61311);
    modals.OnDialog(kKanInputDialogId, [&](TDialog& d) {
      DialogDriver dd(d);
      action(dialog, dd);
      return IDCANCEL;
    });
    return dialog.Execute();
  }

  TempFolder dir;
  ScopedSettings settings;
  clock_source::ScopedPin clock{2026, 12, 14, 10, 0};
  ScopedModals modals;
  char result[50] = "";
};

TEST_F(ChartNumberInput, ListsThisYearsBookAsTheFileReads) {
  WriteBook("26", Book({kAoki, kIto}));
  EXPECT_EQ(Run([&](KanInputDialog& k, DialogDriver& dd) {
              EXPECT_STREQ(k.GetCaption(), "患者ファイル選択");
              EXPECT_EQ(dd.GetText(kKanPrompt), "ファイル名直後に/fで内容整理");
              // The file ends with a line end: an empty last line.
              EXPECT_EQ(dd.Rows(kKanBookList), (std::vector<std::string>{kAoki, kIto, ""}));
              EXPECT_EQ(dd.GetText(kKanYearCombo), "26");
              EXPECT_EQ(dd.Rows(kKanYearCombo).size(), 13u);
              EXPECT_EQ(dd.Rows(kKanYearCombo).back(), "12");
              EXPECT_EQ(dd.FocusedId(), kKanNameEdit);
            }),
            IDCANCEL);
}

// A line shows whole, birth date included, without scrolling: the widest
// line a book holds (every column filled, a full-width name, a two-digit
// month and day) measured in the list's own font.
TEST_F(ChartNumberInput, AWholeLineOfTheBookShowsBirthDateIncluded) {
  char widest[64];
  std::snprintf(widest, sizeof widest, "%-15s%-6s%-8s%-14s%-9s", "ﾜﾀﾅﾍﾞ ｼﾞｭﾝｲﾁﾛｳ", "k1234", "25k1234",
                "渡邊潤一郎太郎", "h10 12 31");
  ASSERT_EQ(std::strlen(widest), 52u);
  // Enough lines for the list's vertical scroll bar to take its room.
  WriteBook("26", Book(std::vector<std::string>(40, widest)));
  Run([&](KanInputDialog& k, DialogDriver&) {
    QListWidget* list = nullptr;
    for (TWindow* child : k.GetChildren())
      if (auto* l = dynamic_cast<TListBox*>(child); l && l->GetId() == kKanBookList)
        list = qobject_cast<QListWidget*>(l->GetWidget());
    ASSERT_NE(list, nullptr);
    k.GetWidget()->show();  // laid out as the clerk sees it
    QFontMetrics fm(list->font());
    const int textStart = 2;  // where the list draws a line's first character
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_LE(textStart + fm.horizontalAdvance(sjis::ToQString(widest)), list->viewport()->width());
    k.GetWidget()->hide();
  });
}

TEST_F(ChartNumberInput, WithoutABookTheListStaysEmpty) {
  modals.ExpectBox("番号簿がありません");
  Run([&](KanInputDialog&, DialogDriver& dd) {
    EXPECT_TRUE(dd.Rows(kKanBookList).empty());
    EXPECT_EQ(dd.GetText(kKanYearCombo), "");
  });
  EXPECT_EQ(modals.Box(0).caption, ApplicationBoxCaption());
}

// What comes back: the typed name cut to 17 bytes by OK and by Enter, with
// "/s" after it from the referral letter button; Cancel leaves the text the
// dialog started with, here a line picked from a list before.
TEST_F(ChartNumberInput, WhatTheButtonsHandBack) {
  WriteBook("26", Book({kAoki}));
  struct Case {
    const char* why;
    std::function<void(DialogDriver&)> act;
    int code;
    const char* result;
  } cases[] = {
      {"OK", [](DialogDriver& dd) { dd.SetText(kKanNameEdit, "k123/f"); dd.Press(IDOK); }, IDOK, "k123/f"},
      {"Enter in the edit is OK", [](DialogDriver& dd) { dd.Type("k5"); dd.SendKey(VK_RETURN); }, IDOK, "k5"},
      {"17 bytes at most", [](DialogDriver& dd) { dd.SetText(kKanNameEdit, "k123456789012345678"); dd.Press(IDOK); },
       IDOK, "k1234567890123456"},
      {"the referral letter", [](DialogDriver& dd) { dd.SetText(kKanNameEdit, "a12"); dd.Press(kKanReferralLetter); },
       IDOK, "a12/s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    result[0] = '\0';
    EXPECT_EQ(Run([&](KanInputDialog&, DialogDriver& dd) { c.act(dd); }), c.code);
    EXPECT_STREQ(result, c.result);
  }

  ScopedProgramState state;
  std::snprintf(PickedLine, kPickedLineSize, "1\t伊藤\tk7");
  result[0] = '\0';
  EXPECT_EQ(Run([&](KanInputDialog&, DialogDriver& dd) { EXPECT_EQ(dd.GetText(kKanNameEdit), "k7"); }), IDCANCEL);
  EXPECT_STREQ(result, "k7");
  EXPECT_EQ(PickedLine[0], '\0');
}

// A line picked from the book puts its chart name into the edit; a double
// click hands it back at once. A book of another year names that year's
// charts with the year in front.
TEST_F(ChartNumberInput, PickingALine) {
  WriteBook("26", Book({kAoki, kIto}));
  WriteBook("25", Book({kKato}));
  EXPECT_EQ(Run([&](KanInputDialog&, DialogDriver& dd) {
              dd.Select(kKanBookList, 1);
              EXPECT_EQ(dd.GetText(kKanNameEdit), "25k7");  // no name of this year: the older one
              EXPECT_EQ(dd.FocusedId(), kKanNameEdit);
              dd.Select(kKanBookList, 2);
              EXPECT_EQ(dd.GetText(kKanNameEdit), "");  // the empty last line
              dd.DoubleClick(kKanBookList, 0);
            }),
            IDOK);
  EXPECT_STREQ(result, "a12");

  result[0] = '\0';
  EXPECT_EQ(Run([&](KanInputDialog& k, DialogDriver& dd) {
              dd.SetText(kKanYearCombo, "25");
              dd.Press(kKanChangeYear);
              EXPECT_EQ(k.BookYear(), "25");
              EXPECT_EQ(dd.Rows(kKanBookList), (std::vector<std::string>{kKato, ""}));
              EXPECT_EQ(dd.FocusedId(), kKanNameEdit);
              dd.DoubleClick(kKanBookList, 0);
            }),
            IDOK);
  EXPECT_STREQ(result, "25k8");
}

// A year whose book is missing is said so; the book shown stays, and so
// does its year. A one-digit year is looked for as typed.
TEST_F(ChartNumberInput, AYearWithoutABook) {
  WriteBook("26", Book({kAoki}));
  WriteBook("5", Book({kKato}));
  Run([&](KanInputDialog& k, DialogDriver& dd) {
    modals.ExpectBox("番号簿がありません");
    dd.SetText(kKanYearCombo, "24");
    dd.Press(kKanChangeYear);
    EXPECT_EQ(dd.GetText(kKanYearCombo), "26");
    EXPECT_EQ(k.BookYear(), "26");
    EXPECT_EQ(dd.Rows(kKanBookList).size(), 2u);
    dd.SetText(kKanYearCombo, "5");
    dd.Press(kKanChangeYear);
    EXPECT_EQ(k.BookYear(), "5");
    EXPECT_EQ(dd.Rows(kKanBookList).front(), kKato);
  });
}

// A book long enough to scroll: three "ｱ" lines, then "ｲ", "ｶ" and "ｻ" lines.
std::vector<std::string> LongBook() {
  std::vector<std::string> lines = {kAoki, kAoki, kAoki};
  for (int i = 0; i < 30; ++i) lines.push_back(kIto);
  for (int i = 0; i < 30; ++i) lines.push_back(kKato);
  for (int i = 0; i < 30; ++i) lines.push_back(BookLine("ｻﾄｳ", "a1", "", "佐藤"));
  return lines;
}

// A kana button scrolls the book to the first line of its letter after the
// first two lines; the selection stays, and a letter no line begins with
// moves nothing.
TEST_F(ChartNumberInput, KanaButtonsScrollTheBook) {
  WriteBook("26", Book(LongBook()));
  Run([&](KanInputDialog& k, DialogDriver& dd) {
    dd.Select(kKanBookList, 5);
    struct Case {
      int button;
      int top;
    } cases[] = {{107, 33}, {102, 2}, {103, 3}, {112, 63}, {147, 63}, {125, 63}};
    for (const Case& c : cases) {
      dd.Press(c.button);
      EXPECT_EQ(TopOf(k), c.top) << c.button;
      EXPECT_EQ(dd.FocusedId(), kKanNameEdit);
    }
    EXPECT_EQ(dd.GetText(kKanNameEdit), "25k7") << "the selection did not move";

    // The arrow keys and the wheel move the book from there; the keys still
    // reach the edit.
    dd.SendKey(VK_DOWN);
    EXPECT_EQ(TopOf(k), 64);
    dd.SendKey(VK_UP);
    dd.SendKey(VK_UP);
    EXPECT_EQ(TopOf(k), 62);
    dd.Wheel(kKanBookList, 60);
    EXPECT_EQ(TopOf(k), 62);
    dd.Wheel(kKanBookList, 60);
    EXPECT_EQ(TopOf(k), 61);
    dd.SendKey(VK_PRIOR);
    EXPECT_EQ(TopOf(k), 41);
  });
}

TEST(BookScrolling, KeysAndWheel) {
  struct KeyCase {
    unsigned key;
    int top, count, next;
  } keys[] = {
      {VK_DOWN, 0, 5, 1},  {VK_DOWN, 5, 5, 5},  {VK_DOWN, 4, 5, 5},  // past the last line: the list ignores it
      {VK_UP, 3, 5, 2},    {VK_UP, 0, 5, 0},    {VK_NEXT, 0, 5, 5},  {VK_NEXT, 10, 100, 30},
      {VK_PRIOR, 7, 50, 0}, {VK_PRIOR, 45, 50, 25}, {'A', 3, 5, 3},
  };
  for (const KeyCase& c : keys) EXPECT_EQ(BookTopAfterKey(c.key, c.top, c.count), c.next) << c.key << " " << c.top;

  int rest = 0;
  EXPECT_EQ(BookTopAfterWheel(rest, 60, 10, 50), 10);   // half a notch moves nothing
  EXPECT_EQ(BookTopAfterWheel(rest, 60, 10, 50), 9);    // the second half moves a line up
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(BookTopAfterWheel(rest, -360, 10, 50), 13); // three notches down
  EXPECT_EQ(BookTopAfterWheel(rest, 240, 1, 50), 0);    // no further up than the first line
  EXPECT_EQ(rest, 0);
  EXPECT_EQ(BookTopAfterWheel(rest, -130, 49, 50), 50);
  EXPECT_EQ(rest, -10);
}

// Deleting the chosen line asks first and then takes it out of the book of
// the own work folder and out of the list; the dialog stays open.
TEST_F(ChartNumberInput, DeletingALine) {
  const std::string book = Book({kAoki, kIto, kKato});
  WriteBook("26", book);
  Run([&](KanInputDialog&, DialogDriver& dd) {
    modals.ExpectBox("番号簿から選択行を削除しますか", IDNO).ExpectBox("番号簿から選択行を削除しますか", IDYES);
    dd.Press(kKanDeleteLine);  // nothing chosen: nothing asked, nothing deleted
    dd.Select(kKanBookList, 1);
    dd.Press(kKanDeleteLine);  // No
    EXPECT_EQ(FileText(BookPath("26")), book);
    dd.Press(kKanDeleteLine);  // Yes
    EXPECT_EQ(dd.Rows(kKanBookList), (std::vector<std::string>{kAoki, kKato, ""}));
  });
  EXPECT_EQ(FileText(BookPath("26")), Book({kAoki, kKato}));
  EXPECT_EQ(modals.Box(0).caption, "");
}

// A book that could not be read is never written; a book that cannot be
// written is said so and keeps the line, in the file and in the list.
TEST_F(ChartNumberInput, ABookThatCannotBeReadOrWrittenStaysAsItIs) {
  modals.ExpectBox("番号簿がありません");
  Run([&](KanInputDialog&, DialogDriver& dd) { dd.Press(kKanDeleteLine); });
  EXPECT_FALSE(std::filesystem::exists(BookPath("26")));

  const std::string book = Book({kAoki, kIto});
  WriteBook("26", book);
  std::filesystem::create_directory(files::NewFilePath(dir.folder() + "bangobo26.txt"));
  Run([&](KanInputDialog&, DialogDriver& dd) {
    modals.ExpectBox("番号簿から選択行を削除しますか", IDYES).ExpectBox("bangobo26.txt に書き込めません");
    dd.Select(kKanBookList, 0);
    dd.Press(kKanDeleteLine);
    EXPECT_EQ(dd.Rows(kKanBookList).size(), 3u);
  });
  EXPECT_EQ(FileText(BookPath("26")), book);
}

// A damaged book (no first line of its own, a NUL, a character cut in
// half, a line far too long) is listed as far as it reads, each line cut on
// a character boundary; looking at it writes nothing.
TEST_F(ChartNumberInput, ADamagedBookIsListedAndLeftAsItIs) {
  const std::string nul(1, '\0');
  const std::string book = "\xB1\xB5\xB7\r\nk1" + nul + "x\r\n" + std::string(60, '\x82') + "\n\x81";
  WriteBook("26", book);
  Run([&](KanInputDialog&, DialogDriver& dd) {
    std::vector<std::string> rows = dd.Rows(kKanBookList);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "k1");       // up to its NUL
    EXPECT_EQ(rows[1].size(), 54u);  // 27 whole characters of the 55 bytes a line may show
    dd.Select(kKanBookList, 1);
    dd.Select(kKanBookList, 2);
    dd.Press(107);
    dd.SendKey(VK_NEXT);
  });
  EXPECT_EQ(FileText(BookPath("26")), book);
}

// The do-list editor is started from the current folder on the chart of
// the name typed (its first 7 bytes); a missing one is said so and the
// dialog stays open.
TEST_F(ChartNumberInput, TheDoListEditor) {
  WriteBook("26", Book({kAoki}));
  ScopedCurrentFolder here(dir.path());
  Run([&](KanInputDialog&, DialogDriver& dd) {
    modals.ExpectBox("プログラムは実行できません。 ErrNo=2");
    dd.SetText(kKanNameEdit, "k123456789");
    dd.Press(kKanEditDoList);
  });
  EXPECT_EQ(modals.Box(0).owner, "");
  EXPECT_EQ(modals.Box(0).caption, "");

  // The editor tells what it was given through a pipe, so the test waits
  // for it without guessing how long it takes to start.
  std::string pipe = dir.path() + "/said";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string editor = dir.path() + "/ViveduvEzEzoz.exe";
  ASSERT_TRUE(WriteExactFile(editor, "#!/bin/sh\necho \"$1\" > said\n"));
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  Run([&](KanInputDialog&, DialogDriver& dd) {
    dd.SetText(kKanNameEdit, "k123456789");
    dd.Press(kKanEditDoList);
  });
  ASSERT_EQ(modals.Boxes().size(), 1u) << "the editor did not start";
  std::ifstream said(pipe);
  std::string argument;
  std::getline(said, argument);
  EXPECT_EQ(argument, dir.path() + "/k/k123456");
}

}  // namespace
