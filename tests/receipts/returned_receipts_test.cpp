// Returned receipts: what the dialog's fields make of a tally line, and the
// entry through the tally window's 返戻 command into zsyukei.hen.
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/files.h"
#include "receipts/tallies/returned_receipts.h"
#include "receipts/windows/tally_window.h"
#include "resources/claim_window_ids.h"
#include "resources/tally_window_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace tally_window;

namespace {

// Checks returned-receipt entry at two levels. The first tests pass fields straight to
// MakeReturnEntry, which gives back either a fixed-column line or a refusal text. The later ones
// build a tally window over a temporary copy of the demo folder, queue the boxes and dialogs to
// come, and then send a menu command that runs through them. Both levels start from the accepted
// entry made here and change single values, so a different result comes from that change.
ReturnFields Good() {
  ReturnFields f;
  f.chartNumber = "b2";
  f.name = "佐藤由美";
  f.category = 4;
  f.insurerName = "協会けんぽ";
  f.insurerNumber = "01130012";
  f.benefit = "7";
  f.numbers = "2406 12 3456 780";
  return f;
}

// The line of the example: year-month, days, points and the fourth number
// in their columns.
constexpr const char* kGoodLine =
    "     b2          佐藤由美4        協会けんぽ011300127240612 3456                 780               ";

TEST(ReturnEntry, FieldsMakeTheTallyLine) {
  ReturnEntry e = MakeReturnEntry(Good());
  EXPECT_EQ(e.refusal, "");
  EXPECT_EQ(e.line, kGoodLine);
  // The columns count bytes from 0: chart number right-aligned up to 6, name 7 to 24, category 25,
  // insurer name 26 to 43, insurer number 44 to 51, benefit 52, year-month 53 to 56, days 57 to
  // 58, points 59 to 63, first payer and recipient 64 to 78, fourth number 79 to 83, blanks to 98.
  ASSERT_EQ(e.line.size(), 99u);
  TallyRow row;
  EXPECT_TRUE(ParseTallyLine(e.line, row)) << "the tally window reads it back";

  ReturnFields f = Good();
  f.insurerNumber = "０１１３００１２";
  f.numbers = "２４０６ 12 3456 780";
  EXPECT_EQ(MakeReturnEntry(f).line, kGoodLine) << "full-width digits are written half-width";

  f = Good();
  f.firstPayer = "51136018";
  f.firstRecipient = "1234566";
  e = MakeReturnEntry(f);
  // Eight digits of payer and seven of recipient fill the 15 columns from 64 with no gap between
  // them.
  EXPECT_EQ(e.line.substr(64, 15), "511360181234566") << "an insurer and a first payer both";
  f.insurerNumber = "";
  EXPECT_EQ(MakeReturnEntry(f).refusal, "") << "a first payer alone";

  f = Good();
  f.name = "長い名前の患者さんです";  // 22 bytes
  f.insurerName = "全国健康保険協会東京支部";  // 24 bytes
  e = MakeReturnEntry(f);
  // Names keep their first 18 bytes, which is nine two-byte characters, so the cut falls between
  // characters and the columns after it don't move.
  EXPECT_EQ(e.line.substr(7, 18), "長い名前の患者さん");
  EXPECT_EQ(e.line.substr(26, 18), "全国健康保険協会東");
}

TEST(ReturnEntry, WhatIsMissingOrWouldNotReadBackIsRefused) {
  // An empty chart number is turned down without a text, so an empty refusal alone doesn't mean
  // acceptance; the line must be looked at too. In the last case the two numbers still total 15
  // characters, 7 and 8 instead of 8 and 7, so a check of their joined length would miss it.
  const struct {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(ReturnFields&);
    const char* refusal;
  } cases[] = {
      {[](ReturnFields& f) { f.chartNumber = ""; }, ""},
      {[](ReturnFields& f) { f.category = 0; }, "チェック漏れがあります。"},
      {[](ReturnFields& f) { f.insurerNumber = ""; }, "記入漏れがあります。"},
      {[](ReturnFields& f) { f.name = ""; }, "記入漏れがあります。"},
      {[](ReturnFields& f) { f.benefit = ""; }, "記入漏れがあります。"},
      {[](ReturnFields& f) { f.numbers = "2406 12 3456"; }, "記入漏れがあります。"},
      {[](ReturnFields& f) { f.numbers = "2406 12 3456 780 1"; }, "記入漏れがあります。"},
      {[](ReturnFields& f) { f.numbers = "2406 12 -3 780"; }, "記入漏れがあります。"},
      {[](ReturnFields& f) { f.benefit = "5"; }, "給付割合 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.benefit = "10"; }, "給付割合 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.numbers = "20406 12 3456 780"; }, "診療年月 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.numbers = "2413 12 3456 780"; }, "診療年月 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.numbers = "2406 120 3456 780"; }, "日数 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.numbers = "2406 12 100000 780"; }, "点数 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.numbers = "2406 12 3456 100000"; }, "一部負担 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.insurerNumber = "011300123"; }, "保険者番号 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.insurerNumber = "0113OO12"; }, "保険者番号 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.chartNumber = "k1234567"; }, "ファイル番号 に誤りがあります。訂正してやり直して下さい。"},
      // Pasted text the tally reader would stop at.
      {[](ReturnFields& f) { f.chartNumber = "k\x01" "1"; }, "ファイル番号 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.name = "中村\x04翔太"; }, "姓名 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.insurerName = "協会\xFF"; }, "保険者 に誤りがあります。訂正してやり直して下さい。"},
      {[](ReturnFields& f) { f.firstPayer = "5113601"; f.firstRecipient = "12345678"; },
       "公費受給者番号 に誤りがあります。訂正してやり直して下さい。"},
  };
  for (const auto& c : cases) {
    // A fresh entry for every case keeps one case's change out of the next.
    ReturnFields f = Good();
    c.change(f);
    ReturnEntry e = MakeReturnEntry(f);
    EXPECT_EQ(e.refusal, c.refusal);
    EXPECT_EQ(e.line, "");
  }
}

