#include "core/journal_fields.h"

#include "platform/files.h"
#include "platform/sjis.h"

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

bool IsNotedFileName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (size_t i = 0; i < name.size(); i = sjis::NextChar(name, i)) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (sjis::CharLength(name, i) == 1 && (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':')) return false;
  }
  return true;
}

bool IsNotedLineText(std::string_view text) {
  for (size_t i = 0; i < text.size(); i = sjis::NextChar(text, i)) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (sjis::CharLength(text, i) == 1 && (c < 0x20 || c == 0x7F)) return false;
  }
  return true;
}

std::string SetAside(const std::string& path, std::string_view check) {
  // An older journal set aside is kept: it may be the one the clerk has not
  // looked at yet.
  std::string aside = path + ".damaged";
  for (int n = 2; files::FileExists(aside) && n < 1000; ++n) aside = path + ".damaged" + std::to_string(n);
  // One that cannot be moved stays, unread, and is named at every start.
  if (!files::RenameFile(path, aside)) return path + " ファイルに異常があります。" + std::string(check);
  return path + " ファイルに異常があります。" + aside + " に移しました。" + std::string(check);
}

}  // namespace journal_fields
