/*
 * Finds the end of a counted transmission in a stream of bytes and works out the number to send
 * back for it. Feed gathers bytes until a frame is whole; End, Answer and Data then read the same
 * buffer and flags. Reset must come before a reader takes a second transmission.
 */
#include "core/serial_frame.h"

namespace {

const std::string_view kHandshake = "abc";
constexpr long kLargestAnswer = 0xFFFF;

}  // namespace

Burst ClassifyBurst(std::string_view bytes) {
  // Only an exact match is the handshake, so "abcd" is garbage; an empty burst counts as
  // incomplete.
  if (bytes == kHandshake) return Burst::kHandshake;
  if (bytes.size() < kHandshake.size() && kHandshake.substr(0, bytes.size()) == bytes) return Burst::kIncomplete;
  return Burst::kGarbage;
}

std::string TwoByteNumber(long value) {
  // The high byte is the quotient, as the sender computes it: -1 goes out as
  // FF 00.
  std::string out(2, '\0');
  out[0] = static_cast<char>(static_cast<unsigned char>(value % 256));
  out[1] = static_cast<char>(static_cast<unsigned char>(value / 256));
  return out;
}

SerialFrameReader::SerialFrameReader() { buffer_.reserve(kReceiveBufferSize); }

void SerialFrameReader::Reset() {
  buffer_.clear();
  bytesRead_ = 0;
  whole_ = false;
  tooLong_ = false;
}

size_t SerialFrameReader::Feed(std::string_view bytes) {
  size_t taken = 0;
  while (taken < bytes.size() && !whole_) {
    char b = bytes[taken++];
    ++bytesRead_;
    if (buffer_.size() >= static_cast<size_t>(kReceiveBufferSize)) {
      tooLong_ = true;
      continue;
    }
    buffer_.push_back(b);
    size_t n = buffer_.size();
    if (tooLong_ || n < 4) continue;
    // A 0x1A at the very start is part of the data, not its end.
    size_t end = n - 3;
    if (buffer_[end] != kFrameEnd) continue;
    // With the bytes 61 62 1A 02 00, n is 5, end is 2 and the count is 2, so the frame is whole.
    long count = static_cast<unsigned char>(buffer_[n - 2]) + 256L * static_cast<unsigned char>(buffer_[n - 1]);
    if (count == static_cast<long>(end)) whole_ = true;
  }
  return taken;
}

SerialFrameReader::Ending SerialFrameReader::End() const {
  if (whole_) return Ending::kWhole;
  // Tested before the last bytes: once bytes were dropped, the buffer's tail is not the
  // transmission's tail.
  if (tooLong_) return Ending::kTooLong;
  size_t n = buffer_.size();
  if (n >= 4 && buffer_[n - 3] == kFrameEnd) return Ending::kCountDisagrees;
  return Ending::kCut;
}

bool SerialFrameReader::Answer(long& value) const {
  switch (End()) {
    case Ending::kWhole:
    case Ending::kCountDisagrees: value = static_cast<long>(buffer_.size() - 3); return true;
    case Ending::kTooLong:
      // Capped because two bytes hold no more: 65536 would go out as 00 00, the refusal.
      value = bytesRead_ > static_cast<size_t>(kLargestAnswer) ? kLargestAnswer : static_cast<long>(bytesRead_);
      return true;
    case Ending::kCut: return false;
  }
  return false;
}

std::string_view SerialFrameReader::Data() const {
  if (!whole_) return std::string_view();
  return std::string_view(buffer_).substr(0, buffer_.size() - 3);
}
