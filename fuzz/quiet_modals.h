// Answers every box and dialog of a fuzz run without showing or keeping it.
#pragma once

#include "platform/modal.h"

class QuietModals : public ModalRunner {
public:
  QuietModals() { InstallModalRunner(this); }
  int Box(TWindow*, const char*, const char*, unsigned flags) override {
    return (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
  }
  int Run(TDialog&) override { return IDCANCEL; }
};
