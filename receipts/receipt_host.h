// How the receipt engine reaches the user: a message box, a one-line
// question, a fresh look at the page. The claim window answers through the
// program's modal seam; a test or a batch run can give the engine the same
// host without any window (the seam's strict driver then answers, or fails
// the test on a box it did not expect).
#pragma once

#include "core/one_line_question.h"

#include <string>

class TWindow;

class ReceiptHost {
public:
  virtual ~ReceiptHost() = default;
  // The window that owns the boxes; null for none.
  virtual TWindow* Owner() = 0;
  // A message box; returns the button pressed (IDOK, IDYES, ...).
  virtual int Tell(const char* text, const char* caption, unsigned flags) = 0;
  // A one-line question; IDOK with the answer in buffer, or IDCANCEL.
  virtual int Ask(const OneLineQuestion& question, char* buffer) = 0;
  // The page changed: show it again (when the window next paints).
  virtual void PageChanged() {}
  // A long run's place ("a 12/340  a\a12"): the host shows it and lets the
  // screen catch up. ProgressDue says whether that is a frame now; the run
  // asks first, to put its latest receipt on the page only when it will be
  // seen.
  virtual bool ProgressDue() { return false; }
  virtual void Progress(const std::string& /*where*/) {}
  // During an electronic claim run: a receipt that could not be built is
  // noted in the claim file (the claim run's host writes it; others have
  // nowhere to put it).
  virtual void WriteMissingNote(const std::string& /*note*/) {}
};

// The host of the program: boxes and questions through the modal seam,
// owned by owner (which may be null).
class ModalReceiptHost : public ReceiptHost {
public:
  explicit ModalReceiptHost(TWindow* owner = nullptr) : owner_(owner) {}
  TWindow* Owner() override { return owner_; }
  int Tell(const char* text, const char* caption, unsigned flags) override;
  int Ask(const OneLineQuestion& question, char* buffer) override;
  void SetOwner(TWindow* owner) { owner_ = owner; }

private:
  TWindow* owner_;
};
