// A tool-bar button that carries a caption over its picture. A "\n" in the
// caption splits it into two smaller lines.
#pragma once

#include "platform/gadget.h"

#include <string>

class TModButtonGadget : public TButtonGadget {
public:
  TModButtonGadget(int bitmapResourceId, int commandId, TType type, bool enabled, TState state, bool repeat,
                   const char* caption);

  const std::string& Caption() const { return caption_; }
  void Paint(TDC& dc) override;

private:
  std::string caption_;
};
