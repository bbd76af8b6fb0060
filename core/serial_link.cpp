#include "core/serial_link.h"

#include "platform/modal.h"

// The receiver itself is not part of this build yet: a clinic that sets
// RS232C is told the port cannot be used rather than silently getting no
// link.
bool StartSerialLink(TWindow* owner) {
  MessageBox(owner, "通信ポートが開けません。", ApplicationBoxCaption(), MB_OK);
  return false;
}

void StopSerialLink() {}
