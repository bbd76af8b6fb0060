#include "platform/modal_driver.h"

#include "platform/sjis.h"

ModalDriver::ModalDriver() { previous_ = InstallModalRunner(this); }

ModalDriver::~ModalDriver() { InstallModalRunner(previous_); }

ModalDriver& ModalDriver::ExpectBox(std::string textPart, int answer) {
  Step s;
  s.isBox = true;
  s.textPart = std::move(textPart);
  s.answer = answer;
  steps_.push_back(std::move(s));
  return *this;
}

ModalDriver& ModalDriver::OnDialog(int resourceId, DialogAction action) {
  Step s;
  s.isBox = false;
  s.resourceId = resourceId;
  s.action = std::move(action);
  steps_.push_back(std::move(s));
  return *this;
}

int ModalDriver::Box(TWindow* owner, const char* text, const char* caption, unsigned flags) {
  BoxSeen seen;
  seen.owner = owner ? "window" : "";
  seen.caption = caption ? caption : "";
  seen.text = text ? text : "";
  seen.flags = flags;
  boxes_.push_back(seen);
  if (onBox) onBox(seen);
  if (steps_.empty() || !steps_.front().isBox) {
    failures_.push_back("unscripted message box: [" + sjis::ToUtf8(seen.caption) + "] " +
                        sjis::ToUtf8(seen.text));
    return IDCANCEL;
  }
  Step step = std::move(steps_.front());
  steps_.pop_front();
  if (seen.text.find(step.textPart) == std::string::npos) {
    failures_.push_back("message box text \"" + sjis::ToUtf8(seen.text) + "\" does not contain \"" +
                        sjis::ToUtf8(step.textPart) + "\"");
  }
  return step.answer;
}

int ModalDriver::Run(TDialog&) {
  failures_.push_back("unscripted dialog");
  return IDCANCEL;
}
