// The search edit of the drug list dialog: one edit holds the names of the
// drugs picked so far, a line each, and on its last line the reading being
// typed. A drug is found by its reading in romaji as in MoEdit and handed to
// the owner; the digits typed right after it are its quantity, which this
// edit writes on the owner's quantity edit, on the line beside the drug.
//
// After a drug has been handed over, the next key that completes anything
// other than a quantity only ends that state and is not looked up.
//
// In the owner's quantity-change mode the digits replace the quantity on the
// line of this edit's caret, and Enter does not end the quantity: the mode
// lasts until the dialog closes.
#pragma once

#include "entry/mo_edit.h"

// What the drug search edit calls in the dialog that owns it.
class YakEditOwner {
public:
  // One drug of the kind table is left for the reading: add it as a row.
  virtual void AddDrug(int record) = 0;
  // The multi-line edit of the quantities, a line for each row.
  virtual TEdit& QuantityEdit() = 0;
  // True once the user has asked to change a row's quantity.
  virtual bool InQuantityChange() const = 0;

protected:
  ~YakEditOwner() = default;
};

class YakEdit : public MoEdit {
  DECLARE_RESPONSE_TABLE(YakEdit);

public:
  YakEdit(TWindow* parent, YakEditOwner* owner, int resourceId);
  ~YakEdit() override;

  void EvChar(unsigned key, unsigned repeatCount, unsigned flags);

  // From the moment a drug was handed over until the entry after it ends.
  bool HasHit() const { return hit_; }

private:
  void TypeQuantity(unsigned char c);
  // The last line of this edit shows the reading in hand.
  void ShowReading();

  YakEditOwner* owner_;
  bool hit_ = false;
};
