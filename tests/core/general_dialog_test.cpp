// The settings dialog: what it changes in Settings, and that mok.ini is
// written with only the changed lines new.
#include "core/general_dialog.h"

#include "core/settings.h"
#include "platform/files.h"
#include "resources/general_dialog_ids.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace general_dialog;

// Drives the settings dialog from outside and checks the fields it shows, the values left in
// Settings and the bytes of mok.ini. SetUp writes a known mok.ini into a temporary folder, keeps
// its text in ini and loads it into Settings. A test then queues its steps in the dialog and the
// boxes it expects, and only afterwards calls RunGeneralDialog, since the queued steps run inside
// that call. Ini reads the file back, and With builds the expected bytes from ini, so a line
// rewritten without need shows up as a difference.
class GeneralDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The file spells some values its own way: a mirror without its final
    // separator, a blank after a "=", an extra block with a line of its own.
    ini = "spath=" + dir.path() + "\\\r\nwpath=" + dir.path() +
          "\\,/mnt/pc2/mok\r\nport=COM1\r\nRS232C=0\r\nprinterdisable=0\r\ndisplayrate=3\r\nrpscroll=30\r\n"
          "porgx=0\r\nporgy= 5\r\ncode=1312345678\r\nken=13\r\nkokuho=1\r\nclinic=ひまわり内科\r\n"
          "tel=03-3123-4567\r\n*\r\nfont=ＭＳ ゴシック\r\n&\r\n9:00 12:30 - -\r\n";
    Put(ini);
    ASSERT_TRUE(LoadIniFile(nullptr));
  }

  void Put(const std::string& text) { ASSERT_TRUE(files::ReplaceFile(dir.folder() + "mok.ini", text)); }
  std::string Ini() {
    std::string text;
    EXPECT_TRUE(files::ReadFile(dir.folder() + "mok.ini", text));
    return text;
  }
  // Works on ini, not on the file, and swaps the first match only. The line must be there: a miss
  // gives npos, and replace then throws std::out_of_range.
  std::string With(const std::string& line, const std::string& replacement) {
    std::string text = ini;
    text.replace(text.find(line), line.size(), replacement);
    return text;
  }

  // Runs the dialog: act fills the fields, then OK is pressed.
  void Run(std::function<void(DialogDriver&)> act) {
    // act is captured by value because it runs later, inside RunGeneralDialog, when Run has
    // already returned.
    modals.OnDialog(kResourceId, [act](TDialog& d) {
      DialogDriver dd(d);
      act(dd);
      dd.Press(IDOK);
      return IDCANCEL;
    });
  }

  // Members are destroyed in reverse order, so the current folder is put back before dir goes.
  // here also takes its path from dir, which must therefore be declared first.
  ScopedSettings settings;
  TempFolder dir;
  ScopedCurrentFolder here{dir.path()};
  ScopedModals modals;
  std::string ini;
};

TEST_F(GeneralDialogTest, ShowsTheSettingsAndOkWithoutChangesAsksAndWritesNothing) {
  Run([this](DialogDriver& dd) {
    EXPECT_EQ(dd.GetText(kSystemFolder), dir.path() + "\\");
    // The file gives the mirror no final separator, yet the field shows one. That difference must
    // not count as a change when OK is pressed.
    EXPECT_EQ(dd.GetText(kWorkFolders), dir.path() + "\\,/mnt/pc2/mok\\");
    EXPECT_EQ(dd.GetText(kPort), "COM1");
    EXPECT_EQ(dd.GetText(kDisplayRate), "3");
    EXPECT_EQ(dd.GetText(kReceiptScroll), "30");
    EXPECT_EQ(dd.GetText(kReceiptScrollX), "0");
    EXPECT_EQ(dd.GetText(kPrintOriginY), "5");
  });
  RunGeneralDialog(nullptr);
  EXPECT_TRUE(modals.Boxes().empty());
  EXPECT_EQ(Ini(), ini);
}

TEST_F(GeneralDialogTest, ChangingOnlyThePortRewritesOnlyThePortLine) {
  Run([](DialogDriver& dd) { dd.SetText(kPort, "/dev/ttyUSB0"); });
  modals.ExpectBox("この変更を MOK.INI に書き込みますか。", IDYES);
  RunGeneralDialog(nullptr);
  EXPECT_EQ(Ini(), With("port=COM1", "port=/dev/ttyUSB0"));
  EXPECT_STREQ(Settings.port, "/dev/ttyUSB0");
  EXPECT_EQ(modals.Box(0).caption, "");

  // No: the file stays, the change holds for this run.
  Run([](DialogDriver& dd) { dd.SetText(kPort, "COM2"); });
  modals.ExpectBox("この変更を MOK.INI に書き込みますか。", IDNO);
  RunGeneralDialog(nullptr);
  // ini still holds the text from SetUp, so With gives the file as the first run left it, with
  // ttyUSB0 and not COM2.
  EXPECT_EQ(Ini(), With("port=COM1", "port=/dev/ttyUSB0"));
  EXPECT_STREQ(Settings.port, "COM2");
}

