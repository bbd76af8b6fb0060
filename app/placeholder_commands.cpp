#include "app/placeholder_commands.h"

#include "core/main_command_registry.h"
#include "core/main_commands.h"
#include "core/mok_window.h"
#include "core/one_line_question.h"
#include "core/program_state.h"
#include "platform/dc.h"
#include "platform/frame_window.h"
#include "platform/modal.h"

#include <string>

namespace {

class PlaceholderClient : public TWindow {
public:
  explicit PlaceholderClient(std::string caption) : TWindow(nullptr), caption_(std::move(caption)) {}
  void Paint(TDC& dc, bool, const TRect&) override {
    dc.SelectFont("ＭＳ ゴシック", 16);
    dc.SetBkMode(TRANSPARENT);
    std::string text = "「" + caption_ + "」の画面はこれから作られます。";
    dc.TextOut(20, 20, text.c_str());
  }

private:
  std::string caption_;
};

void OpenPlaceholder(MokWindow& frame, const std::string& caption) {
  auto* window = new TDecoratedFrame(&frame, caption.c_str(), new PlaceholderClient(caption));
  // Must precede Create, which builds the window from Attr.
  PlaceAtFrameGeometry(window->Attr);
  if (window->Create()) window->Show(SW_SHOWNORMAL);
}

// "履歴h" asks the chart name first; the history window is captioned with it.
void OpenHistoryPlaceholder(MokWindow& frame) {
  // Holds the 50 given in the question plus a terminating null; change both together.
  char name[51] = {};
  OneLineQuestion question{"履歴", "ファイル名を入れて下さい。", 50, 61321};
  if (AskOneLine(&frame, question, name) != IDOK) return;
  OpenPlaceholder(frame, name);
}

struct Placeholder {
  int command;
  const char* caption;
};

const Placeholder kPlaceholders[] = {
    {CM_HEALTHCENTRE, "健康センター"},
    {CM_SEARCH, "検索"},             {CM_MISC, "いろいろ"},           {CM_CHARTPRINT, "カルテのプリント"},
    {CM_LABDATA, "検査データの入力"}, {CM_MONTHCHANGE, "月変り"},
    {CM_TALLY, "集計"},
};

}  // namespace

bool RegisterPlaceholderCommands() {
  bool ok = true;
  for (const Placeholder& p : kPlaceholders) {
    // An existing handler wins, so real screens must register before this runs.
    if (FindMainCommand(p.command)) continue;
    std::string caption = p.caption;
    // Registration stands left of && so it still runs after an earlier failure. The handler
    // outlives this iteration, hence the captured copy.
    ok = RegisterMainCommand(p.command, [caption](MokWindow& frame) { OpenPlaceholder(frame, caption); }) && ok;
  }
  if (!FindMainCommand(CM_HISTORY)) ok = RegisterMainCommand(CM_HISTORY, OpenHistoryPlaceholder) && ok;
  return ok;
}
