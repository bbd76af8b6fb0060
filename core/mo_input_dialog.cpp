#include "core/mo_input_dialog.h"

#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "core/text_convert.h"
#include "platform/sjis.h"

#include <cstring>

namespace {

// Answers this short are codes, numbers and names typed in whatever width
// the input method gave; the program stores them half-width.
constexpr int kHalfWidthMaxLength = 50;
constexpr int kBelowParentX = 180;
constexpr int kBelowParentY = 250;

int ClampedLength(int maxLength) {
  if (maxLength < 1) return 1;
  return maxLength > kInputMaxLength ? kInputMaxLength : maxLength;
}

}  // namespace

void IpEdit::EvLButtonDown(unsigned, const TPoint&) {}

DEFINE_RESPONSE_TABLE(MoInputDialog, MoToolDialog,
  EV_COMMAND(IDOK, CmOk));

MoInputDialog::MoInputDialog(TWindow* parent, int resourceId, const char* caption, const char* prompt, char* buffer,
                             int maxLength, int helpId, int x, int y)
    : MoToolDialog(parent, resourceId),
      edit_(new IpEdit(this, kInputEditId, unsigned(ClampedLength(maxLength)))),
      promptControl_(new TStatic(this, kInputPromptId)),
      x_(x),
      y_(y),
      caption_(caption ? caption : ""),
      prompt_(prompt ? prompt : ""),
      buffer_(buffer),
      maxLength_(ClampedLength(maxLength)) {
  HelpContext = helpId;
}

void MoInputDialog::SetupWindow() {
  MoToolDialog::SetupWindow();
  SetCaption(caption_);
  promptControl_->SetText(prompt_);

  std::string start = buffer_[0] == '\0' ? TakePickedLineText() : std::string();
  (void)sjis::CopyBounded(buffer_, size_t(maxLength_), start);  // a picked line is cut to the buffer
  edit_->SetText(buffer_);
  edit_->SetFocus();

  if (x_ != 0 || y_ != 0) {
    MoveTo(x_, y_);
  } else if (TWindow* opener = GetOpener(); opener && opener->IsCreated()) {
    TRect p = opener->GetWindowRect();
    MoveTo(p.left + kBelowParentX, p.top + kBelowParentY);
  }
}

void MoInputDialog::CmOk() {
  // One byte fewer than the edit takes is read, as the program always has;
  // GetText cuts it on a character boundary.
  char typed[kInputMaxLength];
  int count = maxLength_ > 1 ? maxLength_ - 1 : 1;
  edit_->GetText(typed, count);
  if (maxLength_ <= kHalfWidthMaxLength) ToHalfWidth(typed, buffer_, size_t(maxLength_), false);
  else (void)sjis::CopyBounded(buffer_, size_t(maxLength_), typed);  // no more than the edit took
  CloseWindow(IDOK);
}

int AskOneLine(TWindow* owner, const char* caption, const char* prompt, char* buffer, int maxLen, int helpId, int x,
               int y) {
  MoInputDialog dialog(owner, kInputDialogId, caption, prompt, buffer, maxLen, helpId, x, y);
  return dialog.Execute() == IDOK ? IDOK : IDCANCEL;
}

int AskOneLineWithDialog(TWindow* owner, const OneLineQuestion& question, char* buffer) {
  int x = question.x < 0 ? 0 : question.x;
  int y = question.y < 0 ? 0 : question.y;
  return AskOneLine(owner, question.caption, question.prompt, buffer, question.maxLength, question.helpContext, x, y);
}
