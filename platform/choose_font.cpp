#include "platform/choose_font.h"

#include "platform/modal.h"

int TChooseFontDialog::Execute() {
  if (RefuseModalHere()) return IDCANCEL;
  CountModalRun();
  // The runner works on a copy: a dialog cancelled halfway leaves nothing
  // of what was picked in it.
  FontChoice choice = data_;
  if (!CurrentModalRunner().ChooseFont(parent_, choice)) return IDCANCEL;
  data_ = choice;
  return IDOK;
}
