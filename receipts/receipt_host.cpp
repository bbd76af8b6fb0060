/*
 * Shows the engine's messages and questions as modal boxes under owner_; a null caption gets the
 * application's.
 */
#include "receipts/receipt_host.h"

#include "platform/modal.h"

int ModalReceiptHost::Tell(const char* text, const char* caption, unsigned flags) {
  return MessageBox(owner_, text, caption ? caption : ApplicationBoxCaption(), flags);
}

int ModalReceiptHost::Ask(const OneLineQuestion& question, char* buffer) {
  return AskOneLine(owner_, question, buffer);
}
