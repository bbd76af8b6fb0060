// The tally line: one fixed-width line per printed receipt in the tally
// files of the work folder ("zsyukei" for the ordinary receipts,
// "zsyukei.zai" for the home-care package receipts). The tally window reads
// these lines back column by column and stops at the first line whose width
// is wrong, so every field here is forced to its width: a number too large
// for its columns is written at the columns' largest value, a text too long
// for them as "0", and each such case is told in the problems of the run
// (the receipt's own totals are left as they were: the claim writer that
// runs after the print reads them whole).
#pragma once

#include <string>

struct ReceiptState;
class ReceiptHost;

// Where each field of a tally line starts and how wide it is; 99 characters
// before the CR LF.
namespace tally_columns {
struct Field {
  int at;
  int width;
};
inline constexpr Field kChartNumber{0, 7};
inline constexpr Field kPatientName{7, 18};
inline constexpr Field kCategory{25, 1};
inline constexpr Field kInsurerName{26, 18};
inline constexpr Field kInsurerNumber{44, 8};
inline constexpr Field kBenefit{52, 1};
inline constexpr Field kYearMonth{53, 4};
inline constexpr Field kRealDays{57, 2};
inline constexpr Field kPoints{59, 5};
inline constexpr Field kFirstPayer{64, 8};
inline constexpr Field kFirstRecipient{72, 7};
inline constexpr Field kPublicPoints{79, 5};
inline constexpr Field kSecondPayer{84, 8};
inline constexpr Field kSecondRecipient{92, 7};
inline constexpr int kLineWidth = 99;
// The longest name kept of a name column: one blank always stays in front.
inline constexpr int kNameBytes = 17;
}  // namespace tally_columns

// The values of one tally line, as the receipt gives them.
struct TallyValues {
  std::string chartNumber;  // the file name of the chart, "*" after it for a home-care package receipt
  std::string patientName;
  int category = 0;         // the burden class: 0 to 7
  std::string insurerName;
  std::string insurerNumber;
  long benefit = 0;         // the number the benefit line starts with
  long yearMonth = 0;       // year * 100 + month, or yymm
  long realDays = 0;
  long points = 0;
  std::string firstPayer;
  std::string firstRecipient;
  long publicPoints = 0;    // yen of the first patient-burden field
  std::string secondPayer;
  std::string secondRecipient;
};

// The values of the receipt the engine has just built (its chart, its
// class and totals); claimYearMonth and the chart's rates give the burden
// class.
TallyValues TallyValuesOf(const ReceiptState& state);

// The 99 characters (without the line end). Every field that had to be
// forced to its width adds a line "<chart>: <what>" (CR LF ended) to
// problems.
std::string FormatTallyLine(const TallyValues& values, std::string& problems);

enum class TallyFile { kOrdinary, kHomeCare };
// The path of the tally file in the own work folder.
std::string TallyFilePath(TallyFile file);

// Appends the line and CR LF to the tally file (a final 0x1A removed first).
// A file that cannot be written is told through the host ("zsyukei file が
// 開けません。") and false comes back; the run goes on without the line.
[[nodiscard]] bool AppendTallyLine(ReceiptHost& host, const ReceiptState& state, TallyFile file,
                                   std::string& problems);
// A line already formatted (CR LF ended) appended the same way.
[[nodiscard]] bool AppendTallyText(ReceiptHost& host, const std::string& line, TallyFile file);
// Tells "zsyukei file が開けません。" once for each of failed lines that
// could not be written; true when none.
bool TellTallyFailures(ReceiptHost& host, int failed);

// The start of a monthly run: asks "zsyukei を空にしますか。" when the tally
// file holds anything. Yes keeps it as "zsyukei.bak" and starts both tally
// files empty; No keeps it, ready for appending.
void ResetTallyFiles(ReceiptHost& host);
