// The disease dialogs' work without the dialogs: long names cut into
// continuation records, the buffer rewritten in order of start date, the
// lines and rows as the user types them, and a chosen name that keeps what
// was typed after it.
#include "entry/disease_entries.h"

#include "platform/sjis.h"
#include "tests/entry/disease_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The visit date handed to the readers below. It stands in for a start date that is missing or
// does not parse, and settles the century of a two-digit year.
const DateYmd kVisit{2024, 6, 12};

DateYmd Date(int y, int m, int d) { return DateYmd{y, m, d}; }

// Literals here are Shift_JIS bytes; converting both sides of a comparison lets a failure print
// readable text.
std::string Utf8(const std::string& s) { return sjis::ToUtf8(s); }

// n counts copies, not bytes: nineteen "あ" make 38 bytes.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A piece closes once it holds 38 bytes or more, so a double-byte character that starts at byte 37
// takes it to 39, still within the record's 40-byte name field. The "=" is part of that count: "="
// and 18 "あ" are 37 bytes, one more fits, and 40 "あ" therefore split 19, 19 and 2.
TEST(DiseaseName, IsCutIntoRecordsOfThirtyEightBytesWithoutSplittingACharacter) {
  const std::string kanji52 = Repeat("あ", 26);  // 52 bytes
  struct Case {
    std::string name;
    std::vector<std::string> pieces;
    const char* why;
  } cases[] = {
      {std::string(38, 'a'), {std::string(38, 'a')}, "38 bytes fit one record"},
      {std::string(39, 'a'), {std::string(38, 'a'), "=a"}, "the 39th byte goes on in a continuation record"},
      {"a" + Repeat("あ", 19), {"a" + Repeat("あ", 18) + "あ"}, "a double-byte character at byte 37 stays whole: 39"},
      {kanji52, {Repeat("あ", 19), "=" + Repeat("あ", 7)}, "52 bytes: a head of 38 and a continuation"},
      {Repeat("あ", 40), {Repeat("あ", 19), "=" + Repeat("あ", 19), "=" + Repeat("あ", 2)}, "the \"=\" counts"},
      {"", {}, "no name, no record"},
      {"あ\x82", {"あ"}, "half a character at the end is left out"},
  };
  for (const Case& c : cases) EXPECT_EQ(CutDiseaseName(c.name), c.pieces) << c.why;
}

// The continuation repeats its head's start date but has a blank kind and no end date. Entries
// that start on the same day keep the order they were handed over in, which is also what holds a
// continuation directly behind its head.
TEST(DiseaseBuffer, IsWrittenInOrderOfStartDateWithContinuationsBehindTheirHead) {
  DiseaseEntry longOne;
  longOne.name = Repeat("あ", 26);
  longOne.kind = 'c';
  longOne.start = Date(2024, 5, 1);
  longOne.outcome = 'h';
  longOne.end = Date(2024, 6, 10);
  DiseaseEntry later{"胃炎", 'e', Date(2024, 6, 1), 0, {}};
  DiseaseEntry sameDay{"かぜ*", ' ', Date(2024, 5, 1), 0, {}};
  DiseaseEntry first{"高血圧症", 'p', Date(2019, 4, 10), 0, {}};

  std::vector<DiseasePiece> pieces;
  // Handed over out of date order on purpose, with longOne before sameDay: both start on 1 May
  // 2024, so the result shows that equal dates are not swapped.
  for (const DiseaseEntry* e : {&later, &longOne, &sameDay, &first})
    for (const DiseasePiece& p : DiseasePieces(*e)) pieces.push_back(p);
  DiseaseRecords buffer;
  // Filled with "x" so that a byte the writer leaves untouched shows up; unused records must come
  // out blank.
  std::memset(buffer, 'x', sizeof buffer);
  ASSERT_TRUE(WriteDiseasePieces(pieces, buffer));

  // Five records are filled, as the long name takes two, and nine blank ones follow. Years are
  // stored as two digits: 2019 becomes "19 ".
  std::string expected = RecordBytes("高血圧症", 'p', "19 4  10 ") +
                         RecordBytes(Repeat("あ", 19), 'c', "24 5  1  ", "24 6  10h") +
                         RecordBytes("=" + Repeat("あ", 7), ' ', "24 5  1  ") + RecordBytes("かぜ*", ' ', "24 5  1  ") +
                         RecordBytes("胃炎", 'e', "24 6  1  ") + std::string(9 * kDiseaseWidth, ' ');
  EXPECT_EQ(Utf8(std::string(&buffer[0][0], sizeof buffer)), Utf8(expected));
}

