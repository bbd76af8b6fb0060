/*
 * Checks how mok.ini is loaded into the global Settings and saved again. Each test writes a file
 * into a temporary folder that is also the current folder, calls LoadIniFile, then looks at
 * Settings and at the message boxes shown. A rejected file must leave Settings as it was, while a
 * file with too many work folders loads with a warning. Other tests cover which folder counts as
 * the system folder, a byte-for-byte round trip through SaveIniFile, and the lookup of single keys
 * in the block after "*".
 */
#include "core/settings.h"

#include "platform/files.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The fourteen key lines of a valid file; `extra` follows them.
std::string IniText(const std::string& spath, const std::string& wpath, const std::string& extra = "",
                    const std::string& rpscroll = "30") {
  return "spath=" + spath + "\r\nwpath=" + wpath +
         "\r\nport=COM1\r\nRS232C=0\r\nprinterdisable=1\r\ndisplayrate=3\r\nrpscroll=" + rpscroll +
         "\r\nporgx=10\r\nporgy=20\r\ncode=1312345678\r\nken=13\r\nkokuho=1\r\nclinic=ひまわり内科\r\ntel=03-1234-5678\r\n" +
         extra;
}

// dir has to be declared before cwd, which is built from its path; on the way out the current
// folder is then restored before the temporary one goes.
class SettingsTest : public ::testing::Test {
protected:
  void Write(const std::string& text) { ASSERT_TRUE(files::ReplaceFile(dir.folder() + "mok.ini", text)); }
  // The form in which a loaded folder is held: the path with a backslash at its end.
  std::string Folder() const { return dir.path() + "\\"; }

  ScopedSettings settings;
  TempFolder dir;
  ScopedCurrentFolder cwd{dir.path()};
  ScopedModals modals;
};

