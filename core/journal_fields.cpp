#include "core/journal_fields.h"

namespace journal_fields {

namespace {

// No journal field comes near this; a larger length is damage.
constexpr size_t kMaxField = 1 << 20;

}  // namespace

void PutField(std::string& out, std::string_view value) {
  out += std::to_string(value.size());
  out += ':';
  out.append(value);
  out += '\n';
}

bool GetField(std::string_view text, size_t& at, std::string& value) {
  size_t length = 0, digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 8) {
    length = length * 10 + static_cast<size_t>(text[at++] - '0');
    ++digits;
  }
  if (digits == 0 || length > kMaxField || at >= text.size() || text[at] != ':') return false;
  ++at;
  if (text.size() - at < length + 1 || text[at + length] != '\n') return false;
  value.assign(text.substr(at, length));
  at += length + 1;
  return true;
}

}  // namespace journal_fields
