// A ModalRunner that answers from a script instead of a person. Tests build
// one per test; mok-script builds one from a script file. Every box is
// recorded; a modal run that no step answers is a failure (never a silent
// default), recorded in Failures() and answered with IDCANCEL.
#pragma once

#include "platform/modal.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct BoxSeen {
  std::string owner;    // the owner window's class name, empty for a plain box
  std::string caption;  // Shift-JIS
  std::string text;     // Shift-JIS
  unsigned flags = 0;
};

class ModalDriver : public ModalRunner {
public:
  using DialogAction = std::function<int(TDialog&)>;

  // Installs itself as the runner; the destructor puts the previous one back.
  ModalDriver();
  ~ModalDriver() override;
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // The next modal run must be a box whose text contains textPart
  // (Shift-JIS; empty matches any text); it is answered with answer.
  ModalDriver& ExpectBox(std::string textPart, int answer = IDOK);
  // The next modal run must be the dialog of this resource id (0: any
  // dialog); action sees it after its set-up and returns its result.
  ModalDriver& OnDialog(int resourceId, DialogAction action);

  const std::vector<BoxSeen>& Boxes() const { return boxes_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  size_t PendingSteps() const { return steps_.size(); }
  // Called for every box as it is seen (mok-script prints them).
  std::function<void(const BoxSeen&)> onBox;

  int Box(TWindow* owner, const char* text, const char* caption, unsigned flags) override;
  int Run(TDialog& dialog) override;

private:
  struct Step {
    bool isBox = true;
    std::string textPart;
    int answer = IDOK;
    int resourceId = 0;
    DialogAction action;
  };
  std::deque<Step> steps_;
  std::vector<BoxSeen> boxes_;
  std::vector<std::string> failures_;
  ModalRunner* previous_ = nullptr;
};