// Binary mode keeps CR LF and a 0x1A end mark as they are on disk. A file that can't be opened
// also gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// TearDown runs before the members are destroyed, so the window goes while its folder, settings
// and scripted modals still exist.
class ReturnedReceipts : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(MOK_DEMO, clinic.path(), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(settings.SetWorkFolder(0, clinic.folder()));
    // Written after the copy, so it replaces a bunrui.f that came with the demo data. The stream
    // is a temporary, closed at the end of the statement, before the window is made.
    std::ofstream(clinic.folder() + "bunrui.f", std::ios::binary) << "国保\r\n131002\r\n*\r\n";
    ElectronicClaimsEnabled = 1;
    // Settings.wpath[0] is read here, so SetWorkFolder has to come first.
    client = new SkWindowCl(nullptr, "SK", Settings.wpath[0]);
    frame = new SkWindow(nullptr, "集計", client);
    ASSERT_TRUE(frame->Create());
    client->Claim = {2026, 12, 202612};
  }
  // This also runs when an assertion in SetUp fails; frame may then still be null, and deleting
  // null does nothing.
  void TearDown() override { delete frame; }

  // The category and the first payer's two numbers are not taken from f: the family radio is
  // always checked, which gives the 4 that kGoodLine has in column 25.
  static void Fill(DialogDriver& dd, const ReturnFields& f) {
    dd.SetText(kChartNumberEdit, f.chartNumber);
    dd.SetText(kNameEdit, f.name);
    dd.SetText(kInsurerNameEdit, f.insurerName);
    dd.SetText(kInsurerNumberEdit, f.insurerNumber);
    dd.SetText(kBenefitEdit, f.benefit);
    dd.SetText(kNumbersEdit, f.numbers);
    dd.SetCheck(kFamilyRadio, true);
  }

  ScopedSettings settings;
  ScopedProgramState state;
  TempFolder clinic;
  ScopedModals modals;
  SkWindow* frame = nullptr;
  SkWindowCl* client = nullptr;
};

