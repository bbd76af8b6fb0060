/*
 * Checks how a typed disease name becomes a numeric code, modifier codes and a supplement, either
 * straight from the loaded disease list or through the choice dialog. The fixtures write or pick a
 * diag.ref and load the tables first, because coding reads the global DiseaseNameList. Most tests
 * then script the expected dialog and boxes, call Code, and compare its result with the global
 * CodingResult, which carries the text chosen in the dialog. A second group compares lookup
 * through the sorted nameIndex with a plain walk of the same list, and the last runs the coder
 * over the demo clinic's own list and charts.
 */
#include "core/disease_coding.h"

#include "core/chart_file.h"
#include "core/diacode_dialog.h"
#include "core/disease_record.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "tests/core/tables_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace diacode;

namespace {

// Three long modifiers: two fit behind a name in the result, three do not.
const std::string kLong1 = "あいうえおかきくけこさし";
// Each of the three is twelve two-byte characters, 24 bytes in Shift JIS. "肺炎" with two of them
// and their "@" takes 4 + 25 + 25 = 54 bytes, and with the third 79, which is what puts the
// result's 63-byte limit between two and three.
const std::string kLong2 = "たちつてとなにぬねのはひ";
const std::string kLong3 = "まみむめもやゆよらりるれ";

// Builds one list line: the name padded with spaces to 33 bytes, then the code from column 33 on.
// The width counts bytes, not characters, and resize would also cut a longer name, so names given
// here must stay within 33 bytes.
std::string Line(const std::string& name, const std::string& code) {
  std::string line = name;
  line.resize(33, ' ');
  return line + code + "\r\n";
}

// Record i is line i; the list box shows record i as line i - 1.
// "ダ" ends with the byte of "_" and "ァ" with that of "@"; "肺炎もどき"
// lost its code.
std::string TestList() {
  // The record numbers matter to the tests below: 胃炎 is 6, 細菌性肺炎 8, 肺炎 14, the %sy header 16 and 右
  // 17. What follows %sy is a modifier, what precedes it a disease name. Inserting a line shifts
  // the list box positions used for double clicks and jumps.
  return "diag.ref\r\n%a\r\n" + Line("ＨＩＶ感染症", "0798002") + "%ア\r\n" +
         Line("アルツハイマー型認知症", "8842549") + "%イ\r\n" + Line("胃炎", "3509001") + "%サ\r\n" +
         Line("細菌性肺炎", "4829003") + "%タ\r\n" + Line("ダニ刺症", "1111111") + "%ツ\r\n" +
         Line("痛風", "2749004") + "%ハ\r\n" + Line("肺炎", "4860004") + "肺炎もどき\r\n%sy\r\n" +
         Line("右", "2056") + Line("左", "2049") + Line("の疑い", "8002") + Line("ァ型", "9999") +
         Line(kLong1, "7001") + Line(kLong2, "7002") + Line(kLong3, "7003");
}
// The list above has 24 records, 0 to 23; the list box leaves out record 0, the file's own name,
// and so shows 23 lines.
constexpr int kListLines = 23;
constexpr int kLong3Line = 22;

struct Coded {
  long code = 0;
  std::vector<std::string> modifiers;
  std::string supplement;
};

// Runs the coder once and gathers its output. CodingResult is not part of the returned value;
// tests read that global right after the call.
Coded Code(const std::string& typed, size_t supplementSize = 64, const char* patient = "山田太郎") {
  Coded out;
  ModifierCodes modifiers;
  // Filled with 'x' so that the coder has to end the list of modifiers itself: an untouched slot
  // would not look empty to the loop below.
  std::memset(modifiers, 'x', sizeof modifiers);
  // One byte more than the coder is told of. That last 'x' must survive, which shows that the
  // terminating NUL too was kept within supplementSize.
  std::vector<char> supplement(supplementSize + 1, 'x');
  out.code = CodeDiseaseName(nullptr, typed.c_str(), modifiers, supplement.data(), supplementSize, patient);
  for (int i = 0; i < kModifierSlots && modifiers[i][0]; ++i) out.modifiers.push_back(modifiers[i]);
  EXPECT_EQ(supplement[supplementSize], 'x') << "the supplement ran past its buffer";
  out.supplement = supplement.data();
  return out;
}

// List texts are Shift JIS; comparing them as UTF-8 makes a failing expectation print readable
// text.
std::string Utf8(const std::string& s) { return sjis::ToUtf8(s); }

class DiseaseCoding : public TablesTest {
protected:
  // The list has to be written before Load, since the coder works on the loaded tables and not on
  // the file.
  void SetUp() override {
    UseFixture();
    Write("diag.ref", TestList());
    ScopedModals quiet;
    ASSERT_EQ(kTablesLoaded, Load());
    // The wheel's rest is static and outlives a dialog, so a part turn left by one test would
    // otherwise count towards the next one's first turn.
    DiacodeDialog::WheelRest = 0;
  }
  void TearDown() override { DiacodeDialog::WheelRest = 0; }

