// The main frame started in a copy of the demo clinic.
#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/mok_window.h"
#include "core/insurance_number.h"
#include "platform/control_bar.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/modal_driver.h"
#include "platform/pseudo_terminal.h"
#include "platform/recording_dc.h"
#include "tests/common/core/scoped_core_state.h"
#include "tests/common/modal_test.h"
#include "tests/common/scoped_main_commands.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class MainFrame : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(MOK_DEMO, clinic.path(), std::filesystem::copy_options::recursive);
  }
  void TearDown() override { delete frame; }

  // Sets a key line of mok.ini, keeping everything else.
  void SetIni(const std::string& line, const std::string& replacement) {
    std::string text;
    ASSERT_TRUE(files::ReadFile(clinic.folder() + "mok.ini", text));
    size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, line.size(), replacement);
    ASSERT_TRUE(files::ReplaceFile(clinic.folder() + "mok.ini", text));
  }

  bool Start() {
    frame = new MokWindow(nullptr, "MOK MAIN", new MokClient(nullptr, ""), true);
    return frame->SettingsRead() && frame->Create();
  }

  // Each gadget as "id:caption", a separator as "|width".
  static std::vector<std::string> Layout(const TControlBar* bar) {
    std::vector<std::string> out;
    for (const TGadget* g : bar->Gadgets()) {
      if (auto* b = dynamic_cast<const TModButtonGadget*>(g))
        out.push_back(std::to_string(b->GetId()) + ":" + b->Caption());
      else
        out.push_back("|" + std::to_string(g->GetDesiredSize().cx));
    }
    return out;
  }

  ScopedSettings settings;  // the start reads mok.ini and the tables into them
  ScopedReferenceTables tables;
  ScopedProgramState state;  // the start sets the program's modes and fonts
  TempFolder clinic;
  ScopedCurrentFolder here{clinic.path()};
  ScopedModals modals;
  MokWindow* frame = nullptr;
};

TEST_F(MainFrame, ToolBarsHoldTheCommandsInTheirOrderWithCaptionsAndHints) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(Layout(frame->ToolBar1()),
            (std::vector<std::string>{"226:記録d", "227:登録c", "228:レセプトr", "|20", "231:薬価y",
                                      "233:健康 k\nセンター", "235:検索f", "|20", "304:雑M", "|20",
                                      "230:一般設定g"}));
  EXPECT_EQ(Layout(frame->ToolBar2()),
            (std::vector<std::string>{"265:カルテs", "266:テーブル\n作成 t", "275:検査\nデータ l", "|20",
                                      "278:履歴h", "|16", "282:月変りn", "283:送信x", "|20", "285:集計S",
                                      "293:メモm", "276:ヘルプ", "284:最少化"}));

  TMessageBar* status = frame->GetMessageBar();
  ASSERT_NE(status, nullptr);
  frame->ToolBar2()->PointerOver(frame->ToolBar2()->GadgetWithId(CM_MONTHCHANGE));
  EXPECT_STREQ(status->GetHintText(),
               "月が変わった時、ワークフォルダのコピーをとり、前月分のデータを消去、検索ファイルに追加します。");
  frame->ToolBar2()->PointerOver(nullptr);
  std::string text = status->GetText();
  EXPECT_EQ(0u, text.find("Ze zur Udoveva 202406 2024年6月改正版     医療法人 ひまわり会 ひまわり内科クリニック OS vers="))
      << text;
  EXPECT_NE(std::string::npos, text.find(" NTf=1 sPATH="));
  // The system folder reads as Linux writes a path, not with the "\" the
  // program joins it with (drawn as "¥" in the line's face).
  const std::string systemFolder = text.substr(text.find("sPATH=") + 6);
  EXPECT_EQ(systemFolder.find('\\'), std::string::npos) << systemFolder;
  EXPECT_EQ(systemFolder.back(), '/') << systemFolder;

  // The frame shows its texts in its own font.
  const TFont* font = frame->GetWindowFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->face, "ＭＳ ゴシック");
  EXPECT_EQ(font->height, 16);
  EXPECT_EQ(font->weight, 400);
  EXPECT_EQ(font->charset, 128);
}

