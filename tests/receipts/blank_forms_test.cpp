// The blank-form window: each form's template printed without values, on
// its paper; the two-sheet forms with a pause between the sheets; the
// prescription slip's paper from its template's first line; その他 from the
// templates of the work folder.
#include "core/pick_list_dialogs.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/recording_dc.h"
#include "receipts/windows/misc_window.h"
#include "resources/pick_list_ids.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/pdf_folder.h"
#include "tests/common/pdf_text.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A form whose first line is firstLine, with one fixed text and one field
// (which a blank form leaves empty).
std::string Form(const std::string& firstLine, const std::string& word) {
  // An empty firstLine still gives the text a leading line break, so "form" stands on the second
  // line of every template made here.
  return firstLine + "\r\n\"form\"\r\n100 100 2300 100\r\n!\r\n#\r\n$\r\n%\r\n300 600 0 40 " + word +
         "\r\n&\r\nH2 0 800 300 0 0 0\r\n";
}

// Each test gets its own work folder with six templates, an open window and a separate folder for
// the printed PDFs. rp.tmp is not among the six, so the prescription test writes it itself.
class BlankForms : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SetFolderSetting(Settings.wpath[0], work.path()));
    Settings.displayrate = 3;
    Put("recept.tmp", Form("", "レセプト"));
    Put("syaseik1.tmp", Form("", "社保一"));
    Put("syaseik2.tmp", Form("", "社保二"));
    Put("jseik1.tmp", Form("", "磁気一"));
    Put("jseik2.tmp", Form("", "磁気二"));
    Put("kseik.tmp", Form("", "国保"));
    // The fixture keeps client as a plain pointer for its checks and never deletes it; only frame
    // is held by a unique_ptr.
    client = new FormWindowCl();
    frame = std::make_unique<FormWindow>(nullptr, client);
    ASSERT_TRUE(frame->Create());
  }
  // A failed ASSERT_TRUE here returns from Put alone: the test is marked as failed, but the caller
  // goes on.
  void Put(const std::string& name, const std::string& text) {
    ASSERT_TRUE(WriteExactFile(work.path() + "/" + name, text));
  }
  // The PDFs printed so far, in the order printed.
  std::vector<std::string> Pdfs() const { return PdfsIn(prints.path()); }
  // The one page of each PDF printed: its words (Shift-JIS), and "portrait" or
  // "landscape" and its width in millimetres.
  std::vector<std::string> Sheets() const {
    std::vector<std::string> sheets;
    for (const std::string& pdf : Pdfs()) {
      std::vector<PdfPage> pages = ReadPdfPages(pdf);
      EXPECT_EQ(pages.size(), 1u) << pdf;
      // EXPECT_EQ does not stop the loop, so a PDF without pages must be skipped before pages[0]
      // is read.
      if (pages.empty()) continue;
      std::string sheet;
      // Every word brings its own trailing space, which also parts the last word from the
      // orientation.
      for (const PdfWord& w : pages[0].words) sheet += sjis::FromUtf8(w.text) + " ";
      char size[64];
      // PDF widths are in points, 72 to the inch. Adding 0.5 before the cut to int rounds to the
      // nearest millimetre: 595 points is 209.9 mm and gives 210. A square page would count as
      // portrait.
      std::snprintf(size, sizeof size, "%s %d", pages[0].width > pages[0].height ? "landscape" : "portrait",
                    int(pages[0].width * 25.4 / 72 + 0.5));
      sheets.push_back(sheet + size);
    }
    return sheets;
  }
  void Command(int id) { frame->SendMessage(WM_COMMAND, id, 0); }

  // Members are destroyed from the last to the first, so the window goes while the folders,
  // settings and state it was opened with still stand. prints must also come before pdfFolder,
  // which takes its path.
  ScopedSettings settings;
  ScopedProgramState state;
  ScopedModals modals;
  TempFolder work;
  TempFolder prints;
  ScopedPdfFolder pdfFolder{prints.path()};
  FormWindowCl* client = nullptr;
  std::unique_ptr<FormWindow> frame;
};

