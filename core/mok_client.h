// The main frame's client window. It registers itself as MainClient while it
// exists and frees the reference tables when it closes.
#pragma once

#include "platform/window.h"

class MokClient : public TWindow {

public:
  MokClient(TWindow* parent, const char* title);
  ~MokClient() override;

  void CleanupWindow() override;
};
