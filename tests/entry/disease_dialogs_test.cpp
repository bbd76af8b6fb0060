// The disease table and the free-text disease dialog on the demo clinic's
// disease lists, driven through their controls as a person works them.
#include "core/diacode_dialog.h"
#include "core/disease_coding.h"
#include "core/pick_list_dialogs.h"
#include "entry/disease_table_dialog.h"
#include "entry/disease_text_dialog.h"
#include "platform/controls.h"
#include "tests/core/tables_test_support.h"
#include "tests/entry/disease_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace disease_table;

namespace {

// The day an empty start or outcome date falls back to: a row saved without a date is expected as
// "24 6  12 ", with the year in two digits.
const DateYmd kVisit{2024, 6, 12};
constexpr char kPatient[] = "佐藤　和夫";
constexpr char kTooMany[] = "病名が多すぎます。整理してください。";

std::string Utf8(const std::string& s) { return sjis::ToUtf8(s); }

// Counts characters, not bytes. A kana takes two bytes in the records' encoding, so 19 of them
// make 38 bytes, the most that fits a name limit of 39 without splitting a character.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Records as bytes, one a line with "|" for a NUL, for a readable failure.
std::string Shown(const std::string& bytes) {
  // The bytes are cut at the fixed record width before anything else, so a record that is shifted
  // or has the wrong length shows up as a broken line in the failure.
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += kDiseaseWidth) {
    std::string r = bytes.substr(i, kDiseaseWidth);
    for (char& c : r)
      if (c == '\0') c = '|';
    out += Utf8(r) + "\n";
  }
  return out;
}

// A record's text up to its NUL, as the free-text dialog lists it.
std::string TextOf(const std::string& record) { return record.substr(0, record.find('\0')); }

// Gives each test the demo tables, a blank record buffer and scripted modals. A test fills the
// buffer, hands RunTable or RunText a function that works the controls while the dialog is open,
// and then compares the buffer bytes. Boxes and nested dialogs must be announced on modals before
// the press that opens them.
class DiseaseDialogs : public TablesTest {
protected:
  void SetUp() override {
    UseDemo();
    ScopedModals quiet;
    // A failed load is fatal here, so the test body does not run against missing tables.
    ASSERT_EQ(kTablesLoaded, Load());
    // WheelRest belongs to the class, not to one dialog, so a part of a wheel notch left by one
    // test would move the list in the next. It is cleared both before and after.
    DiagDialog2::WheelRest = 0;
    // A record of spaces is an empty one. The dialogs write unused places back as spaces too, so
    // expected buffers are padded the same way.
    std::memset(buffer, ' ', sizeof buffer);
  }
  void TearDown() override { DiagDialog2::WheelRest = 0; }

  // Runs the disease table on the buffer; act works it as a person would.
  void RunTable(const std::function<void(DialogDriver&, DiagDialog2&)>& act) {
    // The handler is called from within Execute below, so act can be captured by reference. It has
    // to be registered before the dialog runs.
    modals.OnDialog(kDialogId, [&act](TDialog& d) {
      DialogDriver dd(d);
      // The cast holds because the dialog run under this id is the DiagDialog2 constructed below.
      act(dd, static_cast<DiagDialog2&>(d));
      return IDCANCEL;
    });
    DiagDialog2 dialog(nullptr, kDialogId, "", buffer, kVisit, kPatient);
    // Closed with the cancel code after OK as well: the buffer tells.
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
  }
  // The counterpart of RunTable for the free-text dialog. It takes no patient, and its caption is
  // the text passed in here.
  void RunText(const std::function<void(DialogDriver&, DiagDialog&)>& act) {
    modals.OnDialog(disease_text::kDialogId, [&act](TDialog& d) {
      DialogDriver dd(d);
      act(dd, static_cast<DiagDialog&>(d));
      return IDCANCEL;
    });
    DiagDialog dialog(nullptr, disease_text::kDialogId, "不要の病名を削除して下さい。", buffer, kVisit);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
  }
  // The choice dialog of the coding comes next: tick candidate name row and
  // press button.
  void OnChoice(int nameRow, int button) {
    // Captured by value, because the handler runs after OnChoice has returned. Several calls in a
    // row queue up and are answered in that order.
    modals.OnDialog(diacode::kDialogId, [nameRow, button](TDialog& d) {
      DialogDriver dd(d);
      // A row of -1 ticks no candidate, for the buttons that need no choice.
      if (nameRow >= 0) dd.SetCheck(diacode::kNameBoxes[nameRow], true);
      dd.Press(button);
      return IDCANCEL;
    });
  }

