#include "admin/lab_data.h"

#include "core/text_convert.h"
#include "platform/sjis.h"

#include <algorithm>

#include <cstring>

namespace lab_data {

namespace {

// Lines of the text without their CR LF; a final 0x1A ends the text.
class Lines {
public:
  explicit Lines(std::string_view text) : text_(text) {
    if (!text_.empty() && text_.back() == 0x1A) text_.remove_suffix(1);
  }
  bool Next(std::string_view& line, size_t& offset) {
    if (pos_ >= text_.size()) return false;
    offset = pos_;
    size_t lf = text_.find('\n', pos_);
    size_t end = lf == std::string_view::npos ? text_.size() : lf;
    pos_ = lf == std::string_view::npos ? text_.size() : lf + 1;
    line = text_.substr(offset, end - offset);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return true;
  }
  int number() const { return number_; }

private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The fields of one line, split at ",".
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

bool ValidFileName(std::string_view s) {
  if (s.size() < 2 || s.size() > kFileNameMax || !IsLetter(s[0])) return false;
  return AllDigits(s.substr(1));
}

// A value is written into the chart as one word, so it ends at its first
// blank; a word that began with "*" would read back as a block's header and
// counts as no value.
std::string ValueWord(std::string_view raw) {
  std::string_view v = Trim(raw);
  size_t blank = v.find_first_of(" \t");
  if (blank != std::string_view::npos) v = v.substr(0, blank);
  if (v.empty() || v.front() == '*') return std::string();
  return std::string(v.substr(0, sjis::SafeCutLength(v, kValueMax)));
}

}  // namespace

bool IsSoundValue(std::string_view raw) {
  for (char c : raw) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t') || b == 0x7F) return false;
  }
  std::string_view v = Trim(raw);
  return v.substr(0, v.find_first_of(" \t")).size() <= kValueMax;
}

bool IsSoundName(std::string_view name) {
  for (char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t') || b == 0x7F) return false;
  }
  // The converter marks each byte it cannot read with a "?", which no
  // character of Shift-JIS or UTF-8 holds as a byte of its own: more "?"
  // after than before is a name that is not Shift-JIS.
  const std::string utf8 = sjis::ToUtf8(name);
  return std::count(utf8.begin(), utf8.end(), '?') == std::count(name.begin(), name.end(), '?');
}

size_t SplitField(std::string_view text, size_t& position, char* field, size_t capacity) {
  size_t start = position < text.size() ? position : text.size();
  size_t end = start;
  while (end < text.size() && text[end] != ',' && text[end] != '\r' && text[end] != '\n') ++end;
  std::string_view whole = text.substr(start, end - start);
  if (capacity > 0) {
    size_t cut = sjis::SafeCutLength(whole, capacity - 1);
    std::memcpy(field, whole.data(), cut);
    field[cut] = '\0';
  }
  position = end < text.size() && text[end] == ',' ? end + 1 : end;
  return whole.size();
}

File Read(std::string_view text) {
  File file;
  Lines lines(text);
  std::string_view line;
  size_t offset = 0;
  if (!lines.Next(line, offset)) return file;
  std::string_view day = Trim(line);
  if (AllDigits(day) && day.size() <= 4) file.conversionDay = std::strtol(std::string(day).c_str(), nullptr, 10);

  while (lines.Next(line, offset)) {
    if (Trim(line).empty()) continue;  // a blank line between blocks
    const int headerLine = lines.number();
    std::vector<std::string_view> f = Fields(line);
    auto damaged = [&] {
      file.damagedLine = headerLine;
      return file;
    };
    if (f.size() < 5) return damaged();
    Block block;
    block.line = headerLine;
    std::string_view name = Trim(f[0]);
    std::string_view patient = Trim(f[1]);
    std::string_view date = Trim(f[2]);
    std::string_view count = Trim(f[3]);
    // The flag is the field's first character; its place in the text is
    // where the import sets it.
    std::string_view flagField = f[4];
    size_t flagAt = 0;
    while (flagAt < flagField.size() && flagField[flagAt] == ' ') ++flagAt;
    if (!ValidFileName(name) || patient.size() > kPatientNameMax || date.size() != 6 || !AllDigits(date) ||
        !AllDigits(count) || count.size() > 4 || flagAt >= flagField.size())
      return damaged();
    if (!IsSoundName(patient) && file.badNameLine == 0) file.badNameLine = headerLine;
    block.fileName = std::string(name);
    block.patientName = std::string(patient);
    block.date = std::strtol(std::string(date).c_str(), nullptr, 10);
    block.count = static_cast<int>(std::strtol(std::string(count).c_str(), nullptr, 10));
    if (block.Month() < 1 || block.Month() > 12 || block.Day() < 1 || block.Day() > 31) return damaged();
    block.flag = flagField[flagAt];
    block.flagOffset = static_cast<size_t>(flagField.data() - text.data()) + flagAt;

    for (int i = 0; i < block.count; ++i) {
      if (!lines.Next(line, offset)) return damaged();
      std::vector<std::string_view> r = Fields(line);
      Result result;
      std::string_view item = Trim(r[0]);
      if (!IsSoundName(item) && file.badNameLine == 0) file.badNameLine = lines.number();
      result.item = std::string(item.substr(0, sjis::SafeCutLength(item, kItemNameMax)));
      if (r.size() > 1) {
        if (!IsSoundValue(r[1]) && file.badValueLine == 0) file.badValueLine = lines.number();
        result.value = ValueWord(r[1]);
      }
      block.results.push_back(std::move(result));
    }
    file.blocks.push_back(std::move(block));
  }
  return file;
}

}  // namespace lab_data