TEST(DiseaseBuffer, MoreRecordsThanTheChartHoldsAreRefusedAndTheBufferKept) {
  DiseaseRecords buffer;
  std::memset(buffer, 'x', sizeof buffer);
  // One piece too many, so the count has to be checked before the first byte is written.
  std::vector<DiseasePiece> pieces(kDiseaseCount + 1);
  for (DiseasePiece& p : pieces) {
    p.name = "胃炎";
    p.start = kVisit;
  }
  EXPECT_FALSE(WriteDiseasePieces(pieces, buffer));
  EXPECT_EQ(std::string(&buffer[0][0], sizeof buffer), std::string(sizeof buffer, 'x'));
  // Exactly kDiseaseCount pieces now, the largest number accepted; the last record must be filled
  // too.
  pieces.pop_back();
  EXPECT_TRUE(WriteDiseasePieces(pieces, buffer));
  EXPECT_EQ(DiseaseRecord(buffer[kDiseaseCount - 1]).Name(), "胃炎");
}

// The records are already in date order, so the sort moves nothing and the bytes can be compared
// one to one.
TEST(DiseaseBuffer, ARecordReadBackWritesTheSameBytes) {
  DiseaseRecords buffer;
  std::memset(buffer, ' ', sizeof buffer);
  const std::string records[] = {
      RecordBytes("高血圧症", 'p', "98 12 31 "),
      RecordBytes("胃潰瘍", 'c', "24 5  1  ", "24 6  10h"),
      RecordBytes("=" + Repeat("あ", 7), ' ', "24 5  1  "),
  };
  // Copied by width because each record has a NUL inside it, where a string copy would stop.
  for (int i = 0; i < 3; ++i) std::memcpy(buffer[i], records[i].data(), kDiseaseWidth);
  std::vector<DiseasePiece> pieces;
  for (int i = 0; i < 3; ++i) pieces.push_back(PieceOfRecord(buffer[i], kVisit));
  // Checked apart from the bytes, since 1998 and 2098 would both be written back as "98".
  EXPECT_EQ(pieces[0].start.year, 1998);
  // Left unset: the final comparison covers the blank records as well, so the writer has to fill
  // them.
  DiseaseRecords again;
  ASSERT_TRUE(WriteDiseasePieces(pieces, again));
  EXPECT_EQ(std::memcmp(buffer, again, sizeof buffer), 0);
}

// Dates are compared as one number, 1 June 2024 being 20240601; why names the table case that
// failed.
void ExpectEntry(const DiseaseEntry& got, const DiseaseEntry& want, const char* why) {
  EXPECT_EQ(Utf8(got.name), Utf8(want.name)) << why;
  EXPECT_EQ(got.kind, want.kind) << why;
  EXPECT_EQ(DateKey(got.start), DateKey(want.start)) << why;
  EXPECT_EQ(got.outcome, want.outcome) << why;
  EXPECT_EQ(DateKey(got.end), DateKey(want.end)) << why;
}

// After the name a letter may be a kind or an era: "c24 6 1" is kind c, while "h30.4.1" is Heisei
// 30, or 2018. A date that cannot be read, such as h99.1.1, falls back to the default date and the
// line is still accepted.
TEST(DiseaseLine, IsANameThenKindDatesAndOutcome) {
  struct Case {
    const char* text;
    bool read;
    DiseaseEntry entry;
    const char* why;
  } cases[] = {
      {"胃潰瘍", true, {"胃潰瘍", ' ', kVisit, 0, {}}, "a name alone takes the default date"},
      {"胃潰瘍 c24 6 1", true, {"胃潰瘍", 'c', Date(2024, 6, 1), 0, {}}, "kind and start"},
      {"胃潰瘍 ｃ２４　６　１", true, {"胃潰瘍", 'c', Date(2024, 6, 1), 0, {}}, "typed full width"},
      {"胃潰瘍                                  c24 5  1  24 6  10h", true,
       {"胃潰瘍", 'c', Date(2024, 5, 1), 'h', Date(2024, 6, 10)}, "a record as listed"},
      {"胃潰瘍 24 5 1 24 6 10", true, {"胃潰瘍", ' ', Date(2024, 5, 1), 0, {}}, "an end date without outcome"},
      {"胃潰瘍 h30.4.1", true, {"胃潰瘍", ' ', Date(2018, 4, 1), 0, {}}, "an era date"},
      {"胃潰瘍 r6.6.1", true, {"胃潰瘍", ' ', Date(2024, 6, 1), 0, {}}, "the current era too"},
      {"胃潰瘍 6.6.1", true, {"胃潰瘍", ' ', Date(2006, 6, 1), 0, {}}, "two digits: the century of the visit"},
      {"胃潰瘍 c", true, {"胃潰瘍", 'c', kVisit, 0, {}}, "a kind alone"},
      {"胃潰瘍 h99.1.1", true, {"胃潰瘍", ' ', kVisit, 0, {}}, "a date that does not parse"},
      {"胃潰瘍   ", false, {}, "blanks only after the name"},
      {"胃潰瘍 x24 6 1", false, {}, "no date begins with x"},
  };
  for (const Case& c : cases) {
    DiseaseEntry entry;
    ASSERT_EQ(ReadDiseaseLine(c.text, kVisit, entry), c.read) << c.why;
    // A refused line has no entry to compare.
    if (!c.read) continue;
    ExpectEntry(entry, c.entry, c.why);
  }
}