  ScopedModals modals;
  // Holds 14 records of kDiseaseWidth bytes. Both dialogs work on it directly and change it only
  // when OK is accepted.
  DiseaseRecords buffer;
};

// Last month's list: a long disease of a specific kind that was cured,
// cut into two records, a disease of this month only, one kept as text.
const std::string kLongHead = Repeat("あ", 19);
// A leading "=" marks a record that continues the name in the one before it. Together with
// kLongHead this is a name of 26 characters, or 52 bytes, cut after 19.
const std::string kLongRest = "=" + Repeat("あ", 7);
void PutLastMonth(DiseaseRecords& buffer) {
  // Each date is nine bytes: year, month and day, three bytes each and padded with spaces. In an
  // end date the last byte carries the outcome, so "24 6  10h" is cured on 10 June 2024. A "*"
  // after the name means this month only, a "+" kept as text.
  PutRecords(buffer, {RecordBytes("高血圧症", 'p', "19 4  10 "), RecordBytes(kLongHead, 'c', "24 5  1  ", "24 6  10h"),
                      RecordBytes(kLongRest, ' ', "24 5  1  "), RecordBytes("胃潰瘍*", 'e', "24 5  1  "),
                      RecordBytes("ぶどう膜炎+", ' ', "24 5  20 ")});
}

TEST_F(DiseaseDialogs, TheTableListsEachRecordInARowAndWritesItBackUnchanged) {
  PutLastMonth(buffer);
  const std::string before = BufferBytes(buffer);
  RunTable([](DialogDriver& dd, DiagDialog2& dialog) {
    EXPECT_EQ(Utf8(dialog.GetCaption()), Utf8("佐藤　和夫 様 日付空欄は当日と解釈 病名ﾘｽﾄｸﾘｯｸで病名欄に入力されます"));
    // The date boxes show eight of the nine bytes, so "24 5  1  " appears as "24 5  1 " and the
    // outcome letter goes to its own combo. The "*" is taken off the name, while "+" and "=" stay
    // visible.
    struct Row {
      std::string name, kind, start, outcome, end;
    } rows[] = {
        {"高血圧症", "疼痛", "19 4  10", "", ""},
        {kLongHead, "特定", "24 5  1 ", "治癒", "24 6  10"},
        {kLongRest, "", "24 5  1 ", "", ""},
        {"胃潰瘍", "習慣", "24 5  1 ", "", ""},
        {"ぶどう膜炎+", "", "24 5  20", "", ""},
        {"", "", "", "", ""},
    };
    for (int r = 0; r < 6; ++r) {
      EXPECT_EQ(Utf8(dd.GetText(kNameEdits[r])), Utf8(rows[r].name)) << r;
      EXPECT_EQ(Utf8(dd.GetText(kKindCombos[r])), Utf8(rows[r].kind)) << r;
      EXPECT_EQ(dd.GetText(kStartEdits[r]), rows[r].start) << r;
      EXPECT_EQ(Utf8(dd.GetText(kOutcomeCombos[r])), Utf8(rows[r].outcome)) << r;
      EXPECT_EQ(dd.GetText(kEndEdits[r]), rows[r].end) << r;
    }
    // The focus waits in the first free row, the sixth after five records.
    EXPECT_EQ(dd.FocusedId(), kNameEdits[5]);
    EXPECT_EQ(dd.GetText(kListLabel), "diag.ref");
    EXPECT_EQ(dd.Rows(kNameList).size(), size_t(DiseaseListView(DiseaseNameList[kDiagRef]).Lines() - 1));
    EXPECT_EQ(dd.Rows(kKindCombos[11]).size(), 3u);
    dd.Press(IDOK);
  });
  // Nothing asked: every name is listed, a piece, or kept as text for good.
  EXPECT_EQ(Shown(BufferBytes(buffer)), Shown(before));
}

