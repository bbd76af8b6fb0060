// The one-line input the whole program asks single values with, and the
// edit it is built on.
#pragma once

#include "core/mo_dialog.h"
#include "platform/controls.h"
#include "resources/one_line_input_ids.h"

struct OneLineQuestion;
class TStatic;

// An edit that ignores the left mouse button: a click neither moves the
// caret nor selects, so a stray click cannot put typing in the middle of a
// code the user is entering.
class IpEdit : public TEdit {
public:
  IpEdit(TWindow* parent, int resourceId, unsigned textLimit = 0) : TEdit(parent, resourceId, textLimit) {}
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;
};

// The longest answer buffer the one-line input serves: 255 bytes, of which
// the edit takes 254.
constexpr int kInputMaxLength = 255;

class MoInputDialog : public MoToolDialog {
  DECLARE_RESPONSE_TABLE(MoInputDialog);

public:
  // buffer holds maxLength bytes; the user can type maxLength - 1 bytes and
  // OK delivers at most maxLength - 2 of them. Answers of up to 50 bytes
  // come back in half-width form. x, y: the dialog's top-left corner on the
  // screen; both 0 place it below and right of the parent's corner.
  MoInputDialog(TWindow* parent, int resourceId, const char* caption, const char* prompt, char* buffer,
                int maxLength, int helpId, int x = 0, int y = 0);

  // The buffer always starts empty, unless it is empty and a pick list left
  // a line in PickedLine: then it starts with that line's text after its
  // second TAB, and PickedLine is emptied.
  void SetupWindow() override;
  void CmOk();

  IpEdit* Edit() const { return edit_; }
  TStatic* Prompt() const { return promptControl_; }

private:
  IpEdit* edit_;
  TStatic* promptControl_;
  int x_, y_;
  const char* caption_;
  const char* prompt_;
  char* buffer_;
  int maxLength_;
};

// Builds a MoInputDialog on the one-line input template, runs it and returns
// IDOK or IDCANCEL; buffer (maxLen bytes) holds the answer, or on Cancel
// what the dialog started with.
int AskOneLine(TWindow* owner, const char* caption, const char* prompt, char* buffer, int maxLen, int helpId,
               int x = 0, int y = 0);

// The asker that shared services reach through SetOneLineAsker
// (core/one_line_question.h); the program installs it at start-up.
int AskOneLineWithDialog(TWindow* owner, const OneLineQuestion& question, char* buffer);
