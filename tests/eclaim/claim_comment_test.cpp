// Free text in the claim: the month's remarks as comment records, a phrase
// coded into modifier codes, and a disease name the user corrects while the
// claim is written, stored back into the right line of the chart.
#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/closing_mark.h"
#include "core/disease_record.h"
#include "core/input_file.h"
#include "resources/diacode_dialog_ids.h"
#include "tests/common/one_line_answers.h"
#include "tests/common/write_faults.h"
#include "tests/eclaim/claim_test_support.h"

#include <memory>

namespace {

class ClaimComments : public ClaimTest {
protected:
  void Build(const char* chart) {
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(chart, true)) << chart;
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    writer.ClaimKind = kClaimKokuho;
    writer.OpenClaimFile();
  }
  ReceiptState& S() { return engine.State(); }

  ReceiptEngine engine{host_};
  ClaimWriter writer{engine};
};

TEST_F(ClaimComments, RemarkGroupGivesOneCommentRecordALine) {
  Build("k1");
  ChartBuffers& c = S().Chart;
  std::snprintf(c.pointers[3], kPointerWidth, "%s", "g20");
  std::snprintf(c.recordLines[20], kRecordLineWidth, "%-74s", "２６日より休薬");
  std::snprintf(c.recordLines[21], kRecordLineWidth, "%-74s", "血圧 130/80, 良好");
  std::snprintf(c.recordLines[22], kRecordLineWidth, "%-74s", "次回採血");
  std::snprintf(c.recordLines[23], kRecordLineWidth, "%-74s", " *");
  std::snprintf(c.recordText, kRecordTextSize, "%s", "?0000000026 12!2 10 15 #r01:75:52#g1?00100001\x04\x1A");
  writer.BurdenClass = '1';
  ASSERT_EQ(writer.WriteComments(), 0);
  EXPECT_EQ(writer.Bytes(),
            "CO,80,1,810000001,２６日より休薬\r\n"
            "CO,,1,810000001,血圧 130/80， 良好\r\n"
            "CO,,1,810000001,次回採血\r\n");
}

// The claim carries the remarks of the month's first five remark groups,
// counted after a group repeated on a later day is merged into its first.
TEST_F(ClaimComments, RemarksCoverTheFirstFiveGroupsOnly) {
  Build("k1");
  ChartBuffers& c = S().Chart;
  for (int g = 1; g <= 6; ++g) {
    std::snprintf(c.pointers[2 + g], kPointerWidth, "g%d", 20 + 2 * g);
    std::snprintf(c.recordLines[20 + 2 * g], kRecordLineWidth, "%-74s", ("remark" + std::to_string(g)).c_str());
    std::snprintf(c.recordLines[21 + 2 * g], kRecordLineWidth, "%-74s", " *");
  }
  c.pointers[9][0] = ' ';
  std::snprintf(c.recordText, kRecordTextSize, "%s",
                "?0000000026 12!2 #g1#g2#g1!3 #g3#g4#g5#g6?00100001\x04\x1A");
  writer.BurdenClass = '1';
  ASSERT_EQ(writer.WriteComments(), 0);
  EXPECT_EQ(writer.Bytes(),
            "CO,80,1,810000001,remark1\r\n"
            "CO,80,1,810000001,remark2\r\n"
            "CO,80,1,810000001,remark3\r\n"
            "CO,80,1,810000001,remark4\r\n"
            "CO,80,1,810000001,remark5\r\n");
}

TEST_F(ClaimComments, PhraseCodedIntoModifierCodes) {
  Build("k1");
  std::string codes;
  // Two modifier words in a row: coded without a question, in phrase order.
  EXPECT_EQ(writer.CodeCommentPhrase("左膝", codes), 1);
  EXPECT_EQ(codes, "２０４９１０４２");
  {
    ScopedOneLineAnswers answers({"<cancel>", "", "両,右"});
    // "左上" wins over "左" where both begin; "肢" has no code: asked,
    // cancelled, the phrase stays text.
    EXPECT_EQ(writer.CodeCommentPhrase("左上肢", codes), 0);
    EXPECT_EQ(codes, "");
    EXPECT_EQ(writer.CodeCommentPhrase("左膝関節", codes), 1) << "an empty answer keeps the covered part";
    EXPECT_EQ(codes, "２０４９１０４２");
    EXPECT_EQ(writer.CodeCommentPhrase("膝部", codes), 1);
    EXPECT_EQ(codes, "２０５７１０４２２０５６") << "the word before the comma in front, the other behind";
  }
  EXPECT_EQ(writer.CodeCommentPhrase("発熱", codes), 0) << "no modifier at all: nothing asked";
}

