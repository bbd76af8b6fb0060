#include "core/mok_app.h"

#include "core/input_file.h"
#include "core/memo_file.h"
#include "core/mo_input_dialog.h"
#include "core/mok_client.h"
#include "core/mok_window.h"
#include "core/one_line_question.h"
#include "platform/modal.h"

const char* const kApplicationName = "Ri vad IRODEZI";

void MokApp::InitMainWindow() {
  // Services below the dialogs ask their one-line questions through this.
  SetOneLineAsker(AskOneLineWithDialog);
  // A chart's memos are offered whenever the chart is opened.
  ChartReadHooks hooks;
  hooks.checkMemo = CheckChartMemos;
  SetChartReadHooks(hooks);
  auto* client = new MokClient(nullptr, "");
  auto* frame = new MokWindow(nullptr, "MOK MAIN", client, true);
  SetMainWindow(frame);
  frame->SetIcon(32700);
}

int OwlMain(int, char*[]) {
  SetApplicationBoxCaption(kApplicationName);
  MokApp app(kApplicationName);
  return app.Run();
}
