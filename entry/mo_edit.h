// The search edit of the item-set dialogs: the user types an item's reading
// in romaji, each key is converted to kana (RomajiConverter) and added to the
// reading, and the reading is looked up as a prefix of the kind table's
// names after every key. As soon as one item is left, it goes to the owner
// dialog, which adds it as a row.
//
// The edit takes every typed character itself and never shows one: what the
// user sees is what the owner writes. A number typed first (a digit or ".")
// is not a reading; this edit then ignores every key until its owner sets it
// up again. Keys that type nothing (arrows, Delete) reach the edit as usual.
#pragma once

#include "entry/romaji_converter.h"
#include "platform/controls.h"

// What the search edit calls in the dialog that owns it. The owner makes the
// edit on the edit control of its template and sets it up with SetTables.
class MoEditOwner {
public:
  // One item of the kind table is left for the reading: add it as a row.
  virtual void AcceptItem(int record) = 0;
  // The record last handed over, which the owner keeps.
  virtual void SetLastHit(int record) = 0;

protected:
  ~MoEditOwner() = default;
};

class MoEdit : public TEdit {
  DECLARE_RESPONSE_TABLE(MoEdit);

public:
  static constexpr int kReadingSize = 76;  // 75 characters and a NUL

  MoEdit(TWindow* parent, MoEditOwner* owner, int resourceId);
  ~MoEdit() override;

  // The owner's set-up: the kind's table and the romaji table (slot "r"),
  // read at each key so that a table reloaded in its slot is seen at once;
  // and the state of a new entry.
  void SetTables(const ItemTable* kind, const ItemTable* romaji);
  // Drops the romaji typed of the syllable in hand.
  void ClearRomaji() { romaji_.ClearPending(); }

  RomajiResult RomajiToKana(unsigned char c) { return romaji_.Convert(c); }
  void EvChar(unsigned key, unsigned repeatCount, unsigned flags);

  const char* Reading() const { return reading_; }

protected:
  // For the search edits whose owner is of another kind.
  MoEdit(TWindow* parent, int resourceId);

  // Adds the converted text to the reading; false, and nothing added, when
  // the reading would not hold it (the key is then dropped).
  bool AppendToReading(const char* text);
  void CutReading(size_t length) { reading_[length < kReadingSize ? length : kReadingSize - 1] = '\0'; }
  void ClearReading() { reading_[0] = '\0'; }
  size_t ReadingLength() const;

  RomajiConverter romaji_;
  const ItemTable* kind_ = nullptr;
  char reading_[kReadingSize] = {};

private:
  MoEditOwner* owner_;
};
