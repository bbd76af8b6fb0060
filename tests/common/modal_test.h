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
//
// A test with no driver of its own still runs above one: the test programs'
// main installs a ScopedModals for every test (gui_test_main.cpp), so a box
// that nobody scripted fails the test instead of reaching the screen.
#pragma once

#include "platform/modal_driver.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ScopedModals : public ModalDriver {
public:
  ~ScopedModals() override {
    for (const std::string& f : Failures()) ADD_FAILURE() << f;
    if (PendingSteps() != 0) ADD_FAILURE() << PendingSteps() << " scripted modal step(s) never happened";
  }

  // Box i as it was seen; an empty one, and a failure, when fewer were
  // shown, so that a test reads what it expects without indexing past the end.
  BoxSeen Box(size_t i) const {
    if (i < Boxes().size()) return Boxes()[i];
    ADD_FAILURE() << "box " << i << " was expected, but " << Boxes().size() << " box(es) were shown";
    return BoxSeen();
  }
  std::string BoxText(size_t i) const { return Box(i).text; }

  // Works the dialog of template resourceId when it opens: work gets a
  // driver and the dialog as its own class, and returns the code the dialog
  // ends with when it did not close itself. boxes: the texts of the message
  // boxes the work brings up, in order.
  template <class Dialog>
  void OnDialogOf(int resourceId, const std::function<int(DialogDriver&, Dialog&)>& work,
                  const std::vector<std::string>& boxes = {}) {
    OnDialog(resourceId, [work](TDialog& d) {
      DialogDriver dd(d);
      return work(dd, static_cast<Dialog&>(d));
    });
    for (const std::string& box : boxes) ExpectBox(box);
  }

  // Every box text seen, one a line, in UTF-8 for a failure message.
  std::string BoxTexts() const {
    std::string all;
    for (const BoxSeen& box : Boxes()) all += sjis::ToUtf8(box.text) + "\n";
    return all;
  }
};

// The position of the row of a list that reads row; a failure, and -1, when
// none does.
inline int RowIndex(const DialogDriver& dd, int list, const std::string& row) {
  const std::vector<std::string> rows = dd.Rows(list);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == row) return static_cast<int>(i);
  ADD_FAILURE() << "no row " << sjis::ToUtf8(row);
  return -1;
}

// Answers every box with OK and keeps its text, a line each; a dialog is
// cancelled. For a run whose boxes depend on where it was stopped before
// (a start after a kill), read as a whole after it.
class RecordedModals : public ModalRunner {
public:
  RecordedModals() : before_(InstallModalRunner(this)) {}
  ~RecordedModals() override { InstallModalRunner(before_); }
  int Box(TWindow*, const char* text, const char*, unsigned) override {
    texts += std::string(text) + "\n";
    return IDOK;
  }
  int Run(TDialog&) override { return IDCANCEL; }
  std::string texts;

private:
  ModalRunner* before_;
};
