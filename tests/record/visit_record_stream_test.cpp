/*
 * Checks a reader that turns a month's record text into blocks, visits, parts and items, and a
 * writer that turns them back into bytes. Most tests start from two sample texts, one of ordinary
 * visits and one of a public-expense visit in two parts, and go through Read and WriteBack.
 * Accepted text must come back byte for byte; damaged text must fail with an error and a byte
 * offset, and a record that cannot be written must leave the output untouched. The last test
 * applies the same rules to randomly edited texts with a fixed seed.
 */
#include "record/visit_record_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace visit_stream;

namespace {

// 0x04 closes the stored visits and 0x1A ends the text. The reader wants both once there are
// visits; a new month without a visit is also accepted with 0x1A alone.
const std::string kEnd = std::string("\x04") + "\x1A";

// A month of a first visit and a revisit.
const std::string kTwoVisits =
    "?0000000024 6"
    "!3 9 30 #f01:291:0#p1*7;210:42#b3:42#i1:120_6#i41:40#i43:125?01000000"
    "!10 10 5 #r03:75:0#p1*14;420:0#b3:42#t1:50t2;20?01000000" +
    kEnd;

// A public-expense visit whose public part was closed apart.
const std::string kPublicVisit =
    "?0000000024 6"
    "!17 14 0 #K#r:75#m1;30:22#l60?00000000\x04#G#t3:100#l300?00000000" +
    kEnd;

// The size is passed along with the pointer, so 0x04 and 0x1A are part of what is read and no
// terminating zero is relied on.
StreamResult Read(const std::string& text, VisitRecord& record) {
  return ReadVisitRecord(text.data(), text.size(), record);
}

// The string form of the writer stops before the 0x1A, so it is added here to make the result
// comparable with the stored text. EXPECT is used because gtest's ASSERT macros cannot stand in a
// function that returns a value.
std::string WriteBack(const VisitRecord& record) {
  std::string out;
  EXPECT_TRUE(WriteVisitRecord(record, out));
  return out + "\x1A";
}

}  // namespace

// Byte equality is stricter than equal values: "000" must not come back as "0", nor "03" as "3".
// In the case with two month blocks, "\x32\x34 7" is simply the text "24 7", the year and month
// after the eight flag digits.
TEST(VisitRecordStream, EveryStoredFormReadsAndWritesBackTheSameBytes) {
  struct Case {
    const char* why;
    std::string text;
  } cases[] = {
      {"new month without a visit", std::string("?00000000\x1A")},
      {"month header only, end marker", "?0000000024 6" + kEnd},
      {"first visit and revisit", kTwoVisits},
      {"public part closed apart", kPublicVisit},
      {"second month block", "?0000000024 6!3 0 0 #r:75?00000000\x04?00000000\x32\x34 7!1 9 0 #r:75?00000000" + kEnd},
      {"amounts zeroed in place keep their width", "?0000000024 6!5 9 0 #r03:000:0#a1:000#h2:0000?00000000" + kEnd},
      {"drugs without a procedure, procedure with drugs", "?0000000024 6!5 9 0 #tt6;30#t5:120t6;30?00000000" + kEnd},
      {"procedure left without points", "?0000000024 6!5 9 0 #t5:?00000000" + kEnd},
      {"reduced oral groups", "?0000000024 6!5 9 0 #p-1*7;0:0#p-2*7;630:42?00000000" + kEnd},
      {"repeated examination kind and fixed fees", "?0000000024 6!5 9 0 #ii3;80#i49:0#i48:90_128?00000000" + kEnd},
      {"codes of the fee items", "?0000000024 6!5 23 0 #fd53:291:0:0#B689:68#w:20#g1#l1230#L50?00000011" + kEnd},
      {"imaging with film points", "?0000000024 6!5 9 0 #x1:210;55?00000000" + kEnd},
      {"a stored and a reopened visit", "?0000000024 6!5 9 0 #r:75?00000000!6 0 0 #r:75?00000000" + kEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VisitRecord record;
    StreamResult r = Read(c.text, record);
    ASSERT_TRUE(r.ok()) << DescribeStreamResult(r);
    EXPECT_EQ(WriteBack(record), c.text);
  }
}

// The values follow from kTwoVisits. Its header "?0000000024 6" is eight flag digits, then year 24
// and month 6. In "#p1*7;210:42" the ordinal is 1, the days 7, and the points are the amounts
// after ';' and ':' together, 210 + 42 = 252.
TEST(VisitRecordStream, ReaderGivesVisitsAndTheirItems) {
  VisitRecord record;
  ASSERT_TRUE(Read(kTwoVisits, record).ok());
  ASSERT_EQ(record.blocks.size(), 1u);
  const MonthBlock& month = record.blocks[0];
  EXPECT_TRUE(month.hasYearMonth);
  EXPECT_EQ(month.year, 24);
  EXPECT_EQ(month.month.value, 6);
  EXPECT_TRUE(record.endMarker);
  ASSERT_EQ(month.visits.size(), 2u);

  const StreamVisit& first = month.visits[0];
  EXPECT_EQ(first.day.value, 3);
  EXPECT_EQ(first.hour.value, 9);
  EXPECT_EQ(first.minute.value, 30);
  EXPECT_FALSE(first.IsPublicExpense());
  ASSERT_EQ(first.parts.size(), 1u);
  // The flags are compared by an explicit length of eight, without counting on a terminator after
  // them.
  EXPECT_EQ(std::string(first.parts[0].flags, 8), "01000000");
  const auto& items = first.parts[0].items;
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].kind, 'f');
  EXPECT_EQ(items[0].codes, "01");
  EXPECT_EQ(items[0].Points(), 291);
  EXPECT_EQ(items[1].kind, 'p');
  EXPECT_EQ(items[1].Ordinal(), 1);
  EXPECT_EQ(items[1].Days(), 7);
  EXPECT_EQ(items[1].NumberAfter(';'), 210);
  EXPECT_EQ(items[1].NumberAfter(':'), 42);
  EXPECT_EQ(items[1].Points(), 252);
  EXPECT_EQ(items[3].kind, 'i');
  EXPECT_EQ(items[3].JudgmentBits(), 6);
  EXPECT_EQ(items[4].Ordinal(), 41);
  // "#i41:40" has no '_' part, so -1 tells "no judgment bits stored" from a stored 0, as in "_0".
  EXPECT_EQ(items[4].JudgmentBits(), -1);
  // Offsets point back into the text.
  EXPECT_EQ(kTwoVisits.substr(items[1].offset, items[1].length), "#p1*7;210:42");
  EXPECT_EQ(kTwoVisits[first.offset], '!');

  // "#t1:50t2;20" is one item with two groups, the second opened by a bare letter without '#'.
  // Points() adds over both groups: 50 + 20 = 70.
  const StreamItem& treatment = month.visits[1].parts[0].items[3];
  ASSERT_EQ(treatment.groups.size(), 2u);
  EXPECT_EQ(treatment.groups[1].kind, 't');
  EXPECT_EQ(treatment.groups[1].ordinal.value, 2);
  EXPECT_EQ(treatment.Points(), 70);
}

