/*
 * Passes each call on to a modal box or dialog owned by owner_ and hands the outcome back. The two
 * treatment questions reduce it to true for IDOK alone; the others return the box's or dialog's
 * own result. Typed values travel through the caller's references and buffers.
 */
#include "receipts/windows/modal_receipt_host.h"

#include "core/pick_list_dialogs.h"
#include "platform/modal.h"
#include "receipts/windows/labour_dialogs.h"
#include "receipts/windows/rp_cont_dialog.h"

int ModalReceiptHost::Tell(const char* text, const char* caption, unsigned flags) {
  // A null caption falls back to the program's usual box caption.
  return MessageBox(owner_, text, caption ? caption : ApplicationBoxCaption(), flags);
}

int ModalReceiptHost::Ask(const OneLineQuestion& question, char* buffer) {
  return AskOneLine(owner_, question, buffer);
}

bool ModalReceiptHost::AskTreatmentStart(int& startCode, const std::string& caption) {
  RosDialog1 dialog(owner_, startCode, caption);
  return dialog.Execute() == IDOK;
}

bool ModalReceiptHost::AskTreatmentOutcome(int& outcomeCode, char* progress, const std::string& caption) {
  RosDialog2 dialog(owner_, outcomeCode, progress, caption);
  return dialog.Execute() == IDOK;
}

int ModalReceiptHost::AskToContinue(const std::string& text, unsigned char& pass, unsigned char& continuous) {
  RpContDialog dialog(owner_, text.c_str(), pass, continuous);
  return dialog.Execute();
}

void ModalReceiptHost::DropPickedLine() { PickedLine[0] = '\0'; }
