#include "entry/mo_edit.h"

#include "core/fee_lookup.h"

#include <cstring>

DEFINE_RESPONSE_TABLE(MoEdit, TEdit, EV_WM_CHAR);

MoEdit::MoEdit(TWindow* parent, MoEditOwner* owner, int resourceId) : TEdit(parent, resourceId), owner_(owner) {}

MoEdit::MoEdit(TWindow* parent, int resourceId) : TEdit(parent, resourceId), owner_(nullptr) {}

MoEdit::~MoEdit() = default;

void MoEdit::SetTables(const ItemTable* kind, const ItemTable* romaji) {
  kind_ = kind;
  romaji_.SetTable(romaji);
  romaji_.Reset();
  ClearReading();
}

size_t MoEdit::ReadingLength() const { return strnlen(reading_, kReadingSize); }

bool MoEdit::AppendToReading(const char* text) {
  size_t have = ReadingLength(), add = std::strlen(text);
  if (have + add > kReadingSize - 1) return false;
  std::memcpy(reading_ + have, text, add + 1);
  return true;
}

void MoEdit::EvChar(unsigned key, unsigned, unsigned) {
  const unsigned char c = static_cast<unsigned char>(key);
  const RomajiResult r = RomajiToKana(c);
  if (r == RomajiResult::Pending || r == RomajiResult::Direct) return;
  const size_t before = ReadingLength();
  if (r == RomajiResult::Text || r == RomajiResult::Unmatched) {
    SetFocus();
    if (!AppendToReading(romaji_.Text())) return;
  }
  // The typed key decides what a reading that is used up takes: Enter the
  // first item it begins, a blank the one after; any other key only a
  // single item.
  const int q = kind_ ? FindByPrefix(kind_->records, kind_->count, reading_, c) : -1;
  if (q > 0) {
    romaji_.ClearPending();
    ClearReading();
    if (owner_) {
      owner_->AcceptItem(q);
      owner_->SetLastHit(q);
    }
  } else if (q < 0) {
    // No item begins so: the key's kana are taken back.
    CutReading(before);
  }
}