TEST_F(GeneralDialogTest, NumbersAndTheCheckBoxAreWrittenInTheirForms) {
  Run([](DialogDriver& dd) {
    // Both scroll values share one line, joined by an X: 30 and 12 become rpscroll=30X12. With 30
    // alone in the file, the second field shows 0.
    dd.SetText(kReceiptScrollX, "12");
    // The unit is dropped and the leading number kept, so the file gets porgx=7.
    dd.SetText(kPrintOriginX, "7mm");
    dd.SetCheck(kSerialLink, true);
  });
  modals.ExpectBox("この変更を MOK.INI に書き込みますか。", IDYES);
  RunGeneralDialog(nullptr);
  std::string want = With("rpscroll=30", "rpscroll=30X12");
  want.replace(want.find("porgx=0"), 7, "porgx=7");
  want.replace(want.find("RS232C=0"), 8, "RS232C=1");
  EXPECT_EQ(Ini(), want);
  EXPECT_EQ(Settings.RS232C, 1);
}

TEST_F(GeneralDialogTest, WorkFoldersGainOneFinalSeparatorAndOnlyTheFirstFiveAreTaken) {
  Run([](DialogDriver& dd) { dd.SetText(kWorkFolders, "C:\\MOK\\,D:\\表,/b/,c,d,e,f"); });
  modals.ExpectBox("この変更を MOK.INI に書き込みますか。", IDYES);
  RunGeneralDialog(nullptr);
  EXPECT_STREQ(Settings.wpath[0], "C:\\MOK\\");
  EXPECT_STREQ(Settings.wpath[1], "D:\\表\\");  // the 0x5C of 表 is not a separator
  EXPECT_STREQ(Settings.wpath[4], "d\\");
  EXPECT_EQ(Ini(), With("wpath=" + dir.path() + "\\,/mnt/pc2/mok", "wpath=C:\\MOK\\,D:\\表\\,/b/,c\\,d\\"));
}

// A folder typed the Linux way keeps its one final "/": no "\" after it.
TEST_F(GeneralDialogTest, FoldersTypedWithSlashesKeepTheirOneFinalSeparator) {
  Run([](DialogDriver& dd) {
    dd.SetText(kSystemFolder, "/srv/mok/");
    dd.SetText(kWorkFolders, "/srv/mok/,/mnt/pc2/mok/");
  });
  modals.ExpectBox("この変更を MOK.INI に書き込みますか。", IDYES);
  modals.ExpectBox("この変更は次回立ちあげた時から有効になります。");
  RunGeneralDialog(nullptr);
  EXPECT_STREQ(Settings.spath, "/srv/mok/");
  EXPECT_STREQ(Settings.wpath[0], "/srv/mok/");
  EXPECT_STREQ(Settings.wpath[1], "/mnt/pc2/mok/");
  std::string want = With("spath=" + dir.path() + "\\", "spath=/srv/mok/");
  // A second call of With would start from ini again and lose the new spath line, so this line is
  // replaced in want itself.
  want.replace(want.find("wpath="), ("wpath=" + dir.path() + "\\,/mnt/pc2/mok").size(),
               "wpath=/srv/mok/,/mnt/pc2/mok/");
  EXPECT_EQ(Ini(), want);
}

TEST_F(GeneralDialogTest, AChangedSystemFolderIsNotedForTheNextStartAfterTheQuestion) {
  Run([](DialogDriver& dd) { dd.SetText(kSystemFolder, "C:\\MOK2"); });
  modals.ExpectBox("この変更を MOK.INI に書き込みますか。", IDYES);
  modals.ExpectBox("この変更は次回立ちあげた時から有効になります。");
  RunGeneralDialog(nullptr);
  // Settings takes the new folder at once, with its separator added, although the box speaks of
  // the next start.
  EXPECT_STREQ(Settings.spath, "C:\\MOK2\\");
  // Written into the system folder the dialog opened with.
  EXPECT_EQ(Ini(), With("spath=" + dir.path() + "\\", "spath=C:\\MOK2\\"));
}

