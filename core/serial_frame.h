// The framing of the serial link, on bytes alone (no port), so that every
// cut and every stray byte can be tried.
//
// A transmission: the sender's burst "abc" (answered with this PC's counter
// sum), then the data, a byte 0x1A and two bytes that count the data (low
// byte first). The data itself may hold 0x1A (a chart's own end mark), and a
// count byte may be 0x1A too, so the end is found where the two bytes after
// a 0x1A give that 0x1A's position; never by waiting for "two bytes after
// the last 0x1A", which a count byte of 0x1A would keep from coming.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr int kReceiveBufferSize = 32768;
constexpr int kMaxFrameData = kReceiveBufferSize - 3;  // before the 0x1A
constexpr char kFrameEnd = 0x1A;

// The answer to a whole frame that is not stored: no whole frame counts 0
// bytes (its 0x1A at the very start would be data), so the sender sees its
// count refused.
constexpr long kRefusedAnswer = 0;

// What one burst of bytes is while the link waits for a sender.
enum class Burst { kIncomplete, kHandshake, kGarbage };
// kIncomplete: the start of "abc", more may come.
Burst ClassifyBurst(std::string_view bytes);

// Sixteen bits, low byte first, as the link writes its numbers.
std::string TwoByteNumber(long value);

class SerialFrameReader {
public:
  SerialFrameReader();

  void Reset();
  // Takes bytes of the data; stops after the byte that makes the frame
  // whole and returns how many it took (the rest belong to no frame).
  // Bytes past the buffer are counted and dropped.
  size_t Feed(std::string_view bytes);
  bool Whole() const { return whole_; }

  // How the transmission ended, once it is whole or the line fell idle.
  enum class Ending {
    kWhole,           // the count agrees: the data may be stored
    kCountDisagrees,  // a 0x1A and two bytes ended it, but they count otherwise
    kTooLong,         // more than the buffer holds
    kCut,             // it stopped midway
  };
  Ending End() const;
  // What the link answers: the position of the frame's 0x1A (for a whole
  // frame only once its data is stored, else kRefusedAnswer), or for a
  // transmission too long the bytes read (never a count the sender could
  // have sent). False for a cut transmission, which gets no answer.
  bool Answer(long& value) const;
  // The data before the frame's 0x1A (whole frames only).
  std::string_view Data() const;
  size_t BytesRead() const { return bytesRead_; }

private:
  std::string buffer_;
  size_t bytesRead_ = 0;
  bool whole_ = false;
  bool tooLong_ = false;
};
