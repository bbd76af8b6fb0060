// Typed romaji to kana, one syllable at a time, with the romaji table of the
// item tables (slot "r"). This is the per-keystroke state of the search
// edits: what has been typed of the syllable in hand, a double-byte
// character half received, and whether the entry is a number typed as it
// stands. It knows nothing of readings, look-ups or controls.
//
// The romaji table: the records up to and including the first one that
// begins with "*" are ignored; after it, records come in pairs, the first
// holding romaji forms and the second the kana texts for them, both
// separated by "*", matched by position (a form without a text gives the
// empty text). Its kana texts are data of the clinic's own: a text longer
// than the syllable buffer holds is cut on a character boundary.
#pragma once

#include "core/reference_tables.h"

enum class RomajiResult : int {
  Pending = 0,     // nothing to add yet (a consonant awaits its vowel, half a
                   // double-byte character, a control character)
  Text = 1,        // Text() is what the key adds to the reading
  EndKey = 2,      // Enter or blank; the romaji in hand stays pending
  Direct = 3,      // the entry is a number: the key goes on unconverted
  Unmatched = 100, // the table has no such syllable: Text() holds it as typed
};

class RomajiConverter {
public:
  static constexpr int kBufferSize = 10;  // nine characters and a NUL

  // The romaji table, read at each conversion; a table reloaded in its slot
  // is seen at once. Null: no syllable converts.
  void SetTable(const ItemTable* romaji) { table_ = romaji; }

  RomajiResult Convert(unsigned char c);

  // After Text or Unmatched: the text the key adds (NUL-terminated).
  const char* Text() const { return buffer_; }

  // Drops what has been typed of the syllable in hand, half a double-byte
  // character included.
  void ClearPending();
  // Ends a number typed as it stands: the next key is converted again.
  void ClearDirect() { direct_ = false; }
  // The state of a new entry.
  void Reset();

  bool IsDirect() const { return direct_; }
  int RomajiCount() const { return romajiCount_; }

private:
  // Replaces the syllable in the buffer by its kana text; false when the
  // table has no such form.
  bool LookUp();

  const ItemTable* table_ = nullptr;
  bool direct_ = false;
  int leadCount_ = 0;
  char buffer_[kBufferSize] = {};
  int romajiCount_ = 0;
};