// Rows are stored by start date, not in the order typed: 2018/4/1, 2024/6/1, then the undated row
// on the visit date. Of the cut name only the first piece carries the kind, the outcome and the
// end date; the piece with "=" repeats the start date alone. The rows left empty in between take
// no record.
TEST_F(DiseaseDialogs, TypedRowsAreCodedCutDatedAndSortedAndAnEmptiedRowIsThatRowOnly) {
  PutRecords(buffer, {RecordBytes("胃潰瘍", ' ', "24 5  1  ")});
  const std::string longName = Repeat("あ", 26);  // 52 bytes
  RunTable([&](DialogDriver& dd, DiagDialog2&) {
    dd.SetText(kNameEdits[0], "");  // the first row emptied: that disease goes
    dd.SetText(kNameEdits[1], "アルツハイマー型認知症@の疑い");
    dd.SetText(kStartEdits[1], "24 6 1");
    dd.SetText(kNameEdits[2], longName);
    dd.Select(kKindCombos[2], 0);     // 特定
    dd.Select(kOutcomeCombos[2], 0);  // 治癒, its date left empty
    dd.SetText(kNameEdits[4], "高血圧症");
    // An era date: Heisei 30 is 1988 + 30 = 2018, stored as "18 4  1  ".
    dd.SetText(kStartEdits[4], "h30.4.1");
    dd.SetCheck(kThisMonthBoxes[4], true);
    dd.Press(IDOK);
  });
  const std::string expected = RecordBytes("高血圧症*", ' ', "18 4  1  ") +
                               RecordBytes("アルツハイマー型認知症@の疑い", ' ', "24 6  1  ") +
                               RecordBytes(Repeat("あ", 19), 'c', "24 6  12 ", "24 6  12h") +
                               RecordBytes("=" + Repeat("あ", 7), ' ', "24 6  12 ") +
                               std::string(10 * kDiseaseWidth, ' ');
  EXPECT_EQ(Shown(BufferBytes(buffer)), Shown(expected));
}

TEST_F(DiseaseDialogs, ANameChosenInTheCodingKeepsWhatWasTypedAfterIt) {
  RunTable([&](DialogDriver& dd, DiagDialog2&) {
    // Only the disease name before "@" is put to the coding, so the modifier and the remark after
    // "_" survive the replacement. In the third row the Japanese comma separates two diseases; it
    // comes back as ",", and only the first part raises a question.
    dd.SetText(kNameEdits[0], "アルツハイマ@の疑い_軽度");
    dd.SetText(kNameEdits[1], "アルツハイマ");
    dd.SetText(kNameEdits[2], "アルツハ、胃潰瘍");
    // The three answers are queued before OK is pressed, since that one press codes all rows from
    // the top down.
    OnChoice(0, diacode::kUseSelected);      // row 1: the first candidate
    OnChoice(-1, diacode::kKeepTextAlways);  // row 2: text from now on
    OnChoice(1, diacode::kUseSelected);      // row 3, its first part
    dd.Press(IDOK);
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[0])), Utf8("アルツハイマー型認知症@の疑い_軽度"));
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[1])), Utf8("アルツハイマ+"));
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[2])), Utf8("アルツハイマー病,胃潰瘍"));
  });
  // All three rows get the visit date, so sorting by date leaves them in row order and buffer[0]
  // to buffer[2] match the rows.
  EXPECT_EQ(Utf8(std::string(DiseaseRecord(buffer[0]).Name())), Utf8("アルツハイマー型認知症@の疑い_軽度"));
  EXPECT_EQ(Utf8(std::string(DiseaseRecord(buffer[1]).Name())), Utf8("アルツハイマ+"));
  EXPECT_EQ(Utf8(std::string(DiseaseRecord(buffer[2]).Name())), Utf8("アルツハイマー病,胃潰瘍"));
}