// "30X12" fills both rpscroll values, 30 and 12. The extra block is kept from the byte after "*",
// so it starts with that line's own CR LF and includes the closing "&" line.
TEST_F(SettingsTest, ReadsEveryKeyAndTheExtraBlock) {
  Write(IniText(Folder(), Folder() + ",/mnt/pc2/mok", "*\r\nfont=IPAGothic\r\nrosaifont=OCRB\r\n&\r\n", "30X12"));
  ASSERT_TRUE(LoadIniFile(nullptr));
  EXPECT_STREQ(Settings.wpath[0], Folder().c_str());
  EXPECT_STREQ(Settings.wpath[1], "/mnt/pc2/mok\\");  // backslash appended
  EXPECT_STREQ(Settings.wpath[2], "");
  EXPECT_EQ(WorkFolderCount(), 2);
  EXPECT_STREQ(Settings.port, "COM1");
  EXPECT_EQ(Settings.displayrate, 3);
  EXPECT_EQ(Settings.rpscroll[0], 30);
  EXPECT_EQ(Settings.rpscroll[1], 12);
  EXPECT_EQ(Settings.porgy, 20);
  EXPECT_STREQ(Settings.clinic, "ひまわり内科");
  EXPECT_STREQ(Settings.extra, "\r\nfont=IPAGothic\r\nrosaifont=OCRB\r\n&\r\n");
  EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(SettingsTest, FailuresShowTheirMessageAndKeepSettings) {
  struct Case {
    const char* why;
    std::string text;
    const char* message;
  };
  const std::string valid = IniText(Folder(), Folder());
  const Case cases[] = {
      {"13 key lines", valid.substr(0, valid.find("tel=")), "MOK.INI ファイルに異常があります。"},
      {"display rate 0", IniText(Folder(), Folder()).replace(valid.find("displayrate=3"), 13, "displayrate=0"),
       "MOK.INI ファイルに異常があります。"},
      {"binary garbage", std::string("\x01\xff\x00\x1a garbage \x82", 14), "MOK.INI ファイルに異常があります。"},
      {"one line of 5000 bytes", std::string(5000, 'a'), "MOK.INI ファイルに異常があります。"},
      {"no line ends", "spath=x wpath=y port=z", "MOK.INI ファイルに異常があります。"},
      {"no own work folder", IniText(Folder(), ""), "MOK.INI ファイルに異常があります。"},
      {"system folder too long", IniText("C:\\" + std::string(120, 'a'), Folder()), "spath が長すぎます"},
      // Kept cut, saving the settings would lose the rest for good.
      {"extra block over 1,024 bytes", IniText(Folder(), Folder(), "*" + std::string(1022, 'x') + "\r\ny=1"),
       "15 行目: * の後が 1024 バイトを超えている"},
      {"extra block holding a NUL", IniText(Folder(), Folder(), std::string("*\r\na=1\0b=2", 11)),
       "文字でないバイトがあります。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Settings.displayrate = 7;
    Write(c.text);
    // A fresh recorder for each case, so a box that is missing or unexpected is reported under
    // that case's name.
    ScopedModals local;
    local.ExpectBox(c.message);
    EXPECT_FALSE(LoadIniFile(nullptr));
    EXPECT_TRUE(local.Failures().empty()) << local.Failures().front();
    EXPECT_EQ(Settings.displayrate, 7);
  }
}

// Nothing is written first: the new temporary folder is empty, and it is the current folder.
TEST_F(SettingsTest, MissingFile) {
  ScopedModals local;
  local.ExpectBox("mok.ini ファイルがありません。");
  EXPECT_FALSE(LoadIniFile(nullptr));
  EXPECT_TRUE(local.Failures().empty());
}

TEST_F(SettingsTest, KeysAreNotFoundInsideValues) {
  // "clinic=Newport" must not count as port, "tel" given twice counts twice.
  std::string text = IniText(Folder(), Folder());
  // Takes the port line out; the clinic value added next contains the letters of both "port" and
  // "ken", and neither may be taken for a key.
  text.replace(text.find("port=COM1\r\n"), 11, "");
  text += "clinic=Newport Takenaka\r\ntel=2\r\n";
  Write(text);
  ScopedModals local;
  local.ExpectBox("MOK.INI ファイルに異常があります。");
  EXPECT_FALSE(LoadIniFile(nullptr)) << "13 real keys plus a second clinic line is 14 lines, but port is missing";

  // Here a second tel line stands in for port, so there are still fourteen key lines and the file
  // loads. Of the two tel values the later one wins, since the regular tel line comes last.
  text = IniText(Folder(), Folder());
  text.replace(text.find("port=COM1\r\n"), 11, "tel=2\r\n");
  Write(text);
  EXPECT_TRUE(LoadIniFile(nullptr));
  EXPECT_STREQ(Settings.tel, "03-1234-5678");
}

// The own folder and b to f make six. The box is only a warning: loading succeeds, e is kept as
// the fifth, and f is dropped.
TEST_F(SettingsTest, SixWorkFoldersKeepFive) {
  Write(IniText(Folder(), Folder() + ",b,c,d,e,f"));
  ScopedModals local;
  local.ExpectBox("LAN は最初の 5 だけ有効です。");
  ASSERT_TRUE(LoadIniFile(nullptr));
  EXPECT_STREQ(Settings.wpath[4], "e\\");
  EXPECT_EQ(WorkFolderCount(), 5);
}

TEST_F(SettingsTest, AnotherSystemFolderGivesWayToTheCurrentFolder) {
  Write(IniText("C:\\MOK\\", "C:\\MOK\\,D:\\MIRROR\\"));
  ASSERT_TRUE(LoadIniFile(nullptr));
  EXPECT_STREQ(Settings.spath, Folder().c_str());
  EXPECT_STREQ(Settings.wpath[0], Folder().c_str());
  EXPECT_EQ(WorkFolderCount(), 1);
  EXPECT_STREQ(Settings.spathAsRead, "C:\\MOK\\");
}

// A clinic folder reached through a link (or a mount) is the system folder:
// its mirrors stay in use.
TEST_F(SettingsTest, SystemFolderReachedThroughALinkIsTheCurrentFolder) {
  // The link sits in a second temporary folder, so its path and the current folder differ as text
  // and match only once resolved. Settings keeps the link path as written, and the count of 2
  // shows that the mirror survived.
  TempFolder other;
  const std::string link = other.path() + "/clinic";
  std::filesystem::create_directory_symlink(dir.path(), link);
  Write(IniText(link + "\\", link + "\\,/mnt/pc2/mok"));
  ASSERT_TRUE(LoadIniFile(nullptr));
  EXPECT_EQ(std::string(Settings.spath), link + "\\");
  EXPECT_EQ(std::string(Settings.wpath[0]), link + "\\");
  EXPECT_EQ(WorkFolderCount(), 2);
  EXPECT_TRUE(modals.Boxes().empty());
}

// A folder whose name Shift-JIS cannot write would become "caf??\", where no
// table is ever found: start-up stops and says which folder it is.
TEST_F(SettingsTest, CurrentFolderOutsideShiftJisIsRefused) {
  const std::string cafe = dir.path() + u8"/caf\u00e9";
  std::filesystem::create_directory(cafe);
  ScopedCurrentFolder inCafe(cafe);
  // Written through a filesystem path, as the folder's name has no Shift-JIS spelling. The file
  // itself is present and readable, so the refusal comes from the name and not from a missing
  // mok.ini.
  ASSERT_TRUE(WriteExactFile(std::filesystem::path(cafe) / "mok.ini", IniText("C:\\MOK\\", "C:\\MOK\\")));
  Settings.displayrate = 7;
  modals.ExpectBox("/caf?? の名前に使えない文字があります。");
  EXPECT_FALSE(LoadIniFile(nullptr));
  EXPECT_TRUE(modals.Failures().empty());
  EXPECT_EQ(Settings.displayrate, 7);
}

// Any byte that changes between load and save fails here, including a plain "30" coming back with
// a second scroll value. The full block has 2 + 1020 + 2 = 1024 bytes after the "*", exactly the
// limit that the 1027-byte case above exceeds.
TEST_F(SettingsTest, WritesBackWhatItRead) {
  for (const char* scroll : {"30", "30X12"}) {
    SCOPED_TRACE(scroll);
    const std::string withBlock = IniText(Folder(), Folder(), "*\r\nfont=x\r\n", scroll);
    // The longest block that fits is kept whole.
    const std::string fullBlock = IniText(Folder(), Folder(), "*\r\n" + std::string(1020, 'x') + "\r\n", scroll);
    const std::string withoutBlock = IniText(Folder(), Folder(), "", scroll);
    for (const std::string& text : {withBlock, withoutBlock, fullBlock}) {
      // Cleared so that nothing left by the previous text can make a value that was not read look
      // right. This works only while Settings is plain data.
      std::memset(&Settings, 0, sizeof Settings);
      Write(text);
      ASSERT_TRUE(LoadIniFile(nullptr));
      ASSERT_TRUE(SaveIniFile(Folder().c_str()));
      std::string back;
      ASSERT_TRUE(files::ReadFile(dir.folder() + "mok.ini", back));
      EXPECT_EQ(back, text);
    }
  }
}

// rosaifont stands before font, so matching the end of a key would return OCRB. "youh" is only the
// tail of gyouh and "db" occurs only inside a value; both give 0 and leave the buffer alone.
TEST_F(SettingsTest, ExtraSettingMatchesTheKeyOnly) {
  Write(IniText(Folder(), Folder(), "*\r\nrosaifont=OCRB\r\nfont=IPAGothic\r\ngyouh=1\r\neditor=/usr/bin/db-edit\r\n"));
  ASSERT_TRUE(LoadIniFile(nullptr));
  char value[32] = "unchanged";
  EXPECT_EQ(GetExtraSetting("font", value, sizeof value), 1);
  EXPECT_STREQ(value, "IPAGothic");
  std::strcpy(value, "unchanged");
  EXPECT_EQ(GetExtraSetting("youh", value, sizeof value), 0);
  EXPECT_EQ(GetExtraSetting("db", value, sizeof value), 0);
  EXPECT_STREQ(value, "unchanged");
  // A value too long for the buffer is cut to fit with its NUL, three characters here, and the
  // result is still 1, so the caller is not told of the cut.
  char small[4];
  EXPECT_EQ(GetExtraSetting("editor", small, sizeof small), 1);
  EXPECT_STREQ(small, "/us");
}

}  // namespace
