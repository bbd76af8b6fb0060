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
  // The engine is about to ask a receipt's own answers: a line a pick list
  // left waiting for the next one-line question must not become the start
  // of one of them. The host whose questions take such a line lets go of
  // it; a host without pick lists has none.
  virtual void DropPickedLine() {}

  // The two questions of a labour-accident or automobile receipt: how the
  // treatment began (startCode 1, 3, 5 or 7) and how it ended with its
  // course (outcomeCode 1 to 9, progress of kRosaiProgressInputBytes).
  // True on OK; a host with nobody to ask cancels.
  virtual bool AskTreatmentStart(int& /*startCode*/, const std::string& /*caption*/) { return false; }
  virtual bool AskTreatmentOutcome(int& /*outcomeCode*/, char* /*progress*/, const std::string& /*caption*/) {
    return false;
  }
  // The continuous run's question before a folder or a chart: 1 続行,
  // 2 中止 (as a cancelled box), 0 パス or 連続 with pass or continuous
  // set. A host with nobody to ask stops the run.
  virtual int AskToContinue(const std::string& /*text*/, unsigned char& /*pass*/, unsigned char& /*continuous*/) {
    return 2;
  }
};