TEST_F(BlankForms, TheFormIsPrintedWithItsFixedTextsAndNoValues) {
  Command(CM_FORM_RECEIPT);
  EXPECT_EQ(client->ItemCount, 0);
  TRecordingDC dc;
  // Drawing the page again into a recorder shows that the fixed text is the only text drawn; the
  // H2 field adds not even an empty one.
  client->DrawPage(dc);
  std::vector<std::string> drawn;
  for (const DrawnItem& t : dc.Texts()) drawn.push_back(t.text);
  EXPECT_EQ(drawn, std::vector<std::string>{"レセプト"});
  EXPECT_EQ(Sheets(), std::vector<std::string>{"レセプト portrait 210"});
}

TEST_F(BlankForms, TheShahoClaimPrintsItsSecondSheetAfterThePause) {
  // The answer has to be queued first, because the box comes up while the key is still being
  // handled.
  modals.ExpectBox("２枚目をプリントします。");
  SendKeyTo(*frame, 'S', MK_CONTROL);
  EXPECT_EQ(Sheets(), (std::vector<std::string>{"社保一 portrait 210", "社保二 portrait 210"}));
}

TEST_F(BlankForms, TheKokuhoClaimAsksForTheElectronicFormOnlyWhenClaimsAreElectronic) {
  SendKeyTo(*frame, 'K', MK_CONTROL);
  ElectronicClaimsEnabled = 1;
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDNO);
  Command(CM_FORM_KOKUHO);
  modals.ExpectBox("磁気レセプト用請求書ですね。", IDYES);
  modals.ExpectBox("２枚目をプリントします。");
  Command(CM_FORM_KOKUHO);
  // The PDFs add up over the test: one from the key, one after No, two after Yes. All these
  // templates have an empty first line, so the landscape paper does not come from their text.
  EXPECT_EQ(Sheets(), (std::vector<std::string>{"国保 portrait 210", "国保 portrait 210", "磁気一 landscape 297",
                                                 "磁気二 landscape 297"}));
}

TEST_F(BlankForms, ThePrescriptionSlipsPaperComesFromItsFirstLine) {
  Put("rp.tmp", Form("処方箋の用紙（A5 縦）", "処方箋"));
  Command(CM_FORM_PRESCRIPTION);
  // Overwriting the file between two prints shows that the template is read anew each time: 148 mm
  // wide for A5, then 182 for B5.
  Put("rp.tmp", Form("処方箋の用紙（B5 縦）", "処方箋"));
  SendKeyTo(*frame, 'B');
  EXPECT_EQ(Sheets(), (std::vector<std::string>{"処方箋 portrait 148", "処方箋 portrait 182"}));
  ASSERT_TRUE(files::DeleteFile(work.path() + "/rp.tmp"));
  modals.ExpectBox("rp.tmp が開けません。");
  Command(CM_FORM_PRESCRIPTION);
  modals.ExpectBox("kenko.tmp が開けません。");  // no such form: no blank sheet
  Command(CM_FORM_HEALTH_CENTRE);
  // The count is still that of the two slips, so neither failed command left a PDF behind.
  EXPECT_EQ(Pdfs().size(), 2u);
}

TEST_F(BlankForms, OtherListsTheTemplatesOfTheWorkFolderAndCancelPrintsNothing) {
  // These two files must stay out of the list, which shows only the .tmp names.
  Put("notes.txt", "x");
  Put("chart.mok", "x");
  std::vector<std::string> listed;
  modals.OnDialog(kPickListDialogId, [&](TDialog& d) {
    TListBox* list = static_cast<FnDisplayDialog&>(d).List();
    char row[64];
    for (int i = 0; i < list->GetCount(); ++i) {
      list->GetString(row, i, sizeof row);
      listed.push_back(row);
    }
    return IDCANCEL;
  });
  Command(CM_FORM_OTHER);
  // Sorting keeps the check independent of the order in which the folder's files are listed.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"jseik1.tmp", "jseik2.tmp", "kseik.tmp", "recept.tmp", "syaseik1.tmp",
                                              "syaseik2.tmp"}));
  EXPECT_TRUE(Pdfs().empty());
  modals.OnDialog(kPickListDialogId, [](TDialog& d) {
    DialogDriver dd(d);
    // Which template stands in this row is left open, so the check below counts the sheets and
    // does not compare their words.
    dd.Select(kPickListId, 2);
    dd.Press(IDOK);
    return IDOK;
  });
  Command(CM_FORM_OTHER);
  EXPECT_EQ(Sheets().size(), 1u);
}

}  // namespace
