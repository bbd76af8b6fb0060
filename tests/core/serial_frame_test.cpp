// The serial link's framing on plain bytes: where a transmission ends, what
// the link answers, and that nothing but a whole, counted frame is data.
#include "core/serial_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The count is passed separately from the data so that a test can send one that is wrong.
std::string Frame(const std::string& data, long count) { return data + kFrameEnd + TwoByteNumber(count); }

// Letters only, so a 0x1A in the data is there because a case put it there.
std::string Filler(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('A' + i % 26));
  return s;
}

// Only a true beginning of "abc" is worth waiting on. Bytes behind a full "abc" spoil it, even a
// second "abc".
TEST(SerialFrame, BurstsOtherThanExactlyAbcAreNoHandshake) {
  struct Case {
    const char* bytes;
    Burst kind;
  } cases[] = {
      {"abc", Burst::kHandshake}, {"a", Burst::kIncomplete}, {"ab", Burst::kIncomplete},
      {"abcd", Burst::kGarbage},  {"abcabc", Burst::kGarbage}, {"xbc", Burst::kGarbage},
      {"b", Burst::kGarbage},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyBurst(c.bytes), c.kind) << c.bytes;
}

// 1000 is 0x03E8, sent as E8 03. Minus one is FF 00, not the FF FF that its low 16 bits would
// give. The explicit length 2 keeps the NUL bytes in the expected strings.
TEST(SerialFrame, NumbersGoLowByteFirstAndMinusOneAsFF00) {
  EXPECT_EQ(TwoByteNumber(1000), std::string("\xE8\x03", 2));
  EXPECT_EQ(TwoByteNumber(26), std::string("\x1A\x00", 2));
  EXPECT_EQ(TwoByteNumber(-1), std::string("\xFF\x00", 2));
}

// A 0x1A ends the frame only if the next two bytes, low byte first, equal the number of bytes
// before it. In the closed chart the first 0x1A comes after 40 bytes and is followed by 2A 1A,
// which reads as 6698, so it stays data.
TEST(SerialFrame, AFrameEndsWhereTheTwoBytesAfterA1ACountTheBytesBeforeIt) {
  struct Case {
    std::string data;
    const char* why;
  } cases[] = {
      {Filler(1000), "a plain chart"},
      {Filler(26), "a count whose low byte is 0x1A"},
      {Filler(0x1A1A), "a count of two 0x1A bytes"},
      {Filler(40) + "\x1A*", "a closed chart with its own end mark"},
      {std::string("\x1A") + Filler(9), "a 0x1A at the very start is data"},
      {Filler(kMaxFrameData), "the largest frame the buffer holds"},
  };
  for (const Case& c : cases) {
    SerialFrameReader reader;
    std::string bytes = Frame(c.data, static_cast<long>(c.data.size()));
    // Feed returns how many bytes it took: the "abc" behind the frame is left for the caller as
    // the start of something new.
    EXPECT_EQ(reader.Feed(bytes + "abc"), bytes.size()) << c.why;
    ASSERT_TRUE(reader.Whole()) << c.why;
    EXPECT_EQ(reader.End(), SerialFrameReader::Ending::kWhole);
    EXPECT_EQ(reader.Data(), c.data) << c.why;
    long answer = -1;
    EXPECT_TRUE(reader.Answer(answer));
    EXPECT_EQ(answer, static_cast<long>(c.data.size()));
  }
}

// The data is 20 + 1 + 5 = 26 bytes, so there is a 0x1A inside it and another as the low byte of
// the count, and the cuts fall between them too. At the last cut the second Feed gets an empty
// string, which must not disturb a finished frame.
TEST(SerialFrame, AFrameCutIntoPiecesAnywhereReadsTheSame) {
  std::string data = Filler(20) + "\x1A" + Filler(5);
  std::string bytes = Frame(data, static_cast<long>(data.size()));
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    SerialFrameReader reader;
    reader.Feed(bytes.substr(0, cut));
    EXPECT_EQ(reader.Whole(), cut == bytes.size());
    reader.Feed(bytes.substr(cut));
    ASSERT_TRUE(reader.Whole()) << cut;
    EXPECT_EQ(reader.Data(), data);
  }
}

TEST(SerialFrame, WhatIsNotAWholeCountedFrameGivesNoData) {
  // A count that disagrees: the answer tells the sender what was counted.
  SerialFrameReader reader;
  // 1000 bytes announced as 999. The reader cannot tell this from a frame still arriving, so the
  // verdict comes only when End is called.
  reader.Feed(Frame(Filler(1000), 999));
  EXPECT_FALSE(reader.Whole());
  EXPECT_EQ(reader.End(), SerialFrameReader::Ending::kCountDisagrees);
  long answer = 0;
  EXPECT_TRUE(reader.Answer(answer));
  EXPECT_EQ(answer, 1000);
  EXPECT_TRUE(reader.Data().empty());

  // Cut midway: no answer.
  reader.Reset();
  // The bytes after this 0x1A, "*A", read as 16682 rather than 500, so no frame end is found.
  reader.Feed(Filler(500) + "\x1A*" + Filler(3));
  EXPECT_EQ(reader.End(), SerialFrameReader::Ending::kCut);
  EXPECT_FALSE(reader.Answer(answer));
  EXPECT_TRUE(reader.Data().empty());

  // Longer than the buffer: the bytes are counted, none is kept past it,
  // and the answer can be no count a sender sends.
  reader.Reset();
  // The count given is right, so it is the length alone that fails. The answer counts the frame
  // end and count bytes as well.
  std::string tooLong = Frame(Filler(kMaxFrameData + 1), kMaxFrameData + 1);
  EXPECT_EQ(reader.Feed(tooLong), tooLong.size());
  EXPECT_EQ(reader.End(), SerialFrameReader::Ending::kTooLong);
  EXPECT_TRUE(reader.Answer(answer));
  EXPECT_EQ(answer, static_cast<long>(tooLong.size()));
  EXPECT_GT(answer, kMaxFrameData);
  // Fed on without a Reset: the running count passes 65535, and the answer stays at 0xFFFF instead
  // of wrapping round to a small number that could match a sender's.
  reader.Feed(std::string(70000, 'x'));
  EXPECT_TRUE(reader.Answer(answer));
  EXPECT_EQ(answer, 0xFFFF);
  EXPECT_TRUE(reader.Data().empty());
}

}  // namespace
