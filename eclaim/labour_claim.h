// The labour-accident claim: the file "jcsvr.uke" of the month's
// labour-accident charts, written in groups (one per labour standards office
// of the employer, and one for the later claims of an injury), each framed
// by its institution and totals records; the patients' detail lines with
// their points and their amounts in yen; and the claim form and cover sheet
// printed from the groups' summary.
//
// It drives the receipt engine of the claim run chart by chart and writes
// through the run's claim writer, whose file stays in memory until the run
// ends: under its name when the run ended well, as "jcsvr.err" when an item
// was missing or the run was stopped, so a payer's reader never takes half a
// claim.
//
// Its operations live in files by concern: the run and its records here
// (labour_run.cpp), the body and the simpler sections (labour_body.cpp), the
// treatments, examinations and imaging (labour_sections.cpp) and the two
// printed forms (labour_forms.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ClaimWriter;
struct CollectedItem;
class ReceiptEngine;
class ReceiptPagePrinter;
struct ReceiptState;

constexpr int kRosaiSummaryRowCount = 30;  // rows 1 to 30; 29 and 30 serve the cover sheet
constexpr int kRosaiLaterClaimsRow = 29;
constexpr int kRosaiTotalsRow = 30;

// One group of the claim as the forms print it.
struct RosaiSummaryRow {
  int group = 0;  // 0: row not used; -1 the totals
  char bureau[9] = {};
  char office[11] = {};
  int count = 0;
  long yen = 0;
  char name[16] = {};
};

// A detail line's merge with the line before it.
enum RosaiMerge : int {
  kRosaiContinues = -1,  // a further line of the section: no section field
  kRosaiNewLine = 0,
  kRosaiClosesGroup = 1,  // the line before gives up its points and its count
};

// The labour bureau the claim form's first line names after its "k" (at
// most 8 bytes, never half a character); empty when there is no "k".
std::string ClaimFormBureau(std::string_view formText);

class LabourClaim {
public:
  // printer prints the claim form and cover sheet; null prints nothing.
  LabourClaim(ReceiptEngine& engine, ClaimWriter& writer, ReceiptPagePrinter* printer);

  // ---- the run and its records (labour_run.cpp)

  // The whole run: the question "連続ですか。", the charts and their claim
  // counts, the groups, the file put on disk and the forms offered.
  void MakeRosaiClaim();
  [[nodiscard]] int WriteRosaiIrRecord();
  // Builds the loaded chart's receipt and writes its records. -1 when the
  // patient was left out.
  [[nodiscard]] int WriteRosaiPatient();
  [[nodiscard]] int WriteRosaiReRecord();
  [[nodiscard]] int WriteRosaiRrRecord();
  [[nodiscard]] int WriteRosaiDiseaseRecords();
  void FinishRosaiPatient();
  void WriteRosaiGoRecord(int noOfficeText);

  // ---- the body (labour_body.cpp, labour_sections.cpp)

  void WriteRosaiBody();
  void AppendRosaiDetail(const char* tag, int section, long code, long quantity, long points, int count, long yen,
                         int mergeMode);
  void WriteRosaiFirstVisit();
  void WriteRosaiRevisit();
  void WriteRosaiCertificateFees();
  void WriteRosaiDrugs(char kind);
  void WriteRosaiPrescriptionFee();
  void WriteRosaiInjections(char kind);
  void WriteRosaiPrescriptionSlipFee();
  void WriteRosaiComments();
  void WriteRosaiTreatments(char kind);
  void WriteRosaiExaminations();
  void WriteRosaiXrays();

  // ---- the forms (labour_forms.cpp)

  void PrintRosaiClaimForm();
  void PrintRosaiCoverSheet();

  // ---- state

  int RosaiGroupCount = 0;
  long RosaiGroupYen = 0;
  int RosaiClaimCount = 0;
  long jsum = 0;
  long rkinsum = 0;
  // The receipt's points and yen amounts as the claim takes them.
  long ReceiptPoints = 0;
  long kin = 0;
  RosaiSummaryRow RosaiSummaryRows[kRosaiSummaryRowCount + 1];
  std::vector<std::string> ClaimLineTable;
  // Set when the run was stopped before its end (a question cancelled).
  bool Stopped = false;

  // The group number being written (kept in the engine's labour inputs,
  // where the receipt build looks whether to ask the claim count).
  int& RosaiGroupNumber();
  ReceiptState& State();
  ClaimWriter& Writer() { return writer_; }

  // The file's path in the own work folder, and of its error copy.
  static std::string FilePath();
  static std::string ErrorPath();

private:
  int Tell(const std::string& text, unsigned flags, const char* caption = nullptr);
  // The unit price of a point in yen.
  long UnitPrice();
  // Writes the file as it stands (see the class comment). True when it went
  // under its own name.
  bool PutFileOnDisk();
  // Reads the chart of path into the engine (keeping its record); false
  // after the reader's message.
  bool Load(const std::string& path);
  // Asks the claim count of the loaded chart; -1 on Cancel.
  int AskClaimCount();
  // The month's items of a kind that name a group of their own, without
  // the ids merged into an earlier one.
  std::vector<CollectedItem> GroupItems(char kind);
  // A comment line into the table.
  void AppendComment(const char* section, long code, const std::string& text);
  void WriteExaminationJudgement(int category, bool* written);

  ReceiptEngine& engine_;
  ClaimWriter& writer_;
  ReceiptPagePrinter* printer_;
  std::string lastChartPath_;
};