// 疑い marks the disease with the modifier master's "の疑い", which the coding
// knows: the suspected disease is stored with its code and the modifier's.
TEST_F(DiseaseDialogs, SuspectedIsTheMastersModifierAndIsCoded) {
  RunTable([&](DialogDriver& dd, DiagDialog2&) {
    dd.SetText(kNameEdits[0], "アルツハイマー型認知症");
    dd.Press(kSuspected);
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[0])), Utf8("アルツハイマー型認知症@の疑い"));
    dd.Press(IDOK);  // coded without a question
  });
  const std::string stored(DiseaseRecord(buffer[0]).Name());
  EXPECT_EQ(Utf8(stored), Utf8("アルツハイマー型認知症@の疑い"));
  ModifierCodes modifiers;
  char supplement[64];
  // Coding the stored name again shows that it resolves without a dialog: the result is the
  // disease code, and the modifier's code arrives in modifiers.
  EXPECT_EQ(CodeDiseaseName(nullptr, stored.c_str(), modifiers, supplement, sizeof supplement, kPatient), 8842549);
  EXPECT_STREQ(modifiers[0], "8002");
}

// Moving up stops at the first empty row: row 1 moves to row 0 and leaves row 1 empty, while row 3
// keeps its place. The texts move as typed, so the name is not cut to 39 bytes and the dates are
// not rewritten; that happens only on OK.
TEST_F(DiseaseDialogs, TheDeleteButtonMovesTheWholeRowsBelowUp) {
  const std::string longName = "アルツハイマー型認知症@の疑い_右側頭葉優位";  // longer than 39 bytes
  RunTable([&](DialogDriver& dd, DiagDialog2&) {
    dd.SetText(kNameEdits[0], "胃潰瘍");
    dd.SetText(kNameEdits[1], longName);
    dd.Select(kKindCombos[1], 1);
    dd.SetText(kStartEdits[1], "2024/12/31");
    dd.Select(kOutcomeCombos[1], 1);
    dd.SetText(kEndEdits[1], "2025/1/2");
    dd.SetCheck(kThisMonthBoxes[1], true);
    dd.SetText(kNameEdits[3], "胃腸炎");  // after an empty row: stays
    dd.Press(kDeleteButtons[0]);
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[0])), Utf8(longName));
    EXPECT_EQ(Utf8(dd.GetText(kKindCombos[0])), Utf8("習慣"));
    EXPECT_EQ(dd.GetText(kStartEdits[0]), "2024/12/31");
    EXPECT_EQ(Utf8(dd.GetText(kOutcomeCombos[0])), Utf8("中止"));
    EXPECT_EQ(dd.GetText(kEndEdits[0]), "2025/1/2");
    EXPECT_EQ(dd.GetText(kNameEdits[1]), "");
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[3])), Utf8("胃腸炎"));
    dd.Press(IDCANCEL);
  });
  // Cancel discards everything typed, and the buffer is still all spaces.
  EXPECT_EQ(BufferBytes(buffer), std::string(sizeof buffer, ' '));
}

