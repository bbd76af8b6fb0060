#include "entry/romaji_converter.h"

#include "platform/sjis.h"

#include <cstring>
#include <string_view>

namespace {

constexpr unsigned char kHalfWidthN = 0xDD;          // ﾝ
constexpr unsigned char kHalfWidthLongSound = 0xB0;  // ｰ

bool IsVowel(unsigned char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

// A record as the text in front of its NUL ("*" is below the range of second
// bytes, so it always separates fields, double-byte kana or not).
std::string_view RecordText(const char* record) {
  return std::string_view(record, strnlen(record, kItemRecordWidth));
}

// Field k of a text separated by "*", or the empty text when it has fewer.
std::string_view Field(std::string_view text, int k) {
  size_t start = 0;
  for (; k > 0; --k) {
    size_t star = text.find('*', start);
    if (star == std::string_view::npos) return {};
    start = star + 1;
  }
  size_t end = text.find('*', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

RomajiResult RomajiConverter::Convert(unsigned char c) {
  if (romajiCount_ == 0 && ((c >= '0' && c <= '9') || c == '.')) direct_ = true;
  if (direct_) return RomajiResult::Direct;
  if (c <= 32) return (c == 13 || c == 32) ? RomajiResult::EndKey : RomajiResult::Pending;
  if (leadCount_ == 0 && sjis::IsLeadByte(c)) {
    leadCount_ = 1;
    buffer_[0] = static_cast<char>(c);
    return RomajiResult::Pending;
  }
  RomajiResult result = RomajiResult::Text;
  if (leadCount_ == 1) {
    // The whole character is the text; romaji pending before it is dropped.
    buffer_[1] = static_cast<char>(c);
    buffer_[2] = '\0';
  } else {
    buffer_[romajiCount_++] = static_cast<char>(c);
    if (c >= 'A' && c <= 'Z') {
      buffer_[romajiCount_] = '\0';
    } else if (c == '-') {
      buffer_[romajiCount_ - 1] = static_cast<char>(kHalfWidthLongSound);
      buffer_[romajiCount_] = '\0';
    } else if (romajiCount_ == 2 && buffer_[0] == 'n' && buffer_[1] == 'n') {
      buffer_[0] = static_cast<char>(kHalfWidthN);
      buffer_[1] = '\0';
    } else if (!IsVowel(c)) {
      if (romajiCount_ < 3) return RomajiResult::Pending;
      buffer_[romajiCount_] = '\0';  // three consonants: taken as typed
    } else {
      buffer_[romajiCount_] = '\0';
      if (!LookUp()) result = RomajiResult::Unmatched;
    }
  }
  // The syllable is complete: its text stays in the buffer for the caller,
  // and the next key starts a new one. (At most three romaji are ever
  // pending, so the buffer never fills.)
  romajiCount_ = 0;
  leadCount_ = 0;
  return result;
}

bool RomajiConverter::LookUp() {
  if (!table_ || !table_->records) return false;
  const int end = table_->count - 1;  // the end record is no data
  int first = 0;
  while (first < end && table_->records[first][0] != '*') ++first;
  const std::string_view typed(buffer_);
  for (int i = first + 1; i < end; i += 2) {
    std::string_view forms = RecordText(table_->records[i]);
    std::string_view texts = i + 1 < end ? RecordText(table_->records[i + 1]) : std::string_view();
    size_t start = 0;
    for (int k = 0;; ++k) {
      size_t star = forms.find('*', start);
      std::string_view form = forms.substr(start, star == std::string_view::npos ? star : star - start);
      if (form == typed) {
        std::string_view kana = Field(texts, k);
        size_t n = sjis::SafeCutLength(kana, kBufferSize - 1);
        if (n > 0) std::memcpy(buffer_, kana.data(), n);  // an empty text may have no bytes at all
        buffer_[n] = '\0';
        return true;
      }
      if (star == std::string_view::npos) break;
      start = star + 1;
    }
  }
  return false;
}

void RomajiConverter::ClearPending() {
  romajiCount_ = 0;
  leadCount_ = 0;
  buffer_[0] = '\0';
}

void RomajiConverter::Reset() {
  ClearPending();
  direct_ = false;
}
