#include "entry/yak_edit.h"

#include "core/fee_lookup.h"

#include <string>

DEFINE_RESPONSE_TABLE(YakEdit, MoEdit, EV_WM_CHAR);

namespace {
// A quantity always keeps room for the CR LF that Enter ends it with.
constexpr size_t kLineEndBytes = 2;
}  // namespace

YakEdit::YakEdit(TWindow* parent, YakEditOwner* owner, int resourceId) : MoEdit(parent, resourceId), owner_(owner) {}

YakEdit::~YakEdit() = default;

void YakEdit::EvChar(unsigned key, unsigned, unsigned) {
  const unsigned char c = static_cast<unsigned char>(key);
  const RomajiResult r = RomajiToKana(c);
  if (r == RomajiResult::Pending) return;
  if (hit_ && r != RomajiResult::Direct) {
    romaji_.ClearPending();
    ClearReading();
    return;
  }
  if (r == RomajiResult::Direct) {
    TypeQuantity(c);
    return;
  }
  const size_t before = ReadingLength();
  if (r == RomajiResult::Text || r == RomajiResult::Unmatched) {
    SetFocus();
    if (!AppendToReading(romaji_.Text())) return;
  }
  const int q = kind_ ? FindByPrefix(kind_->records, kind_->count, reading_, c) : -1;
  // Enter on a reading that every drug begins with would take the first
  // drug of the table: not a pick anyone means.
  if (q == 1 && c == '\r') return;
  if (q > 0) {
    romaji_.ClearPending();
    ClearReading();
    if (owner_) owner_->AddDrug(q);
    hit_ = true;
    return;
  }
  if (q < 0) CutReading(before);
  ShowReading();
}

void YakEdit::TypeQuantity(unsigned char c) {
  if (!((c >= '0' && c <= '9') || c == '\b' || c == '.' || c == '\r') || !owner_) return;
  const bool changing = owner_->InQuantityChange();
  if (c == '\r') {
    if (changing) return;
    if (!AppendToReading("\r\n")) return;
    c = '\n';
  } else if (c == '\b') {
    size_t n = ReadingLength();
    CutReading(n > 0 ? n - 1 : 0);
  } else {
    // A quantity longer than the reading holds is refused a key at a time.
    if (ReadingLength() + 1 + kLineEndBytes > size_t(kReadingSize - 1)) return;
    const char typed[2] = {static_cast<char>(c), '\0'};
    if (!AppendToReading(typed)) return;
  }
  TEdit& quantities = owner_->QuantityEdit();
  if (!changing) {
    quantities.DeleteLine(quantities.GetNumLines() - 1);
    quantities.Insert(reading_);
  } else if (quantities.DeleteLine(GetLineFromPos(-1))) {
    quantities.Insert((std::string(reading_) + "\r\n").c_str());
  }
  if (c == '\n') {
    romaji_.ClearPending();
    romaji_.ClearDirect();
    ClearReading();
    hit_ = false;
    SetFocus();
  }
}

void YakEdit::ShowReading() {
  DeleteLine(GetNumLines() - 1);
  Insert(reading_);
}
