// ScopedModals: the ModalDriver of one test. Script the boxes and dialogs the
// code under test will open; at the end of the scope every unscripted or
// mismatched modal run and every step left unused fails the test.
//
//   ScopedModals modals;
//   modals.ExpectBox("削除しますか", IDYES)
//         .OnDialog(32613, [](TDialog& d) {
//           DialogDriver dd(d);
//           dd.SetText(101, "k123");
//           dd.Press(IDOK);
//           return IDOK;
//         });
#pragma once

#include "platform/modal_driver.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

class ScopedModals : public ModalDriver {
public:
  ~ScopedModals() override {
    for (const std::string& f : Failures()) ADD_FAILURE() << f;
    if (PendingSteps() != 0) ADD_FAILURE() << PendingSteps() << " scripted modal step(s) never happened";
  }
};