// 返戻: the file is emptied; an accepted entry is shown and appended and the
// next dialog follows; a refused one stays for correction and writes
// nothing; 終了 with a name appends and stays, pressed twice it appends the
// same line twice, which the window reads as one row.
TEST_F(ReturnedReceipts, EntriesGoToTheReturnsFileWhichTheWindowReads) {
  const std::string hen = clinic.folder() + "zsyukei.hen";
  std::ofstream(hen, std::ios::binary) << "old\r\n";
  // Everything up to SendMessage is a script, and nothing in it runs until the command is sent.
  modals.ExpectBox("zsyukei.hen を空にしますか。", IDYES);
  modals.OnDialog(kReturnDialogId, [hen](TDialog& d) {
    EXPECT_EQ(std::string(d.GetCaption()), "返戻を順に入れてください。    (一般)");
    DialogDriver dd(d);
    ReturnFields f = Good();
    f.benefit = "5";
    Fill(dd, f);
    dd.Press(IDOK);
    EXPECT_FALSE(d.HasEnded());
    // The old content is already gone and the refused entry has added nothing. Correcting the
    // benefit alone is then enough, as the other fields keep their text.
    EXPECT_EQ(FileBytes(hen), "");
    dd.SetText(kBenefitEdit, "7");
    dd.Press(IDOK);
    return IDOK;
  });
  modals.ExpectBox("給付割合 に誤りがあります。訂正してやり直して下さい。");
  modals.ExpectBox(kGoodLine);
  modals.OnDialog(kReturnDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    ReturnFields f = Good();
    f.chartNumber = "a2";
    Fill(dd, f);
    dd.Press(kFinishButton);
    EXPECT_FALSE(d.HasEnded());
    dd.Press(kFinishButton);
    EXPECT_FALSE(d.HasEnded());
    // With the name empty, the same button asks whether to finish instead of appending, which is
    // the last box expected below.
    dd.SetText(kNameEdit, "");
    dd.Press(kFinishButton);
    return 3;
  });
  std::string a2 = kGoodLine;
  // The chart number sits in columns 5 and 6; replacing two bytes by two keeps the other columns
  // in place.
  a2.replace(5, 2, "a2");
  modals.ExpectBox(a2);
  modals.ExpectBox(a2);
  modals.ExpectBox("返戻記入終わりますか。", IDYES);
  frame->SendMessage(WM_COMMAND, CM_RETURNED);
  // Three lines are in the file but two rows are read from it, since the repeated a2 line counts
  // once.
  EXPECT_EQ(FileBytes(hen), std::string(kGoodLine) + "\r\n" + a2 + "\r\n" + a2 + "\r\n");
  EXPECT_EQ(client->ReturnsMode, 1);
  // Asserted, not just expected, because the next line indexes the second row.
  ASSERT_EQ(client->ReceiptRows.size(), 2u);
  EXPECT_STREQ(client->ReceiptRows[1].chartNumber, "a2");
}

// 在総: the caption names the kind, the lines go to zsyukei.zai after its
// end mark is taken off; the returns mode is left, and a tally made before
// counts no more.
TEST_F(ReturnedReceipts, HomeCareEntriesGoToTheHomeCareFile) {
  const std::string zai = clinic.folder() + "zsyukei.zai";
  // 0x1A is the end mark; a line appended behind it would leave the mark in the middle of the
  // file.
  std::ofstream(zai, std::ios::binary) << kGoodLine << "\r\n\x1A";
  // Both values are set to 1 so that the zeros checked at the end must come from the command.
  client->ReturnsMode = 1;
  client->ShahoTallied = 1;
  // Answering no keeps the b2 line, so c2 is appended after it and two rows are read.
  modals.ExpectBox("zsyukei.zai を空にしますか。", IDNO);
  modals.OnDialog(kReturnDialogId, [](TDialog& d) {
    EXPECT_EQ(std::string(d.GetCaption()), "返戻を順に入れてください。    (在医総)");
    DialogDriver dd(d);
    ReturnFields f = Good();
    f.chartNumber = "c2";
    Fill(dd, f);
    dd.Press(IDOK);
    return IDOK;
  });
  std::string c2 = kGoodLine;
  c2.replace(5, 2, "c2");
  modals.ExpectBox(c2);
  modals.OnDialog(kReturnDialogId, [](TDialog& d) {
    // Cancelling ends the entry without the closing question, so no box is queued for it.
    DialogDriver(d).Press(IDCANCEL);
    return IDCANCEL;
  });
  frame->SendMessage(WM_COMMAND, CM_HOME_CARE);
  EXPECT_EQ(FileBytes(zai), std::string(kGoodLine) + "\r\n" + c2 + "\r\n");
  EXPECT_EQ(client->ReturnsMode, 0);
  EXPECT_EQ(client->ReceiptRows.size(), 2u);
  EXPECT_EQ(client->ShahoTallied, 0) << "the figures of the rows before are not these rows'";
}

}  // namespace