TEST_F(GeneralDialogTest, AFieldThatDoesNotFitOrAZeroDisplayRateIsRefusedAndNothingChanges) {
  struct Case {
    int id;
    std::string text;
    const char* message;
  } cases[] = {
      {kSystemFolder, "C:\\" + std::string(100, 'a'), "システム が長すぎます。"},
      {kWorkFolders, "C:\\MOK\\,D:\\" + std::string(100, 'a'), "ワーク が長すぎます。"},
      {kWorkFolders, "", "ワーク のフォルダを入れて下さい。"},
      {kPort, std::string(64, 'p'), "通信ポート名 が長すぎます。"},
      {kDisplayRate, "0", "1 以上にして下さい。"},
  };
  // Taken once before the loop, so a value that slips into Settings in one case is not hidden from
  // the later ones.
  SettingsRecord before = Settings;
  for (const Case& c : cases) {
    std::string text = c.text;
    int id = c.id;
    modals.OnDialog(kResourceId, [id, text](TDialog& d) {
      DialogDriver dd(d);
      // A valid port goes in beside the bad field: the comparison of the whole record then shows
      // that no field is stored when another is refused. In the port case the next line overwrites
      // COM3 with 64 letters.
      dd.SetText(kPort, "COM3");
      dd.SetText(id, text);
      dd.Press(IDOK);
      EXPECT_FALSE(d.HasEnded());
      return IDCANCEL;
    });
    modals.ExpectBox(c.message);
    RunGeneralDialog(nullptr);
    EXPECT_EQ(std::memcmp(&before, &Settings, sizeof before), 0) << c.message;
  }
  EXPECT_EQ(Ini(), ini);
}

TEST_F(GeneralDialogTest, AFolderTheCurrentFolderRuleReplacedIsWrittenBackAsTheFileHadIt) {
  // The file names another system folder: this folder stands in for it in
  // Settings, and no mirror is used.
  ini = With("spath=" + dir.path() + "\\", "spath=C:\\MOK\\");
  Put(ini);
  ASSERT_TRUE(LoadIniFile(nullptr));
  // The mirror is missing from Settings but still stands in the file's wpath line, so writing that
  // line back from Settings would lose it.
  ASSERT_STREQ(Settings.wpath[1], "");
  Run([](DialogDriver& dd) { dd.SetText(kPort, "COM2"); });
  modals.ExpectBox("この変更を MOK.INI に書き込みますか。", IDYES);
  RunGeneralDialog(nullptr);
  EXPECT_EQ(Ini(), With("port=COM1", "port=COM2"));
}

TEST_F(GeneralDialogTest, TheEditorIsStartedOnMokIniOrItsAbsenceIsReported) {
  auto pressEditor = [this] {
    modals.OnDialog(kResourceId, [](TDialog& d) {
      DialogDriver dd(d);
      dd.Press(kEditor);
      return IDCANCEL;
    });
  };
  pressEditor();
  modals.ExpectBox("エディターが使えません。");
  RunGeneralDialog(nullptr);

  ini = With("&\r\n", "editor=/nonexistent/editor -n\r\n&\r\n");
  Put(ini);
  ASSERT_TRUE(LoadIniFile(nullptr));
  pressEditor();
  // Error 2 is ENOENT on Linux: there is no such program.
  modals.ExpectBox("プログラムは実行できません。 ErrNo=2");
  RunGeneralDialog(nullptr);

  // The command "true" exits at once without touching the file, so no box is expected and mok.ini
  // must stay the same to the byte.
  ini = With("editor=/nonexistent/editor -n", "editor=true");
  Put(ini);
  ASSERT_TRUE(LoadIniFile(nullptr));
  pressEditor();
  RunGeneralDialog(nullptr);
  EXPECT_EQ(Ini(), ini);
}

TEST_F(GeneralDialogTest, AFileThatCannotBeReadAgainAfterTheEditorEndsTheProgram) {
  ini = With("&\r\n", "editor=true\r\n&\r\n");
  Put(ini);
  ASSERT_TRUE(LoadIniFile(nullptr));
  // Deleted only after loading, so the dialog opens with good settings and it is the read after
  // the editor that fails.
  ASSERT_TRUE(files::DeleteFile(dir.folder() + "mok.ini"));
  modals.OnDialog(kResourceId, [](TDialog& d) {
    DialogDriver dd(d);
    dd.Press(kEditor);
    EXPECT_TRUE(d.HasEnded());
    EXPECT_TRUE(static_cast<GeneralDialog&>(d).SettingsLost());
    return IDCANCEL;
  });
  modals.ExpectBox("mok.ini ファイルがありません。");
  RunGeneralDialog(nullptr);
}

}  // namespace