// The choice dialog answered with a corrected name, used as typed.
void CorrectTheNameTo(ScopedModals& modals, const char* name) {
  modals.OnDialog(diacode::kDialogId, [name](TDialog& d) {
    DialogDriver dd(d);
    dd.SetText(diacode::kEditedName, name);
    dd.Press(diacode::kUseEdited);
    return IDOK;
  });
}

// The chart k1 stored with the diseases "慢性胃炎" and "慢性胃", closed
// (its mark appended) or not.
void StoreK1WithTwoDiseases(bool closed) {
  auto stored = std::make_unique<ChartBuffers>();
  char name[64] = "k1";
  InputFile read(nullptr, name, *stored, true, true);
  ASSERT_TRUE(read.ok());
  for (auto& d : stored->diseases) std::memset(d, ' ', sizeof d - 1);
  ASSERT_TRUE(DiseaseRecord::WriteHead(stored->diseases[0], "慢性胃炎", 'c', 25, 1, 10));
  ASSERT_TRUE(DiseaseRecord::WriteHead(stored->diseases[1], "慢性胃", ' ', 26, 12, 1));
  ASSERT_EQ(SendFile(nullptr, *stored), kStoreOk);
  if (closed) {
    ASSERT_TRUE(files::AppendToFile(std::string(Settings.wpath[0]) + "k\\k1", "*"));
  }
}

// A closed chart is stored without its mark and marked again after: a
// program ended between the two leaves a note, and the next start closes
// the chart again rather than leave it open to be claimed twice.
TEST_F(ClaimComments, ClosedChartCutShortBetweenItsStoreAndItsMarkIsClosedAtTheStart) {
  StoreK1WithTwoDiseases(true);
  Build("k1");
  const std::string chart = files::LinuxPath(std::string(Settings.wpath[0]) + "k\\k1");
  ASSERT_TRUE(write_faults::EndedBeforeWriteWhere(
      [&](const std::string& call, const std::string& path) { return call == "AppendToFile" && path == chart; },
      [&] {
        ScopedModals modals;
        CorrectTheNameTo(modals, "萎縮性胃炎");
        (void)writer.WriteDiseaseRecords();
      }));
  std::string bytes = Read("k/k1");
  ASSERT_EQ(bytes.back(), '\x1A') << "stored without its mark";
  std::vector<std::string> repaired;
  FinishCutShortClosings(nullptr, &repaired);
  bytes = Read("k/k1");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x1A*");
  EXPECT_NE(bytes.find("萎縮性胃炎"), std::string::npos);
  ASSERT_EQ(repaired.size(), 1u);
  EXPECT_EQ(repaired[0].rfind("k\\k1 に〆マークをつけました", 0), 0u) << sjis::ToUtf8(repaired[0]);
}

// A name corrected in the choice dialog is written back into a fresh read
// of the stored chart, into the disease's own line: never into an earlier
// line that merely contains the same word.
TEST_F(ClaimComments, CorrectedDiseaseNameGoesBackIntoItsOwnLine) {
  StoreK1WithTwoDiseases(false);
  Build("k1");
  ScopedModals modals;
  CorrectTheNameTo(modals, "萎縮性胃炎");
  ASSERT_EQ(writer.WriteDiseaseRecords(), 0);
  EXPECT_NE(writer.Bytes().find("SY,5351003,20250110,1,,,01,"), std::string::npos) << sjis::ToUtf8(writer.Bytes());

  auto after = std::make_unique<ChartBuffers>();
  char name[64] = "k1";
  InputFile read(nullptr, name, *after, true, true);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(DiseaseRecord(after->diseases[0]).Name(), "慢性胃炎");
  EXPECT_EQ(DiseaseRecord(after->diseases[1]).Name(), "萎縮性胃炎");
  EXPECT_EQ(after->diseases[1][DiseaseRecord::kNameWidth - 1], ' ') << "byte 39 stays blank";
  EXPECT_EQ(DiseaseRecord(after->diseases[1]).StartDay(), 1);
  EXPECT_EQ(std::string(after->recordText, 20), std::string(S().Chart.recordText, 20)) << "the visits as stored";
}

}  // namespace
