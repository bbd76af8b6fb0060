// The main frame: two tool bars of the program's commands, the status line,
// and the start-up that reads the settings, loads the reference tables and
// checks the fee-schedule revision.
#pragma once

#include "platform/dc.h"
#include "platform/frame_window.h"

class MokClient;
class TControlBar;
class TModButtonGadget;

// The fee-schedule revision this program computes with.
constexpr long kFeeScheduleRevision = 202406;

class MokWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(MokWindow);

public:
  MokWindow(TWindow* parent, const char* title, MokClient* client, bool trackMenuSelection);
  ~MokWindow() override;

  void SetupWindow() override;
  void CleanupWindow() override;
  // The frame's own table, then its client's, then the commands the
  // subsystems registered (core/main_command_registry.h).
  bool Dispatch(const Message& m, LRESULT* result) override;

  // False when the settings could not be read: the window must not be shown.
  bool SettingsRead() const { return settingsRead_; }
  TControlBar* ToolBar1() const { return toolBar1_; }
  TControlBar* ToolBar2() const { return toolBar2_; }

private:
  void BuildToolBar(TControlBar* bar, const struct ToolButton* buttons, int count);

  void CmSettings();
  void CmMemo();
  void CmHelp();
  void CmMinimize();
  void CmSend();

  // The frame's own font, given to the frame when it is set up.
  TFont frameFont_{"ＭＳ ゴシック", 16, 0, 400, 128};
  bool settingsRead_ = false;
  TControlBar* toolBar1_ = nullptr;
  TControlBar* toolBar2_ = nullptr;
  TMessageBar* statusLine_ = nullptr;
};