// The ticked box adds "*" to the name, and the kind and outcome words become their one-letter
// codes. An outcome without a date ends on the visit day. Unlike a typed line, an unreadable start
// date is a fault here, not a reason to take the default; an unreadable end date is one only when
// an outcome is given.
TEST(DiseaseRow, IsReadFromItsBoxes) {
  struct Case {
    DiseaseRowTexts row;
    RowDateFault fault;
    DiseaseEntry entry;
    const char* why;
  } cases[] = {
      {{"胃炎", false, "", "", "", ""}, RowDateFault::kNone, {"胃炎", ' ', kVisit, 0, {}}, "empty dates: the visit"},
      {{"胃炎", true, "特定", "24 5  1 ", "治癒", ""}, RowDateFault::kNone,
       {"胃炎*", 'c', Date(2024, 5, 1), 'h', kVisit}, "this month, an outcome without its date"},
      {{"胃炎", false, "疼痛", "2024/5/1", "", "2024/12/31"}, RowDateFault::kNone,
       {"胃炎", 'p', Date(2024, 5, 1), 0, {}}, "an end date without outcome is not kept"},
      {{"胃炎", false, "", "2024/5/1", "中止", "2024/12/31"}, RowDateFault::kNone,
       {"胃炎", ' ', Date(2024, 5, 1), 's', Date(2024, 12, 31)}, "a ten-character date is read whole"},
      {{"胃　炎", false, "習慣", "r6.6.1", "死亡", "r6.6.10"}, RowDateFault::kNone,
       {"胃  炎", 'e', Date(2024, 6, 1), 'd', Date(2024, 6, 10)}, "the current era; a full-width blank is two"},
      {{"胃炎", false, "", "x", "", ""}, RowDateFault::kStart, {}, "the start box"},
      {{"胃炎", false, "", "", "治癒", "/1"}, RowDateFault::kEnd, {}, "the end box with an outcome"},
      {{"胃炎", false, "", "", "", "/1"}, RowDateFault::kNone, {"胃炎", ' ', kVisit, 0, {}}, "unread without one"},
  };
  for (const Case& c : cases) {
    DiseaseEntry entry;
    ASSERT_EQ(ReadDiseaseRow(c.row, kVisit, entry), c.fault) << c.why;
    if (c.fault != RowDateFault::kNone) continue;
    ExpectEntry(entry, c.entry, c.why);
  }
}

// What was typed is kept from its first "@" or "_" on, behind the chosen name. The search must go
// by characters: the second byte of "ァ" in Shift_JIS is 0x40, the same as "@", and a search by
// bytes would cut there.
TEST(ChosenName, KeepsTheModifiersAndSupplementTypedAfterTheName) {
  struct Case {
    const char* chosen;
    const char* typed;
    const char* kept;
    const char* why;
  } cases[] = {
      {"アルツハイマー型認知症", "アルツハイマ@疑い", "アルツハイマー型認知症@疑い", "a suspected disease stays suspected"},
      {"肺炎", "はいえん_右下葉", "肺炎_右下葉", "the supplement"},
      {"肺炎@右", "はいえん@右@疑い_下葉", "肺炎@右@疑い_下葉", "a modifier chosen again is not doubled"},
      {"肺炎", "はいえん", "肺炎", "nothing typed after the name"},
      {"ダニ刺症", "だに@ァ型", "ダニ刺症@ァ型", "the @ of ァ is no mark"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(ChosenNameWithTypedParts(c.chosen, c.typed)), Utf8(c.kept)) << c.why;
}

// A leading "=" marks a continuation and a trailing "+" a name kept as text; an empty name is
// refused as well.
TEST(DiseaseName, ContinuationsAndNamesKeptAsTextAreNotOfferedForCoding) {
  EXPECT_TRUE(IsCodable("胃炎"));
  EXPECT_FALSE(IsCodable("=の疑い"));
  EXPECT_FALSE(IsCodable("ぶどう膜炎+"));
  EXPECT_FALSE(IsCodable(""));
}

}  // namespace
