/*
 * Both look-ups turn their arguments into a key and hand it, with the table call as a callback, to
 * Remembered, which searches the kept entries and calls the table on a miss. A closed memo or an
 * argument unfit for a key goes straight to the table. A changed hostCalls empties the entries
 * before the search.
 */
#include "receipts/engine/fee_lookup_memo.h"

#include "core/claim_mode.h"
#include "core/fee_lookup.h"

#include <cstring>

void FeeLookupMemo::Open(int hostCalls) {
  count_ = 0;
  hostCalls_ = hostCalls;
  open_ = true;
}

template <typename LookUp>
int FeeLookupMemo::Remembered(const Key& key, int hostCalls, LookUp lookUp) {
  if (hostCalls != hostCalls_) {
    count_ = 0;
    hostCalls_ = hostCalls;
  }
  Entry* entry = nullptr;
  for (int i = 0; i < count_; ++i) {
    if (entries_[i].key == key) {
      entry = &entries_[i];
      break;
    }
  }
  const bool claimMode = ElectronicClaimMode != 0;
  // An entry kept outside the claim mode has no claim code, so the claim mode looks it up again
  // and completes the same entry below.
  if (entry && (!claimMode || entry->claimKnown)) {
    if (claimMode) LastClaimCode = entry->claimCode;
    return entry->points;
  }
  // A look-up that fails tells so (and may leave LastClaimCode as it was):
  // it is made again each time, as without the memo.
  const int points = lookUp();
  if (points < 0) return points;
  if (!entry) {
    if (count_ == kCapacity) return points;
    entry = &entries_[count_++];
    entry->key = key;
  }
  entry->points = points;
  entry->claimKnown = claimMode;
  entry->claimCode = claimMode ? LastClaimCode : 0;
  return points;
}

int FeeLookupMemo::Points(const char* code, int variant, int hostCalls) {
  if (!open_ || !code) return ConstPoints(code, variant);
  const size_t length = strnlen(code, sizeof(Key::text));
  // Sixteen bytes without a NUL may be a longer code cut short, which could match another's key.
  if (length == sizeof(Key::text)) return ConstPoints(code, variant);
  Key key{{0, 0}, variant, false};
  std::memcpy(key.text, code, length);
  return Remembered(key, hostCalls, [&] { return ConstPoints(code, variant); });
}

int FeeLookupMemo::JudgementPoints(int index, int variant, int hostCalls) {
  if (!open_ || index < 0 || index > 6) return JtPoints(index, variant);
  const Key key{{static_cast<uint64_t>(index), 0}, variant, true};
  return Remembered(key, hostCalls, [&] { return JtPoints(index, variant); });
}
