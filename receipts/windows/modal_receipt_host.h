// The host of the program: boxes, questions and the run's and the labour
// receipt's dialogs through the modal seam, owned by owner (which may be
// null).
#pragma once

#include "receipts/engine/receipt_host.h"

class ModalReceiptHost : public ReceiptHost {
public:
  explicit ModalReceiptHost(TWindow* owner = nullptr) : owner_(owner) {}
  TWindow* Owner() override { return owner_; }
  int Tell(const char* text, const char* caption, unsigned flags) override;
  int Ask(const OneLineQuestion& question, char* buffer) override;
  bool AskTreatmentStart(int& startCode, const std::string& caption) override;
  bool AskTreatmentOutcome(int& outcomeCode, char* progress, const std::string& caption) override;
  int AskToContinue(const std::string& text, unsigned char& pass, unsigned char& continuous) override;
  void DropPickedLine() override;
  void SetOwner(TWindow* owner) { owner_ = owner; }

private:
  TWindow* owner_;
};
