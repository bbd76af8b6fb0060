/*
 * Exercises the page template parser on texts built in memory: a header line of options, sections
 * closed by one-character markers, then field descriptors after the "&" line. The two text
 * builders fix where header and fields stand, so the expected fault lines can be counted by hand.
 * Parse runs the parser and gathers its result, the drawing, the fields and the error into one
 * value for the checks. Later tests cover the limits, the message built from an error, and the end
 * mark. No state passes from one test to the next.
 */
#include "core/page_template.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Ends each entry with CR LF, the last one too, so entry n of the list is line n of the text and a
// fault line can be read off the list.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// A whole template around a header line and a field section.
std::string WithHeader(const std::string& header, std::initializer_list<std::string> fields = {}) {
  std::string text = Lines({"ignored before the header", header, "!", "#", "$", "%", "&"});
  for (const std::string& f : fields) text += f + "\r\n";
  return text;
}

struct Parsed {
  bool ok = false;
  PageTemplate drawing;
  TemplateFieldSet fields;
  TemplateError error;
};

// The tests read error when ok is false, and the drawing and fields when it is true.
Parsed Parse(const std::string& text) {
  Parsed p;
  p.ok = ParsePageTemplate(text, p.drawing, p.fields, &p.error);
  return p;
}

// The header is recognised by its quote, not by its place: WithHeader puts a line without one
// ahead of it. A number follows its option letter directly, so H15 V-20 gives the offsets 15 and
// -20.
TEST(PageTemplateHeader, OptionsAnywhereInTheFirstLineWithAQuote) {
  struct Case {
    const char* header;
    bool metric, itemsOnly;
    COLORREF colour;
    int h, v;
    const char* code;
    const char* why;
  } cases[] = {
      {"\"receipt\" M N C(1,2,3) H15 V-20 R1234567", true, true, 30201, 15, -20, "1234567", "every option"},
      {"\"x\" R12", false, false, 0, 0, 0, "12", "a code cut by the line end"},
      {"\"x\" R123456789", false, false, 0, 0, 0, "1234567", "exactly seven characters are kept"},
      {"\"x\" H10 H-5 V1 V2", false, false, 0, -5, 2, "", "the last H and V win"},
      {"\"x\" C1 C(1,2,3)", false, false, 0, 0, 0, "", "only the first C may open a colour"},
      {"\"x\" C(255)", false, false, 255, 0, 0, "", "missing colour parts are 0"},
      // The trail byte of 年 is an "N": a form's title in kanji sets no option.
      {"\"処方箋 2024年版\" M", true, false, 0, 0, 0, "", "double-byte characters are no options"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(WithHeader(c.header));
    ASSERT_TRUE(p.ok) << c.why;
    EXPECT_EQ(p.drawing.metric, c.metric) << c.why;
    EXPECT_EQ(p.drawing.itemsOnly, c.itemsOnly) << c.why;
    EXPECT_EQ(p.drawing.colour, c.colour) << c.why;
    EXPECT_EQ(p.drawing.offsetH, c.h) << c.why;
    EXPECT_EQ(p.drawing.offsetV, c.v) << c.why;
    EXPECT_STREQ(p.drawing.code, c.code) << c.why;
  }
}

// Markers close the sections in a fixed order: thin lines up to "!", medium up to "#", thick up to
// "$", dotted up to "?" or "%", texts up to "&". A "?" opens the hatched section, which "%" then
// ends. A line gives x1 y1 x2 y2, so "5 6 7 8" has x1 5 and y2 8.
TEST(PageTemplateSections, EachSectionUpToItsMarkerAndHatchedOnlyAfterAQuestionMark) {
  Parsed p = Parse(Lines({"\"x\"", "1 2 3 4", "5 6 7 8", "!", "10 20 30 40", "#", "50 60 70 80", "$",
                          "1 1 2 2", "?", "100 200 300 400", "%", "254 100 5 21 見出し 続き", "7 8", "&"}));
  ASSERT_TRUE(p.ok);
  // The size assertions stop the test before the indexing below them could run past the end of a
  // vector.
  ASSERT_EQ(p.drawing.thinLines.size(), 2u);
  EXPECT_EQ(p.drawing.thinLines[1].x1, 5);
  EXPECT_EQ(p.drawing.thinLines[1].y2, 8);
  ASSERT_EQ(p.drawing.mediumLines.size(), 1u);
  EXPECT_EQ(p.drawing.mediumLines[0].x2, 30);
  ASSERT_EQ(p.drawing.thickLines.size(), 1u);
  ASSERT_EQ(p.drawing.dottedLines.size(), 1u);
  ASSERT_EQ(p.drawing.hatchedRects.size(), 1u);
  EXPECT_EQ(p.drawing.hatchedRects[0].y2, 400);
  ASSERT_EQ(p.drawing.fixedTexts.size(), 2u);
  // The first, third and fourth numbers are x, pitch and size. The text is the single word after
  // them, so 続き is dropped.
  const FixedText& t = p.drawing.fixedTexts[0];
  EXPECT_EQ(t.x, 254);
  EXPECT_EQ(t.pitch, 5);
  EXPECT_EQ(t.size, 21);
  EXPECT_EQ(t.text, "見出し");  // one blank-free word
  EXPECT_EQ(p.drawing.fixedTexts[1].text, "");  // numbers missing: no text, the rest 0
  EXPECT_EQ(p.drawing.fixedTexts[1].size, 0);
  EXPECT_TRUE(p.fields.fields.empty());

  // Without a "?" line the template is still valid: "%" then ends the dotted lines and the hatched
  // list stays empty.
  Parsed plain = Parse(WithHeader("\"x\""));
  ASSERT_TRUE(plain.ok);
  EXPECT_TRUE(plain.drawing.hatchedRects.empty());
}

// A descriptor is a code letter with its number, then pitch, y, x, x2, a value not checked here,
// and the option. Here y comes before x: "H5 0 1200 300 7 8 9" has y 1200 and x 300.
TEST(PageTemplateFields, NineValuesTextTablesPresetsAndTheRFlag) {
  Parsed p = Parse(WithHeader("\"x\"", {
                                           "H5 0 1200 300 7 8 9",
                                           "Ma -30 x 12",
                                           "*3 1 2 3 4 5 6 \t 麻薬 免許",
                                           "#9 0 0 0 0 0 0 二つ目",
                                           "@1 0 1200 300",
                                           "@500 4 5 6",
                                           "r0 0 0 0 0 0 1",
                                           "*4 1 2",
                                       }));
  ASSERT_TRUE(p.ok);
  const auto& f = p.fields.fields;
  // Eight lines give eight fields: the "*", "#" and "@" lines stay in this list as well as filling
  // their own tables.
  ASSERT_EQ(f.size(), 8u);
  EXPECT_EQ(f[0].FieldCode, 'H');
  EXPECT_EQ(f[0].FieldNumber, 5);
  EXPECT_EQ(f[0].FieldUses, 0);
  EXPECT_EQ(f[0].FieldPitch, 0);
  EXPECT_EQ(f[0].FieldY, 1200);
  EXPECT_EQ(f[0].FieldX, 300);
  EXPECT_EQ(f[0].FieldX2, 7);
  EXPECT_EQ(f[0].FieldOption, 9);
  // A value that is no number is its first character's code; a short line
  // leaves the rest 0.
  EXPECT_EQ(f[1].FieldNumber, 0);
  EXPECT_EQ(f[1].FieldPitch, -30);
  // 'x' is kept as its character code, 120, whereas the "a" directly behind the M gave the number
  // 0.
  EXPECT_EQ(f[1].FieldY, 'x');
  EXPECT_EQ(f[1].FieldX, 12);
  EXPECT_EQ(f[1].FieldX2, 0);
  EXPECT_EQ(p.fields.starTexts[3], "麻薬 免許");  // blanks and tabs before it are not part of it
  EXPECT_EQ(p.fields.hashTexts[9], "二つ目");
  EXPECT_EQ(p.fields.starTexts[4], "");  // fewer than six values: no text
  ASSERT_EQ(p.fields.presets.size(), 2u);
  // The slot is 500 minus the number: @1 goes to 499 and @500 to 0. That puts @0 and @501 just
  // outside the range, as the fault cases show.
  EXPECT_EQ(p.fields.presets[0].slot, 499);
  EXPECT_EQ(p.fields.presets[0].pitch, 0);
  EXPECT_EQ(p.fields.presets[0].y, 1200);
  EXPECT_EQ(p.fields.presets[0].x, 300);
  EXPECT_EQ(p.fields.presets[1].slot, 0);
  EXPECT_TRUE(p.fields.rFlag);
}

// Field parsing can run alone on the same text, finds the "&" line by itself and takes a null
// error pointer. It replaces what the set held: the second call meets no "&", still succeeds and
// leaves the set empty, where the whole parser refuses a text without markers.
TEST(PageTemplateFields, ReadAgainFromTheAmpersandLine) {
  TemplateFieldSet set;
  ASSERT_TRUE(ParseTemplateFields(WithHeader("\"x\"", {"R0 0 10 20 0 0 0", "R1 0 30 20 0 0 0"}), set, nullptr));
  ASSERT_EQ(set.fields.size(), 2u);
  EXPECT_EQ(set.fields[1].FieldY, 30);
  ASSERT_TRUE(ParseTemplateFields("no fields here\r\n", set, nullptr));
  EXPECT_TRUE(set.fields.empty());
}

TEST(PageTemplateFaults, BrokenTemplatesAreRefusedWithTheirLine) {
  std::string longLine(5000, '1');
  std::string fields501;
  for (int i = 0; i < 501; ++i) fields501 += "R0 0 0 0 0 0 0\r\n";
  std::string fields500;
  for (int i = 0; i < 500; ++i) fields500 += "R0 0 0 0 0 0 0\r\n";
  struct Case {
    std::string text;
    TemplateFault fault;
    int line;
    const char* why;
  } cases[] = {
      {"no header at all\r\n", TemplateFault::MissingMarker, 0, "no header line"},
      {Lines({"\"x\"", "!", "#", "$"}), TemplateFault::MissingMarker, 0, "no end of the dotted lines"},
      {Lines({"\"x\"", "!", "#", "$", "?", "&"}), TemplateFault::MissingMarker, 0, "hatched section never ended"},
      {Lines({"\"x\"", "!", "#", "$", "%"}), TemplateFault::MissingMarker, 0, "no field marker"},
      {WithHeader("\"x\"") + fields501, TemplateFault::TooManyFields, 508, "501 descriptors"},
      {WithHeader("\"x\"", {"*12 0 0 0 0 0 0 text"}), TemplateFault::NumberOutOfRange, 8, "text slot 12"},
      {WithHeader("\"x\"", {"#10 0 0 0 0 0 0 text"}), TemplateFault::NumberOutOfRange, 8, "text slot 10"},
      {WithHeader("\"x\"", {"*-1 0 0 0 0 0 0 text"}), TemplateFault::NumberOutOfRange, 8, "text slot -1"},
      {WithHeader("\"x\"", {"R0", "@0 0 1 1"}), TemplateFault::NumberOutOfRange, 9, "item slot 500"},
      {WithHeader("\"x\"", {"@501 0 1 1"}), TemplateFault::NumberOutOfRange, 8, "item slot -1"},
      {Lines({"\"x\"", longLine, "!", "#", "$", "%", "&"}), TemplateFault::LineTooLong, 2, "a 5,000-byte line"},
      {WithHeader("\"x\"", {"R0 0 0 0 0 0 0 " + longLine}), TemplateFault::LineTooLong, 8, "a long field"},
      {Lines({std::string(126, 'x') + "\"", "!", "#", "$", "%", "&"}), TemplateFault::LineTooLong, 1,
       "127 characters before the fields"},
  };
  // A missing marker has no line to point at and reports 0; the other faults carry a line number
  // counted from 1.
  for (const Case& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_FALSE(p.ok) << c.why;
    EXPECT_EQ(p.error.fault, c.fault) << c.why;
    EXPECT_EQ(p.error.line, c.line) << c.why;
  }
  // At the limits a template still reads.
  EXPECT_TRUE(Parse(WithHeader("\"x\"") + fields500).ok);
  // The descriptor takes 15 bytes with its last blank, and 15 + 112 = 127. A field line may be
  // that long, while the last case above refuses a header line of 126 characters and a quote, also
  // 127.
  EXPECT_TRUE(Parse(WithHeader("\"x\"", {"R0 0 0 0 0 0 0 " + std::string(112, 'y')})).ok);  // 127
  // These are the ends of the ranges: @500 is item slot 0, and the text slots run from 0 to 9.
  EXPECT_TRUE(Parse(WithHeader("\"x\"", {"@500 0 0 0", "*0 0 0 0 0 0 0 a", "#9 0 0 0 0 0 0 b"})).ok);
}

TEST(PageTemplateFaults, TheMessageNamesTheFileAndLineWhereOneLineIsAtFault) {
  EXPECT_EQ(TemplateErrorMessage("w\\rp.tmp", {TemplateFault::MissingMarker, 0}), "tmp ファイルに異常があります。");
  EXPECT_EQ(TemplateErrorMessage("w\\rp.tmp", {TemplateFault::TooManyFields, 508}), "tmp ファイルに異常があります。");
  EXPECT_EQ(TemplateErrorMessage("w\\rp.tmp", {TemplateFault::LineTooLong, 2}),
            "tmp ファイルに異常があります。\nw\\rp.tmp の 2 行目が長すぎます。");
  EXPECT_EQ(TemplateErrorMessage("w\\rp.tmp", {TemplateFault::NumberOutOfRange, 8}),
            "tmp ファイルに異常があります。\nw\\rp.tmp の 8 行目の番号が範囲外です。");
}

TEST(PageTemplateText, EndMarkAndLineEndsOfEitherKind) {
  // Bare LF and CR LF are mixed within one text. The R1 line behind the 0x1A would become a second
  // field if reading went on.
  std::string text = "\"x\"\n1 2 3 4\n!\r\n#\n$\n%\n&\nR0 0 5 6 0 0 0\n\x1A" "R1 0 0 0 0 0 0\n";
  Parsed p = Parse(text);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.drawing.thinLines.size(), 1u);
  ASSERT_EQ(p.fields.fields.size(), 1u);  // nothing after the 0x1A
  EXPECT_EQ(p.fields.fields[0].FieldX, 6);
}

}  // namespace
