// The desk system's font dialog: one of the installed scalable faces, with
// its colour and its height, started from the ones given. It runs through
// the modal seam like every dialog: the program's runner shows the
// screen's font dialog, a test's ModalDriver answers it.
#pragma once

#include "platform/win_types.h"

#include <string>

class TWindow;

struct FontChoice {
  // Shift-JIS: a face of the program's own ("ＭＳ ゴシック"), which the
  // dialog shows as the face installed in its stead, or an installed face.
  std::string face;
  COLORREF color = 0;
  int height = 0;  // the character height in screen pixels
};

class TChooseFontDialog {
public:
  // data is read as the dialog opens and holds the choice once it is
  // accepted; it stays as it was when the dialog is cancelled.
  TChooseFontDialog(TWindow* parent, FontChoice& data) : parent_(parent), data_(data) {}
  // IDOK with the choice, IDCANCEL without.
  int Execute();

private:
  TWindow* parent_;
  FontChoice& data_;
};