  // The choice dialog comes next and is driven by act; the boxes it shows
  // are scripted after this.
  static void OnChoice(ScopedModals& modals, std::function<void(DiacodeDialog&, DialogDriver&)> act) {
    // act is captured by value because it runs only when the dialog opens, after OnChoice has
    // returned. The cast holds because the script is tied to kDialogId. A script that presses no
    // closing button leaves the dialog with IDCANCEL, and the tests doing so expect
    // kUncodedDisease.
    modals.OnDialog(kDialogId, [act](TDialog& d) {
      DialogDriver dd(d);
      act(static_cast<DiacodeDialog&>(d), dd);
      return IDCANCEL;
    });
  }
};

// Names found in the list, and names nothing resembles, are settled without asking the user. The
// separators "@" and "_" must be looked for by whole characters: a plain byte search would split
// ダニ刺症 after the first byte of ダ.
TEST_F(DiseaseCoding, ListedNamesAndModifiersAreCodedWithoutADialog) {
  struct Case {
    const char* typed;
    long code;
    std::vector<std::string> modifiers;
    const char* supplement;
    const char* why;
  } cases[] = {
      {"肺炎", 4860004, {}, "", "a listed name"},
      {"ＨＩＶ感染症", 798002, {}, "", "the code read as a number"},
      {"肺炎@右@の疑い", 4860004, {"2056", "8002"}, "", "modifiers in the order typed"},
      {"肺炎_右下葉", 4860004, {}, "右下葉", "a supplement"},
      {"肺炎@左_右下葉", 4860004, {"2049"}, "右下葉", "modifier, then supplement"},
      {"肺炎_上葉@の疑い", 4860004, {"8002"}, "上葉", "a modifier after the supplement is coded too"},
      {"肺炎_上@右_下", 4860004, {"2056"}, "上_下", "a second supplement part is kept"},
      {"ダニ刺症", 1111111, {}, "", "the second byte of ダ is no separator"},
      {"ダニ刺症@ァ型", 1111111, {"9999"}, "", "nor is that of ァ"},
      {"肺炎\x82", 4860004, {}, "", "half a character at the end is left out"},
      {"骨折", kUncodedDisease, {}, "", "nothing listed resembles it"},
      {"", kUncodedDisease, {}, "", "nothing typed"},
      {"@右", kUncodedDisease, {}, "", "no name before the modifier"},
      {"%ハ", kUncodedDisease, {}, "", "a jump header is no name"},
      {"diag.ref", kUncodedDisease, {}, "", "nor is the file's first line"},
      {"\x1a", kUncodedDisease, {}, "", "nor the end record"},
  };
  for (const Case& c : cases) {
    ScopedModals modals;  // no dialog, no box
    Coded out = Code(c.typed);
    EXPECT_EQ(out.code, c.code) << c.why;
    EXPECT_EQ(out.modifiers, c.modifiers) << c.why;
    EXPECT_EQ(Utf8(out.supplement), Utf8(c.supplement)) << c.why;
    // Only the dialog fills CodingResult, so it stays empty on this path even when a code was
    // found.
    EXPECT_STREQ(CodingResult, "") << c.why;
  }
}

// With the fixture's list loaded "炎" opens the choice dialog; with no list there is nothing to
// offer, so no dialog and no box may appear.
TEST_F(DiseaseCoding, WithoutADiseaseListEveryNameStaysTextSilently) {
  Remove("diag.ref");
  ASSERT_EQ(kTablesLoaded, Load());
  ScopedModals modals;
  EXPECT_EQ(Code("肺炎").code, kUncodedDisease);
  EXPECT_EQ(Code("炎@右").code, kUncodedDisease);
}

TEST_F(DiseaseCoding, EveryControlTheDialogBindsIsInItsTemplate) {
  const DiseaseListView list(DiseaseNameList[kDiagRef]);
  DiacodeDialog dialog(nullptr, kDialogId, list, CodingCandidates{}, "", "");
  ASSERT_TRUE(dialog.Create());
  int controls = 0;
  for (TWindow* child : dialog.GetChildren()) {
    EXPECT_TRUE(child->IsCreated()) << "control " << child->GetId();
    ++controls;
  }
  // The 2 are the name list and the edited name; each candidate row adds a check box and an edit
  // for a name and the same pair for a modifier.
  EXPECT_EQ(controls, 2 + 4 * kCandidateRows);
}

// The limits are tested on both sides: 20 modifiers pass and 21 do not; 右下 needs 4 bytes and its
// NUL, which fits 5, while 右下葉 needs 7 and is refused with 6.
TEST_F(DiseaseCoding, WhatCannotBeCodedWholeIsToldAndLeavesTheNameText) {
  std::string twenty, twentyOne;
  for (int i = 0; i < 20; ++i) twenty += "@右";
  twentyOne = twenty + "@右";
  struct Case {
    std::string typed;
    size_t supplementSize;
    const char* box;  // null: coded without a box
    size_t modifiersKept;
  } cases[] = {
      {"肺炎@右@不明", 64, "修飾語不明のコードがありません\n病名をコード化せず文字で扱います", 1},
      {"肺炎@", 64, "修飾語のコードがありません", 0},
      {"肺炎" + twenty, 64, nullptr, 20},
      {"肺炎" + twentyOne, 64, "修飾語は20個までです\n病名をコード化せず文字で扱います", 20},
      {"肺炎_右下", 5, nullptr, 0},
      {"肺炎_右下葉", 6, "補足が長すぎます\n病名をコード化せず文字で扱います", 0},
  };
  for (const Case& c : cases) {
    ScopedModals modals;
    if (c.box) modals.ExpectBox(c.box);
    Coded out = Code(c.typed, c.supplementSize);
    EXPECT_EQ(out.code, c.box ? kUncodedDisease : 4860004) << Utf8(c.typed);
    // Modifiers coded before the failure stay in the array, such as 右 before 不明. A caller must
    // therefore go by the returned code, not by whether modifiers are present.
    EXPECT_EQ(out.modifiers.size(), c.modifiersKept) << Utf8(c.typed);
    if (c.box) {
      EXPECT_EQ(modals.Box(0).caption, "");
      EXPECT_EQ(modals.Box(0).owner, "") << "a plain box";
    }
  }
}

TEST_F(DiseaseCoding, TheDialogOffersWhatResemblesTheNameAndTheWholeList) {
  ScopedModals modals;
  OnChoice(modals, [](DiacodeDialog& d, DialogDriver& dd) {
    EXPECT_EQ(Utf8(d.GetCaption()), Utf8("患者名 山田太郎 様"));
    EXPECT_EQ(Utf8(dd.GetText(kEditedName)), Utf8("肺炎もどき"));
    EXPECT_EQ(Utf8(dd.GetText(kNameEdits[0])), Utf8("肺炎"));
    EXPECT_EQ(dd.GetText(kNameEdits[1]), "") << "a line without a code is offered nowhere";
    // Candidates are sought for the name part alone, so the typed "@右" brings up no modifier and
    // is missing from the edited name as well.
    EXPECT_EQ(dd.GetText(kModifierEdits[0]), "");
    ASSERT_EQ(d.NameList()->GetCount(), kListLines);
    char line[41];
    d.NameList()->GetString(line, 0, sizeof line);
    EXPECT_STREQ(line, "%a");
    d.NameList()->GetString(line, kListLines - 1, sizeof line);
    EXPECT_EQ(Utf8(line), Utf8(kLong3));
    dd.SetCheck(kNameBoxes[0], true);
    dd.Press(kUseSelected);
  });
  Coded out = Code("肺炎もどき@右");
  EXPECT_EQ(out.code, 4860004);
  EXPECT_TRUE(out.modifiers.empty()) << "the chosen text stands for what was typed";
  EXPECT_EQ(Utf8(CodingResult), Utf8("肺炎"));
}

// "の疑いのある肺炎" is no listed name but contains one name and one modifier, and each is offered in its
// own column. The ticked texts are joined with "@" into CodingResult, and that text is what gets
// coded.
TEST_F(DiseaseCoding, TickedModifiersFollowTheTickedName) {
  ScopedModals modals;
  OnChoice(modals, [](DiacodeDialog&, DialogDriver& dd) {
    EXPECT_EQ(Utf8(dd.GetText(kModifierEdits[0])), Utf8("の疑い"));
    dd.SetCheck(kNameBoxes[0], true);
    dd.SetCheck(kModifierBoxes[0], true);
    dd.Press(kUseSelected);
  });
  Coded out = Code("の疑いのある肺炎");
  EXPECT_EQ(out.code, 4860004);
  EXPECT_EQ(out.modifiers, std::vector<std::string>{"8002"});
  EXPECT_EQ(Utf8(CodingResult), Utf8("肺炎@の疑い"));
}

TEST_F(DiseaseCoding, OneNameMustBeTicked) {
  {
    ScopedModals modals;
    OnChoice(modals, [](DiacodeDialog&, DialogDriver& dd) {
      // "炎" lies within three coded names, offered in list order: records 6, 8 and 14. Rows 1 and
      // 2 are then ticked, so the first ticked name is 細菌性肺炎 and not the top row.
      EXPECT_EQ(Utf8(dd.GetText(kNameEdits[0]) + dd.GetText(kNameEdits[1]) + dd.GetText(kNameEdits[2])),
                Utf8("胃炎細菌性肺炎肺炎"));
      dd.SetCheck(kNameBoxes[1], true);
      dd.SetCheck(kNameBoxes[2], true);
      dd.Press(kUseSelected);
    });
    modals.ExpectBox("病名はひとつにしてください");
    Coded out = Code("炎");
    EXPECT_EQ(out.code, 4829003) << "the first ticked name";
    // The dialog owns this box, unlike the coder's own boxes, whose owner is empty.
    EXPECT_EQ(modals.Box(0).owner, "DiacodeDialog");
  }
  {
    ScopedModals modals;
    OnChoice(modals, [](DiacodeDialog&, DialogDriver& dd) {
      dd.SetCheck(kModifierBoxes[0], true);
      dd.Press(kUseSelected);
    });
    modals.ExpectBox("病名は最低1個は必要です\nコード化せず文字でレセ作成します");
    Coded out = Code("炎");
    EXPECT_EQ(out.code, kUncodedDisease);
    EXPECT_STREQ(CodingResult, "");
  }
}

// Both buttons disregard the ticked name. They differ only in CodingResult, where "+" lets the
// caller tell the second from the first.
TEST_F(DiseaseCoding, KeepingTheNameAsTextGivesNoCode) {
  struct Case {
    int button;
    const char* result;
  } cases[] = {{kKeepText, ""}, {kKeepTextAlways, "+"}};
  for (const Case& c : cases) {
    ScopedModals modals;
    OnChoice(modals, [&](DiacodeDialog&, DialogDriver& dd) {
      dd.SetCheck(kNameBoxes[0], true);
      dd.Press(c.button);
    });
    Coded out = Code("炎");
    EXPECT_EQ(out.code, kUncodedDisease) << c.button;
    EXPECT_STREQ(CodingResult, c.result) << c.button;
  }
}

// The corrected text goes through the same splitting at "@" as a typed name, but it is not offered
// for choice again: if it is not listed, the disease stays uncoded. CodingResult keeps the
// corrected text either way.
TEST_F(DiseaseCoding, TheCorrectedNameIsCodedWhenItIsAListedName) {
  struct Case {
    const char* edited;
    long code;
    std::vector<std::string> modifiers;
    const char* why;
  } cases[] = {
      {"細菌性肺炎@右", 4829003, {"2056"}, "a listed name and modifier"},
      {"骨折", kUncodedDisease, {}, "not listed"},
      {"右", kUncodedDisease, {}, "a modifier is no disease"},
      {"%ハ", kUncodedDisease, {}, "nor is a jump header"},
      {"細菌性肺炎@不明", kUncodedDisease, {}, "an unlisted modifier"},
      {"", kUncodedDisease, {}, "nothing left"},
  };
  for (const Case& c : cases) {
    ScopedModals modals;
    OnChoice(modals, [&](DiacodeDialog&, DialogDriver& dd) {
      dd.SetText(kEditedName, c.edited);
      dd.Press(kUseEdited);
    });
    // Only the row with an unlisted modifier meets this condition, a "@" in the text but no
    // modifier expected, and only that row brings up a box.
    if (c.modifiers.empty() && std::string(c.edited).find('@') != std::string::npos)
      modals.ExpectBox("修飾語不明のコードがありません");
    Coded out = Code("炎");
    EXPECT_EQ(out.code, c.code) << c.why;
    EXPECT_EQ(out.modifiers, c.modifiers) << c.why;
    EXPECT_EQ(Utf8(CodingResult), Utf8(c.edited)) << c.why;
  }
}

TEST_F(DiseaseCoding, ADoubleClickedNameReplacesTheCorrectedNameAndAModifierIsAppended) {
  ScopedModals modals;
  OnChoice(modals, [](DiacodeDialog&, DialogDriver& dd) {
    // These are list box lines, one less than the record numbers: 肺炎 is record 14, 右 17 and の疑い
    // 19. Records after the %sy header are appended with "@" instead of replacing the text.
    dd.DoubleClick(kNameList, 13);  // 肺炎
    EXPECT_EQ(Utf8(dd.GetText(kEditedName)), Utf8("肺炎"));
    dd.DoubleClick(kNameList, 16);  // 右
    dd.DoubleClick(kNameList, 18);  // の疑い
    EXPECT_EQ(Utf8(dd.GetText(kEditedName)), Utf8("肺炎@右@の疑い"));
    dd.Press(kUseEdited);
  });
  Coded out = Code("炎");
  EXPECT_EQ(out.code, 4860004);
  EXPECT_EQ(out.modifiers, (std::vector<std::string>{"2056", "8002"}));
}

// CodingResult holds 63 bytes: a choice longer than that is refused and the
// dialog stays open, since cutting it would drop a modifier the user chose.
TEST_F(DiseaseCoding, AChoiceLongerThanTheResultHoldsIsRefusedAndTheDialogStaysOpen) {
  // 76 bytes in all, so the typed name itself is already too long to be taken over as a result.
  const std::string typed = kLong1 + kLong2 + kLong3 + "肺炎";
  {
    ScopedModals modals;
    OnChoice(modals, [](DiacodeDialog& d, DialogDriver& dd) {
      dd.SetCheck(kNameBoxes[0], true);
      for (int row = 0; row < 3; ++row) dd.SetCheck(kModifierBoxes[row], true);
      dd.Press(kUseSelected);
      EXPECT_FALSE(d.HasEnded());
      EXPECT_STREQ(CodingResult, "");
      // Unticking the third modifier brings the choice from 79 to 54 bytes, and the same dialog
      // then accepts it.
      dd.SetCheck(kModifierBoxes[2], false);
      dd.Press(kUseSelected);
    });
    modals.ExpectBox(kCodingResultTooLong);
    Coded out = Code(typed);
    EXPECT_EQ(out.code, 4860004);
    EXPECT_EQ(out.modifiers, (std::vector<std::string>{"7001", "7002"}));
  }
  {
    ScopedModals modals;
    OnChoice(modals, [&](DiacodeDialog& d, DialogDriver& dd) {
      EXPECT_EQ(dd.GetText(kEditedName), typed) << "the typed name is shown whole";
      dd.Press(kUseEdited);
      EXPECT_FALSE(d.HasEnded());
      const std::string two = "肺炎@" + kLong1 + "@" + kLong2;
      dd.SetText(kEditedName, two);
      // The text in the edit is 54 bytes and would become 79. The limit is checked when appending,
      // not only when the button is pressed, which accounts for the second of the two boxes
      // expected below.
      dd.DoubleClick(kNameList, kLong3Line);
      EXPECT_EQ(dd.GetText(kEditedName), two) << "nothing appended that would not fit";
      dd.Press(kKeepText);
    });
    modals.ExpectBox(kCodingResultTooLong).ExpectBox(kCodingResultTooLong);
    Coded out = Code(typed);
    EXPECT_EQ(out.code, kUncodedDisease);
  }
}

TEST_F(DiseaseCoding, JumpButtonsSelectTheLineAfterTheirHeader) {
  struct Case {
    int button;
    int line;
    const char* why;
  } cases[] = {
      {102, 3, "あ: the line after %ア"},
      {119, 11, "つ: %ツ, whose second byte is a lower-case c, not %イ with its upper-case C"},
      {101, 1, "数: %a on the first line, found after wrapping round"},
      {140, 16, "修飾語: the first modifier"},
      {148, 0, "ヴ: no such header, the first line"},
  };
  ScopedModals modals;
  OnChoice(modals, [&](DiacodeDialog& d, DialogDriver& dd) {
    for (const Case& c : cases) {
      dd.Select(kNameList, 7);
      dd.Press(c.button);
      EXPECT_EQ(d.NameList()->GetSelIndex(), c.line) << c.why;
    }
  });
  EXPECT_EQ(Code("炎").code, kUncodedDisease);
}

// A full turn is 120. Smaller turns add up in WheelRest, whichever control the wheel was over: 60
// on the list and 60 on the edited name together move one line up. Positive turns go up, negative
// ones down.
TEST_F(DiseaseCoding, EveryFullTurnOfTheWheelMovesTheSelectionOneLine) {
  ScopedModals modals;
  OnChoice(modals, [](DiacodeDialog& d, DialogDriver& dd) {
    dd.Select(kNameList, 5);
    dd.Wheel(kNameList, 240);
    EXPECT_EQ(d.NameList()->GetSelIndex(), 3) << "two lines up";
    dd.Wheel(kNameList, 60);
    EXPECT_EQ(d.NameList()->GetSelIndex(), 3) << "half a turn is kept";
    dd.Wheel(kEditedName, 60);
    EXPECT_EQ(d.NameList()->GetSelIndex(), 2);
    dd.Wheel(0, -120);
    EXPECT_EQ(d.NameList()->GetSelIndex(), 3) << "down";
    dd.Wheel(kNameList, -120 * 100);
    EXPECT_EQ(d.NameList()->GetSelIndex(), kListLines - 1) << "not past the last line";
    dd.Wheel(kNameList, 120 * 100);
    EXPECT_EQ(d.NameList()->GetSelIndex(), 0) << "nor the first";
  });
  EXPECT_EQ(Code("炎").code, kUncodedDisease);
  // The turns sum to 240, a multiple of 120, so no rest remains. Turns cut short at either end of
  // the list are used up too and leave nothing behind.
  EXPECT_EQ(DiacodeDialog::WheelRest, 0);
}

// ---- looking names up in a loaded list

// The loader orders a list's coded names for looking them up; the view
// walks a list without that order. Both must give the same entry.
// Record i is line i: 胃炎 three times, the first without a code; the
// modifier 肺炎 bears a name's text; line 7 runs into the code column.
const std::string kRunOn = "胃炎の長い長い長い長い説明文ですよ";
std::string LookupList() {
  return "diag.ref\r\n%イ\r\n胃炎\r\n" + Line("胃炎", "3509001") + Line("胃炎", "3509002") + "%ハ\r\n" +
         Line("肺炎", "4860004") + kRunOn + "35090\r\n" + Line("痛風", "2749004") + "%sy\r\n" +
         Line("肺炎", "2056") + Line("慢性", "2001");
}

class DiseaseNameLookup : public TablesTest {
protected:
  void SetUp() override {
    UseFixture();
    Write("diag.ref", LookupList());
    ScopedModals quiet;
    ASSERT_EQ(kTablesLoaded, Load());
  }
  static int Find(int slot, std::string_view name) { return DiseaseListView(DiseaseNameList[slot]).FindName(name); }
};

// A candidate set as one row: the names, a -1, the modifiers, whether exact.
std::vector<int> Row(const CodingCandidates& c) {
  // The -1 cannot be a record number, so it keeps a name from being mistaken for a modifier when
  // two rows are compared.
  std::vector<int> row(c.names, c.names + c.nameCount);
  row.push_back(-1);
  row.insert(row.end(), c.modifiers, c.modifiers + c.modifierCount);
  row.push_back(c.exact);
  return row;
}

TEST_F(DiseaseNameLookup, TheOrderedListFindsWhatWalkingTheListFinds) {
  const DiseaseList& loaded = DiseaseNameList[kDiagRef];
  // Only coded disease names are in the index: record 2 has no code, 7 overruns the code column by
  // a byte, and 10 and 11 are modifiers. Equal texts must stay in record order, 3 before 4, or the
  // lookup would return a later duplicate than the walk does.
  ASSERT_EQ(loaded.nameIndex, (std::vector<int>{3, 4, 8, 6})) << "in the order of the texts' bytes";
  DiseaseList walked = loaded;
  // An empty index makes the view walk the records, so the copy gives the reference answer for the
  // same list.
  walked.nameIndex.clear();
  const DiseaseListView ordered(loaded), plain(walked);
  ASSERT_EQ(Utf8(ordered.Text(7)), Utf8(kRunOn + "35090"));

  struct Case {
    std::string name;
    int found;
    const char* why;
  } cases[] = {
      {"胃炎", 3, "the first coded one of the three"},
      {"肺炎", 6, "the name, not the modifier"},
      {"痛風", 8, "ordered before 肺炎"},
      {"慢性", -1, "only a modifier"},
      {"骨折", -1, "not listed"},
      {"", -1, "nothing"},
      {"胃", -1, "the start of a name"},
      {"胃炎炎", -1, "more than a name"},
      {"慢性胃炎", -1, "a name within it"},
      {"炎", -1, "within names"},
      {kRunOn + "35090", -1, "the line run into the code column"},
      {"%ハ", -1, "a jump header"},
      {"diag.ref", -1, "the file's first line"},
      {"0", -1, "before every name"},
      {"\xEA\xA2", -1, "after every name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ordered.FindName(c.name), c.found) << c.why;
    EXPECT_EQ(plain.FindName(c.name), c.found) << c.why;
    // Candidates are compared as well as the found record, so an inexact name must lead to the
    // same offers in both ways.
    EXPECT_EQ(Row(FindCodingCandidates(ordered, c.name)), Row(FindCodingCandidates(plain, c.name))) << c.why;
  }
  // Names 3 and 4 are both 胃炎, 11 is the modifier 慢性, and the final 0 says that the match is not
  // exact.
  EXPECT_EQ(Row(FindCodingCandidates(ordered, "慢性胃炎")), (std::vector<int>{3, 4, -1, 11, 0}));
}

// nameIndex holds record numbers, so one kept from an earlier load would point at the wrong lines.
// It has to be rebuilt with each load and emptied when the file is gone or the tables are freed.
TEST_F(DiseaseNameLookup, AReloadFindsOnlyTheNamesOfTheListNowRead) {
  Write("diag.ref", "diag.ref\r\n" + Line("痛風", "2749004") + Line("胃炎", "3509001"));
  Write("diag.sub", "diag.sub\r\n" + Line("肺炎", "4860004"));
  {
    ScopedModals quiet;
    ASSERT_EQ(kTablesLoaded, Load());
  }
  EXPECT_EQ(Find(kDiagRef, "胃炎"), 2);
  EXPECT_EQ(Find(kDiagRef, "痛風"), 1);
  EXPECT_EQ(Find(kDiagRef, "肺炎"), -1);
  EXPECT_EQ(Find(kDiagSub, "肺炎"), 1);
  EXPECT_FALSE(DiseaseNameList[kDiagSub].nameIndex.empty()) << "diag.sub is ordered too";

  Remove("diag.sub");
  {
    ScopedModals quiet;
    // A missing diag.sub is no load failure; its slot is simply left without names.
    ASSERT_EQ(kTablesLoaded, Load());
  }
  EXPECT_EQ(Find(kDiagSub, "肺炎"), -1);
  EXPECT_TRUE(DiseaseNameList[kDiagSub].nameIndex.empty());

  FreeReferenceTables();
  for (int slot : {kDiagRef, kDiagSub}) {
    EXPECT_TRUE(DiseaseNameList[slot].nameIndex.empty());
    EXPECT_EQ(Find(slot, "痛風"), -1);
  }
}

// ---- the demo clinic's lists

class DemoDiseaseCoding : public TablesTest {
protected:
  void SetUp() override {
    UseDemo();
    ScopedModals quiet;
    ASSERT_EQ(kTablesLoaded, Load());
  }
};

TEST_F(DemoDiseaseCoding, EveryListedNameAndModifierCodesWithoutADialog) {
  ScopedModals modals;
  const DiseaseListView list(DiseaseNameList[kDiagRef]);
  int names = 0, modifiers = 0;
  for (int i = list.NameBegin(); i < list.NameEnd(); ++i) {
    // Headers and lines without a code are passed over; the coder would not accept them as names.
    if (list.DiseaseCode(i) <= 0) continue;
    ++names;
    // Lookup is by text and returns the first match, so this also requires that names listed twice
    // bear the same code.
    EXPECT_EQ(Code(list.Text(i)).code, list.DiseaseCode(i)) << Utf8(list.Text(i));
  }
  for (int i = list.ModifierBegin(); i < list.ModifierEnd(); ++i) {
    char code[kModifierCodeSize];
    ASSERT_TRUE(list.ModifierCode(i, code)) << "line " << i + 1;
    ++modifiers;
    Coded out = Code(std::string("高血圧症@") + list.Text(i));
    EXPECT_EQ(out.modifiers, std::vector<std::string>{code}) << Utf8(list.Text(i));
  }
  // Without these lower bounds an empty or wrongly divided list would pass, as the loops above
  // would check nothing.
  EXPECT_GT(names, 100);
  EXPECT_GT(modifiers, 40);

  Coded suspected = Code("アルツハイマー型認知症@の疑い");
  EXPECT_EQ(suspected.code, 8842549);
  EXPECT_EQ(suspected.modifiers, std::vector<std::string>{"8002"});
}

TEST_F(DemoDiseaseCoding, TheDemoChartsDiseasesAreListedNames) {
  ScopedModals modals;
  int diseases = 0;
  for (const auto& folder : std::filesystem::directory_iterator(MOK_DEMO)) {
    // Charts lie in folders named by a single category letter; other entries of the demo folder
    // are skipped.
    if (!folder.is_directory() || folder.path().filename().string().size() != 1) continue;
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      std::string bytes;
      ASSERT_TRUE(files::ReadFile(file.path().string(), bytes));
      auto chart = std::make_unique<ChartBuffers>();
      ASSERT_EQ(ParseChartFile(bytes, *chart), ChartSection::None) << file.path();
      for (int i = 0; i < kDiseaseCount && !DiseaseRecord(chart->diseases[i]).IsEnd(); ++i) {
        std::string name(DiseaseRecord(chart->diseases[i]).Name());
        // The name ends at the first space or "*". Searching by bytes is sound here, since the
        // second byte of a Shift JIS character is never below 0x40 and so cannot be either of
        // them.
        name = name.substr(0, name.find_first_of(" *"));
        EXPECT_NE(Code(name).code, kUncodedDisease) << file.path() << " " << Utf8(name);
        ++diseases;
      }
    }
  }
  EXPECT_GT(diseases, 5);
}

}  // namespace
