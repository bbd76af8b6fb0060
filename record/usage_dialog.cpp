/*
 * Asks for one text in a modal dialog that grows with the lines it shows. AskGroupUsage owns the
 * answer's buffer and the dialog keeps only a pointer to it, so the buffer must outlive the
 * dialog; CmOk fills it before closing.
 */
#include "record/usage_dialog.h"

#include "platform/controls.h"
#include "platform/sjis.h"
#include "resources/usage_dialog_ids.h"

#include <vector>

namespace {

constexpr int kLineHeight = 12;  // dialog units a line of the group takes
constexpr int kUsageHelp = 6120;

}  // namespace

DEFINE_RESPONSE_TABLE(RpprDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk));

RpprDialog::RpprDialog(TWindow* parent, int resourceId, int lineCount, const char* text, char* usage,
                       size_t usageSize)
    : SyohDialog(parent, resourceId),
      edit_(new TEdit(this, kUsageEditId, static_cast<unsigned>(usageSize))),
      lines_(new TStatic(this, kUsageLinesId)),
      lineCount_(lineCount < 1 ? 1 : lineCount),
      text_(text ? text : ""),
      usage_(usage),
      usageSize_(usageSize) {
  HelpContext = kUsageHelp;
}

RpprDialog::~RpprDialog() = default;

void RpprDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  SetCaption("用法をいれてください。");
  lines_->SetText(text_.c_str());
  // The height is in dialog units, which depend on the font, hence the mapping to pixels. Three
  // lines reach from 30 to 66.
  TRect place = MapDialogRect({10, 30, 190, 30 + kLineHeight * lineCount_});
  lines_->MoveWindow(place.left, place.top, place.Width(), place.Height());
  TRect grow = MapDialogRect({0, 0, 0, kLineHeight * lineCount_});
  TRect frame = GetWindowRect();
  // The frame grows by the height given to the lines, and must do so before it is centred.
  MoveWindow(frame.left, frame.top, frame.Width(), frame.Height() + grow.Height());
  // Over the slip it asks for, not where the resize left it.
  CenterOn(GetParent());
  edit_->SetFocus();
}

void RpprDialog::CmOk() {
  if (usage_ && usageSize_ > 0) {
    std::vector<char> typed(usageSize_, '\0');
    edit_->GetText(typed.data(), static_cast<int>(usageSize_));
    (void)sjis::CopyBounded(usage_, usageSize_, typed.data());
  }
  CloseWindow(IDOK);
}

std::string AskGroupUsage(TWindow* owner, const std::string& lines, int lineCount, size_t maxBytes) {
  // One byte more than maxBytes, for the NUL.
  std::vector<char> usage(maxBytes + 1, '\0');
  RpprDialog dialog(owner, kUsageDialogId, lineCount, lines.c_str(), usage.data(), usage.size());
  // A cancelled dialog and an OK with nothing typed both give an empty string; the caller cannot
  // tell them apart.
  if (dialog.Execute() != IDOK) return std::string();
  return usage.data();
}