// The 0x04 between the two parts does not end the visit here, because "#G" follows it. The closing
// flags before it end the first part, so each part has its own "#l" amount, 60 and 300 yen.
TEST(VisitRecordStream, PublicPartIsASecondPartOfTheSameVisit) {
  VisitRecord record;
  ASSERT_TRUE(Read(kPublicVisit, record).ok());
  ASSERT_EQ(record.blocks[0].visits.size(), 1u);
  const StreamVisit& visit = record.blocks[0].visits[0];
  EXPECT_TRUE(visit.IsPublicExpense());
  ASSERT_EQ(visit.parts.size(), 2u);
  EXPECT_EQ(visit.parts[0].items.back().Yen(), 60);
  EXPECT_EQ(visit.parts[1].items.front().kind, 'G');
  EXPECT_EQ(visit.parts[1].items.back().Yen(), 300);
  EXPECT_EQ(visit.parts[0].items[2].Ordinal(), 1);  // #m1
  // "#m1;30:22" gives 30 + 22 = 52.
  EXPECT_EQ(visit.parts[0].items[2].Points(), 52);
}

TEST(VisitRecordStream, DamagedTextsFailWithWhatAndWhere) {
  struct Case {
    const char* why;
    std::string text;
    StreamError error;
    // Offsets count from 0. The header takes bytes 0 to 12 and the opener "!3 9 0 " bytes 13 to
    // 19, so the first item starts at 20 and what follows "#r:75" is at 25. A number that is too
    // long is reported at its first digit too many: the fourth of an ordinal (25), the tenth of an
    // amount (33).
    size_t offset;
  } cases[] = {
      {"stray 0x04 between items", "?0000000024 6!3 9 0 #r:75\x04#p1*7;210:0?00000000" + kEnd,
       StreamError::StrayEndMarker, 25},
      {"stray 0x04 after a visit", "?0000000024 6!3 9 0 #r:75?00000000\x04!4 9 0 #r:75?00000000" + kEnd,
       StreamError::StrayEndMarker, 34},
      {"two end markers", "?0000000024 6!3 9 0 #r:75?00000000\x04\x04\x1A", StreamError::StrayEndMarker, 34},
      {"no closing block before the next visit", "?0000000024 6!3 9 0 #r:75!4 9 0 #r:75?00000000" + kEnd,
       StreamError::NoClosingBlock, 25},
      {"no closing block at the end", "?0000000024 6!3 9 0 #r:75" + kEnd, StreamError::StrayEndMarker, 25},
      {"six-digit ordinal", "?0000000024 6!3 9 0 #p123456*7;210:42?00000000" + kEnd, StreamError::OrdinalTooLong,
       25},
      {"ten-digit amount", "?0000000024 6!3 9 0 #t1:1234567890?00000000" + kEnd, StreamError::NumberTooLong, 33},
      {"closing flags cut short", "?0000000024 6!3 9 0 #r:75?0000" + kEnd, StreamError::BadFlags, 30},
      {"a letter of another kind inside an item", "?0000000024 6!3 9 0 #p1*7;210x3?00000000" + kEnd,
       StreamError::BadItem, 29},
      {"opener without its last blank", "?0000000024 6!3 9 0#r:75?00000000" + kEnd, StreamError::BadOpener, 19},
      {"month header without its month", "?0000000024 !3 9 0 #r:75?00000000" + kEnd,
       StreamError::BadMonthHeader, 12},
      {"visits stored without the end marker", "?0000000024 6!3 9 0 #r:75?00000000\x1A", StreamError::NoEndMarker,
       34},
      {"no 0x1A in the buffer", "?0000000024 6!3 9 0 #r:75?00000000\x04", StreamError::NoEofByte, 35},
      {"text outside an item", "?0000000024 6!3 9 0 r:75?00000000" + kEnd, StreamError::UnexpectedByte, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VisitRecord record;
    StreamResult r = Read(c.text, record);
    EXPECT_EQ(r.error, c.error) << DescribeStreamResult(r);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_FALSE(DescribeStreamResult(r).empty());
  }
}

// Each cut is copied into a heap block of exactly its size, so that a read
// past it is caught by the address sanitizer.
TEST(VisitRecordStream, TextCutAtEveryByteOfAVisitFails) {
  const std::string& text = kTwoVisits;
  size_t visitStart = text.find('!');
  // The text ends in 0x04 and 0x1A, so this is the index of the 0x04. The longest cut therefore
  // holds both visits whole and lacks just the marker, which must still fail.
  size_t endMarker = text.size() - 2;
  // Starting one past the '!' keeps at least one byte of a visit in every cut; a cut at the '!'
  // itself would leave a bare month header.
  for (size_t cut = visitStart + 1; cut <= endMarker; ++cut) {
    SCOPED_TRACE(cut);
    std::unique_ptr<char[]> bare(new char[cut]);
    text.copy(bare.get(), cut);
    VisitRecord record;
    // Whatever else the cut has broken, the missing 0x1A is the error reported.
    EXPECT_EQ(ReadVisitRecord(bare.get(), cut, record).error, StreamError::NoEofByte);

    std::unique_ptr<char[]> ended(new char[cut + 1]);
    text.copy(ended.get(), cut);
    ended[cut] = '\x1A';
    StreamResult r = ReadVisitRecord(ended.get(), cut + 1, record);
    EXPECT_FALSE(r.ok());
    // Index cut is the 0x1A itself, the last byte an error may point to.
    EXPECT_LE(r.offset, cut);
  }
}

// The buffer form also writes the 0x1A, so the capacity must include it, while the returned length
// leaves it out. A buffer of exactly the text's size is enough.
TEST(VisitRecordStream, WriterKeepsInsideTheBufferAndLeavesItAsItWasWhenFull) {
  VisitRecord record;
  ASSERT_TRUE(Read(kTwoVisits, record).ok());
  std::unique_ptr<char[]> exact(new char[kTwoVisits.size()]);
  size_t length = 0;
  ASSERT_TRUE(WriteVisitRecord(record, exact.get(), kTwoVisits.size(), &length).ok());
  EXPECT_EQ(std::string(exact.get(), kTwoVisits.size()), kTwoVisits);
  EXPECT_EQ(length, kTwoVisits.size() - 1);

  char small[40];
  // No 'z' occurs in the record, so one changed byte would show that the writer had begun before
  // knowing that everything fits.
  std::memset(small, 'z', sizeof small);
  StreamResult r = WriteVisitRecord(record, small, sizeof small, &length);
  EXPECT_EQ(r.error, StreamError::TooLong);
  EXPECT_EQ(std::string(small, sizeof small), std::string(sizeof small, 'z'));
}

TEST(VisitRecordStream, WriterRefusesWhatWouldNotReadBack) {
  VisitRecord record;
  ASSERT_TRUE(Read(kTwoVisits, record).ok());
  struct Case {
    const char* why;
    // Each function spoils one thing in a copy of a record that writes correctly, so the refusal
    // can come from that alone.
    void (*spoil)(VisitRecord&);
  } cases[] = {
      {"four-digit ordinal", [](VisitRecord& r) { r.blocks[0].visits[0].parts[0].items[1].groups[0].ordinal = {0, false, 4, 1234}; }},
      {"flag that is not a digit", [](VisitRecord& r) { r.blocks[0].visits[0].parts[0].flags[2] = '\0'; }},
      {"value wider than its digits", [](VisitRecord& r) { r.blocks[0].visits[0].parts[0].items[1].groups[0].numbers[1].value = 4200; }},
      {"item kind that is not a letter", [](VisitRecord& r) { r.blocks[0].visits[1].parts[0].items[0].kind = '#'; }},
      {"visits without their end marker", [](VisitRecord& r) { r.endMarker = false; }},
      {"second part not opened by #G", [](VisitRecord& r) { r.blocks[0].visits[0].parts.push_back(VisitPart()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VisitRecord spoilt = record;
    c.spoil(spoilt);
    std::string out = "kept";
    EXPECT_FALSE(WriteVisitRecord(spoilt, out));
    EXPECT_EQ(out, "kept");

    // Large enough for the whole record, so the error must be Unwritable and not TooLong.
    char buffer[256];
    std::memset(buffer, 'z', sizeof buffer);
    size_t length = 0;
    StreamResult r = WriteVisitRecord(spoilt, buffer, sizeof buffer, &length);
    EXPECT_EQ(r.error, StreamError::Unwritable);
    // An unwritable record has no place in a text to point to, and its offset stays 0.
    EXPECT_EQ(DescribeStreamResult(r), "記録の 0 バイト目: 記録に書けない項目があります。");
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'z'));
  }
}

TEST(VisitRecordStream, ItemReaderStopsAtTheEndItIsGiven) {
  const std::string text = "#p1*7;210:42#b3:42";
  StreamItem item;
  ASSERT_TRUE(ReadStreamItem(text.data(), 0, 8, item).ok());  // "#p1*7;21"
  EXPECT_EQ(item.length, 8u);
  EXPECT_EQ(item.NumberAfter(';'), 21);
  // The third argument is an end position, not a length: the item runs from 12 to 18. The same
  // StreamItem is used again, so anything left from the first read would show up in the text
  // written below.
  ASSERT_TRUE(ReadStreamItem(text.data(), 12, text.size(), item).ok());
  EXPECT_EQ(item.kind, 'b');
  EXPECT_EQ(item.codes, "3");
  std::string out;
  ASSERT_TRUE(AppendStreamItem(item, out));
  EXPECT_EQ(out, "#b3:42");
}

// Whatever the reader accepts, the writer gives back unchanged; whatever it
// refuses, it refuses inside the buffer. Mutations of real texts with the
// bytes of the grammar find the corners a table of cases misses.
TEST(VisitRecordStream, MutatedTextsAreReadBackExactlyOrRefused) {
  const std::string alphabet = "0123456789:;*_-#?! pfrbBiltGK\x04\x1A";
  unsigned state = 12345;
  // Gives 0 to bound - 1. The upper bits are taken because the low bits of such a generator repeat
  // after a short period. The bound must not be 0, and the fixed seed makes a failure repeatable.
  auto next = [&state](unsigned bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % bound;
  };
  int accepted = 0;
  for (const std::string& base : {kTwoVisits, kPublicVisit}) {
    for (int round = 0; round < 3000; ++round) {
      std::string text = base;
      for (unsigned edits = 1 + next(3); edits > 0; --edits) {
        size_t at = next(static_cast<unsigned>(text.size()));
        char byte = alphabet[next(static_cast<unsigned>(alphabet.size()))];
        switch (next(3)) {
          case 0: text[at] = byte; break;
          case 1: text.insert(text.begin() + at, byte); break;
          // The last byte is never erased, since an empty text would make the next call divide by
          // zero.
          default: if (text.size() > 1) text.erase(at, 1); break;
        }
      }
      std::unique_ptr<char[]> exact(new char[text.size()]);
      text.copy(exact.get(), text.size());
      VisitRecord record;
      StreamResult r = ReadVisitRecord(exact.get(), text.size(), record);
      if (!r.ok()) {
        // The offset may equal the size: a text without a 0x1A is reported just past its last
        // byte.
        EXPECT_LE(r.offset, text.size());
        continue;
      }
      ++accepted;
      std::string out;
      ASSERT_TRUE(WriteVisitRecord(record, out)) << text;
      // An edit can put a 0x1A in the middle. The reader stops at the first one, so what lies
      // behind it is not part of the comparison.
      EXPECT_EQ(out + "\x1A", text.substr(0, text.find('\x1A') + 1));
    }
  }
  // Guards against a test that passes because nearly all of the 6000 texts were refused and the
  // round trip was hardly tried.
  EXPECT_GT(accepted, 100);
}
