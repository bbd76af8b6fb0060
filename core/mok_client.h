// The main frame's client window. At the first paint it greets the user with
// the date and time and starts its timer; afterwards it lists the last twenty
// files that reached this PC and, every two seconds, shows each reminder that
// has fallen due. It registers itself as MainClient while it exists and
// frees the reference tables when it closes.
#pragma once

#include "platform/window.h"

constexpr unsigned kReminderTimer = 1;
// Where the list of received files stands in the client.
constexpr int kReceivedListX = 650;

class MokClient : public TWindow {
public:
  MokClient(TWindow* parent, const char* title);
  ~MokClient() override;

  void CleanupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  void EvTimer(unsigned timerId) override;

  bool FirstPaintDone() const { return firstPaintDone_ != 0; }

private:
  int firstPaintDone_ = 0;
};