// Every caption stands inside its button's face, a long one ("一般設定g")
// drawn smaller; one that fits keeps the face's own size.
TEST_F(MainFrame, EveryToolBarCaptionFitsItsButton) {
  ASSERT_TRUE(Start());
  TRecordingDC measure;
  for (const TControlBar* bar : {frame->ToolBar1(), frame->ToolBar2()}) {
    for (const TGadget* g : bar->Gadgets()) {
      auto* button = dynamic_cast<const TModButtonGadget*>(g);
      if (!button) continue;
      SCOPED_TRACE(button->GetId());
      TRecordingDC dc;
      const_cast<TModButtonGadget*>(button)->Paint(dc);
      const TRect face = button->GetInnerRect();
      std::string drawn;
      for (const DrawnItem& text : dc.Texts()) {
        measure.SelectObject(text.font);
        const int width = measure.GetTextExtent(text.text.c_str()).cx;
        EXPECT_GE(text.x, face.left) << text.text;
        EXPECT_LE(text.x + width, face.right) << text.text;
        drawn += (drawn.empty() ? "" : "\n") + text.text;
        if (button->GetId() == CM_DAILYRECORD) {
          EXPECT_EQ(text.font.height, 20);
        }
      }
      EXPECT_EQ(drawn, button->Caption());
    }
  }
}

TEST_F(MainFrame, StartUpEmptiesTheDaysListOfStoredChartsAndReadsTheExtraSettings) {
  ASSERT_TRUE(files::ReplaceFile(clinic.folder() + "mok.fil", "k12\r\nk13\r\n"));
  SetIni("printerDLG=0", "printerDLG=0\r\nkensyouno=1");
  ASSERT_TRUE(Start());
  std::string fil;
  EXPECT_TRUE(files::ReadFile(clinic.folder() + "mok.fil", fil));
  EXPECT_EQ("", fil);
  EXPECT_EQ(1, CheckDigitsOff);
}

// A subsystem's window opens from the main frame through its registered
// command, by tool-bar button, key or message alike; the frame's own rows
// come first, and a command nobody registered is left alone.
TEST_F(MainFrame, CommandsOfTheSubsystemsReachTheirRegisteredHandlers) {
  ScopedMainCommands commands;
  std::vector<MokWindow*> opened;
  ASSERT_TRUE(RegisterMainCommand(CM_DAILYRECORD, [&opened](MokWindow& f) { opened.push_back(&f); }));
  EXPECT_FALSE(RegisterMainCommand(CM_DAILYRECORD, [](MokWindow&) { ADD_FAILURE() << "second registration"; }));
  ASSERT_TRUE(RegisterMainCommand(CM_MINIMIZE, [](MokWindow&) { ADD_FAILURE() << "the frame's own row"; }));
  ASSERT_TRUE(Start());

  frame->ToolBar1()->GadgetCommand(CM_DAILYRECORD);
  SendKeyTo(*frame, 'D');  // accelerator "d"
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(unsigned(CM_DAILYRECORD), 0));
  EXPECT_EQ(opened, (std::vector<MokWindow*>{frame, frame, frame}));

  Message command;
  command.msg = WM_COMMAND;
  command.wParam = MAKEWPARAM(unsigned(CM_REGISTRATION), 0);
  EXPECT_FALSE(frame->Dispatch(command, nullptr));
  command.wParam = MAKEWPARAM(unsigned(CM_MINIMIZE), 0);
  EXPECT_TRUE(frame->Dispatch(command, nullptr));
}

TEST_F(MainFrame, ASerialPortThatCannotBeOpenedEndsTheStart) {
  SetIni("RS232C=0", "RS232C=1");
  SetIni("port=COM1", "port=/nonexistent/ttyS9");
  modals.ExpectBox("通信ポートが開けません。");
  Start();
  EXPECT_TRUE(frame->IsClosed());
}

TEST_F(MainFrame, TheSerialLinkRunsFromTheStartUntilTheFrameCloses) {
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  SetIni("RS232C=0", "RS232C=1");
  SetIni("port=COM1", "port=" + line.SlavePath());
  ASSERT_TRUE(Start());
  EXPECT_FALSE(frame->IsClosed());
  ASSERT_TRUE(line.Write("abc"));
  std::string sum;
  EXPECT_TRUE(line.ReadExactly(2, sum, std::chrono::seconds(30)));
  // Closing stops the receive thread, which is waiting for the data.
  frame->CloseWindow(0);
  EXPECT_TRUE(frame->IsClosed());
}

}  // namespace