// The table has 12 rows for 14 records, so the last two never appear. OK is refused while all 12
// rows are filled. With the fifth deleted, 11 rows are written, followed by the two unshown
// records, which makes 13 and one blank.
TEST_F(DiseaseDialogs, TwelveRowsAreTooManyUntilOneIsDeletedAndUnshownRecordsAreKept) {
  std::initializer_list<std::string> fourteen = {
      RecordBytes("ゑ01", ' ', "24 1  1  "), RecordBytes("ゑ02", ' ', "24 1  2  "), RecordBytes("ゑ03", ' ', "24 1  3  "),
      RecordBytes("ゑ04", ' ', "24 1  4  "), RecordBytes("ゑ05", ' ', "24 1  5  "), RecordBytes("ゑ06", ' ', "24 1  6  "),
      RecordBytes("ゑ07", ' ', "24 1  7  "), RecordBytes("ゑ08", ' ', "24 1  8  "), RecordBytes("ゑ09", ' ', "24 1  9  "),
      RecordBytes("ゑ10", ' ', "24 1  10 "), RecordBytes("ゑ11", ' ', "24 1  11 "), RecordBytes("ゑ12", ' ', "24 1  12 "),
      RecordBytes("ゑ13", ' ', "24 1  13 "), RecordBytes("ゑ14", ' ', "24 1  14 ")};
  PutRecords(buffer, fourteen);
  const std::string before = BufferBytes(buffer);
  // Scripted by hand instead of through RunTable, to press OK once and expect the refusal.
  modals.OnDialog(kDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.Press(IDOK);
    return IDCANCEL;
  });
  modals.ExpectBox(kTooMany);
  {
    DiagDialog2 dialog(nullptr, kDialogId, "", buffer, kVisit, kPatient);
    dialog.Execute();
  }
  EXPECT_EQ(BufferBytes(buffer), before);

  RunTable([](DialogDriver& dd, DiagDialog2&) {
    dd.Press(kDeleteButtons[4]);
    dd.Press(IDOK);
  });
  std::string expected;
  // Compares the start of the record only: rfind with position 0 can match nowhere else.
  for (const std::string& r : fourteen)
    if (r.rfind("ゑ05", 0) != 0) expected += r;
  expected += std::string(kDiseaseWidth, ' ');
  EXPECT_EQ(Shown(BufferBytes(buffer)), Shown(expected));
}

TEST_F(DiseaseDialogs, ADateNoDateBeginsWithIsRefusedInItsBox) {
  PutRecords(buffer, {RecordBytes("胃潰瘍", ' ', "24 5  1  ")});
  const std::string before = BufferBytes(buffer);
  RunTable([&](DialogDriver& dd, DiagDialog2&) {
    dd.SetText(kNameEdits[1], "胃腸炎");
    dd.Select(kOutcomeCombos[1], 0);
    // The year is missing. The refusal keeps the dialog open with the focus on the offending box
    // and writes nothing, so the same row can be corrected and saved below.
    dd.SetText(kEndEdits[1], "/6/1");
    modals.ExpectBox("日付記入に誤りがあります。");
    dd.Press(IDOK);
    EXPECT_EQ(dd.FocusedId(), kEndEdits[1]);
    EXPECT_EQ(BufferBytes(buffer), before);
    // Reiwa 6 is 2018 + 6 = 2024. The empty start becomes 12 June, later than this end date of 10
    // June, and the row is still accepted.
    dd.SetText(kEndEdits[1], "r6.6.10");
    dd.Press(IDOK);
  });
  EXPECT_EQ(Utf8(std::string(buffer[1], kDiseaseWidth)), Utf8(RecordBytes("胃腸炎", ' ', "24 6  12 ", "24 6  10h")));
}

