/*
 * Lays a name and its quantity out as one result line, and gives back an empty text rather than a
 * cut one.
 */
#include "entry/quantity_line.h"

#include "core/item_record.h"
#include "record/visit_entry_state.h"

namespace {

constexpr size_t kLineBytes = kEntryResultLineWidth - 1;

}  // namespace

// A 27-byte name and a 2-byte quantity keep one blank between them; a 3-byte quantity also starts
// at column 28 and so ends one column later.
std::string QuantityLine(std::string_view name, std::string_view quantity, char typeLetter) {
  // At least one blank between them.
  const size_t quantityAt =
      name.size() + quantity.size() < ItemRecord::kNameEnd ? ItemRecord::kNameEnd - quantity.size() : name.size() + 1;
  std::string line(name);
  line.resize(quantityAt, ' ');
  line += quantity;
  if (typeLetter != '\0') line += typeLetter;
  if (line.size() > kLineBytes) return std::string();
  return line;
}
