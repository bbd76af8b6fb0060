/*
 * Cuts item lines and finds numbers in them as views into the caller's bytes, which must outlive
 * them.
 */
#include "core/item_record.h"

#include <algorithm>
#include <cstring>

ItemRecord ItemRecord::OfLine(std::string_view line) {
  // An empty view may hold a null pointer, which strnlen must not get.
  if (line.empty()) return ItemRecord(line);
  return ItemRecord(line.substr(0, ::strnlen(line.data(), line.size())));
}

std::string_view ItemRecord::NumberText(size_t column) const {
  size_t at = column;
  while (at < bytes_.size() && bytes_[at] == ' ') ++at;
  size_t end = at;
  while (end < bytes_.size() && bytes_[end] != ' ' && bytes_[end] != '\0') ++end;
  return Text(at, end);
}

bool ItemRecord::PricedInYen() const {
  // A line ending before column 33 gives npos, hence false.
  return bytes_.find('.', kPointsColumn) != std::string_view::npos;
}