TEST_F(DiseaseDialogs, TheListFillsRowsAndItsButtonsMoveIt) {
  RunTable([&](DialogDriver& dd, DiagDialog2& dialog) {
    const DiseaseListView ref(DiseaseNameList[kDiagRef]);
    auto lineOf = [&ref](const char* text) {
      for (int i = 1; i < ref.Lines(); ++i)
        if (std::string(ref.Text(i)) == text) return i - 1;
      return -1;
    };
    dd.Select(kNameList, lineOf("%ア"));  // a header: nothing
    EXPECT_EQ(dd.GetText(kNameEdits[0]), "");
    // A disease goes into the next free row, while a modifier such as "右" is appended with "@" to
    // the disease chosen last. The suspected button likewise marks the second row here, not the
    // first.
    dd.Select(kNameList, lineOf("胃潰瘍"));
    dd.Select(kNameList, lineOf("右"));
    dd.Select(kNameList, lineOf("高血圧症"));
    dd.Press(kSuspected);
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[0])), Utf8("胃潰瘍@右"));
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[1])), Utf8("高血圧症@の疑い"));

    // か: the line after "%カ" at the top; the wheel moves the top line.
    dd.Press(107);
    const int top = lineOf("%カ") + 1;
    EXPECT_EQ(dialog.NameList()->GetTopIndex(), top);
    // One notch is 120, so the first 60 only adds to WheelRest and the second moves the list up
    // one line. Then -240 is two lines down: top - 1 + 2 = top + 1.
    dd.Wheel(kNameList, 60);
    dd.Wheel(kNameList, 60);
    EXPECT_EQ(dialog.NameList()->GetTopIndex(), top - 1);
    dd.Wheel(kNameList, -240);
    EXPECT_EQ(dialog.NameList()->GetTopIndex(), top + 1);

    dd.Press(kSwitchList);
    EXPECT_EQ(dd.GetText(kListLabel), "diag.sub");
    EXPECT_EQ(dd.Rows(kNameList).size(), size_t(DiseaseListView(DiseaseNameList[kDiagSub]).Lines() - 1));
    dd.Press(kSwitchList);
    EXPECT_EQ(dd.GetText(kListLabel), "diag.ref");

    modals.ExpectBox("エディターが使えません。");
    dd.Press(kEditList);
    dd.Press(IDCANCEL);
  });
  EXPECT_EQ(modals.Box(0).caption, "エラー");
}

// ---- the free-text dialog

TEST_F(DiseaseDialogs, TheTextDialogListsRecordsMarkingNamesThatCannotBeCoded) {
  // Covers the three cases of the "***" mark: a name that can be coded has none, the unknown "ゑゑ"
  // gets it, and a continuation piece is listed without it.
  const std::string records[] = {RecordBytes("高血圧症", 'p', "19 4  10 "),
                                 RecordBytes("ゑゑ", ' ', "24 5  1  ", "24 6  10h"),
                                 RecordBytes(kLongRest, ' ', "24 5  1  ")};
  PutRecords(buffer, {records[0], records[1], records[2]});
  RunText([&records](DialogDriver& dd, DiagDialog& dialog) {
    EXPECT_EQ(Utf8(dialog.GetCaption()), Utf8("不要の病名を削除して下さい。"));
    EXPECT_EQ(Utf8(dd.GetText(disease_text::kLines)),
              Utf8(TextOf(records[0]) + "\r\n***" + TextOf(records[1]) + "\r\n" + TextOf(records[2]) + "\r\n"));
    EXPECT_EQ(dialog.LineCount(), 3);
    EXPECT_EQ(dd.FocusedId(), disease_text::kLines);
    dd.Press(IDCANCEL);
  });
}

TEST_F(DiseaseDialogs, TheTextDialogReadsLinesJoinsContinuationsAndSorts) {
  PutLastMonth(buffer);
  const std::string thirty = Repeat("い", 15);
  RunText([&](DialogDriver& dd, DiagDialog&) {
    // The blank line is skipped. The trailing "=" joins the next line, giving 30 characters that
    // are cut again into 19 and 11, both dated by the end of the joined line. The "***" is dropped
    // on reading, and a name without a date gets the visit date.
    dd.SetText(disease_text::kLines, "胃潰瘍 c24 5 1 24 6 10h\r\n\r\n" + thirty + "=\r\n" + thirty +
                                         " h30.4.1\r\n***ゑゑ 24 5 2\r\n高血圧症*\r\n");
    // This box only informs: the name that cannot be coded is stored all the same.
    modals.ExpectBox("ゑゑ はコード化できません。");
    dd.Press(IDOK);
  });
  const std::string expected = RecordBytes(Repeat("い", 19), ' ', "18 4  1  ") +
                               RecordBytes("=" + Repeat("い", 11), ' ', "18 4  1  ") +
                               RecordBytes("胃潰瘍", 'c', "24 5  1  ", "24 6  10h") +
                               RecordBytes("ゑゑ", ' ', "24 5  2  ") + RecordBytes("高血圧症*", ' ', "24 6  12 ") +
                               std::string(9 * kDiseaseWidth, ' ');
  EXPECT_EQ(Shown(BufferBytes(buffer)), Shown(expected));
}

TEST_F(DiseaseDialogs, TheTextDialogRefusesALineItCannotReadAndKeepsTheBuffer) {
  PutLastMonth(buffer);
  const std::string before = BufferBytes(buffer);
  RunText([&](DialogDriver& dd, DiagDialog&) {
    // The first line has a letter that is no disease kind before its date, the second only spaces
    // after the name. A name that ends the line directly is accepted without a date.
    for (const char* bad : {"胃潰瘍 x24 6 1\r\n", "胃潰瘍   \r\n"}) {
      dd.SetText(disease_text::kLines, bad);
      modals.ExpectBox("病名記入に誤りがあります。");
      dd.Press(IDOK);
      EXPECT_EQ(BufferBytes(buffer), before);
    }
    std::string fifteen;
    // One line more than the 14 records the buffer holds.
    for (int i = 0; i < 15; ++i) fifteen += "胃腸炎\r\n";
    dd.SetText(disease_text::kLines, fifteen);
    modals.ExpectBox(kTooMany);
    dd.Press(IDOK);
    EXPECT_EQ(BufferBytes(buffer), before);
    dd.Press(IDCANCEL);
  });
}

TEST_F(DiseaseDialogs, TheTextDialogDeletesTheCaretLineAndInsertsAPickedName) {
  ScopedProgramState state;  // the pick list leaves its line behind
  PutLastMonth(buffer);
  RunText([&](DialogDriver& dd, DiagDialog& dialog) {
    // With the caret at the very start, the delete button takes the first line. The long name then
    // leads, and it begins with "***" because it cannot be coded.
    dialog.Lines()->SetSelection(0, 0);
    dd.Press(disease_text::kDeleteLine);
    EXPECT_EQ(dd.GetText(disease_text::kLines).rfind("***", 0), 0u) << "the first line went";
    dd.SetText(disease_text::kLines, "");
    const DiseaseListView ref(DiseaseNameList[kDiagRef]);
    int line = -1;
    for (int i = 1; i < ref.Lines(); ++i)
      if (std::string(ref.Text(i)) == "胃潰瘍") line = i - 1;
    // Unlike the other handlers this one returns IDOK, so the pick counts as made and its name is
    // put into the text.
    modals.OnDialog(kPickListDialogId, [line](TDialog& d) {
      EXPECT_EQ(Utf8(d.GetCaption()), Utf8("病名を選択（クリック）してください。"));
      DialogDriver pick(d);
      pick.Select(kPickListId, line);
      pick.Press(IDOK);
      return IDOK;
    });
    dd.Press(disease_text::kPickDisease);
    EXPECT_EQ(Utf8(dd.GetText(disease_text::kLines)), Utf8("胃潰瘍"));
    EXPECT_EQ(dd.FocusedId(), IDOK);
    // Not the number of lines in the box, which holds a single one: 6 matches the five records
    // listed at the start plus the picked name.
    EXPECT_EQ(dialog.LineCount(), 6);
    dd.Press(IDOK);
  });
  EXPECT_EQ(Utf8(std::string(buffer[0], kDiseaseWidth)), Utf8(RecordBytes("胃潰瘍", ' ', "24 6  12 ")));
}

}  // namespace
