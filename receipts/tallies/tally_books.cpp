// The rows of the tally books read from the month's files, the receipt line
// every book lists, and the tally commands with the tallies each form needs
// run first.
#include "receipts/tallies/tally_books.h"

#include "core/chart_buffers.h"
#include "core/chart_header.h"
#include "core/input_file.h"
#include "core/page_sheet.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kReceiptLineWidth = 79;

// The chart of the faulty line, as the receipts name it, and where in the
// file to mend it.
std::string FaultMessage(const std::string& chart, const std::string& path, int line) {
  std::string place = path;
  if (line > 0) place += " " + std::to_string(line) + " 行目";
  if (chart.empty()) return place + " に誤りがあります。訂正してやり直して下さい。";
  return chart + " に誤りがあります。訂正してやり直して下さい。\n" + place;
}

}  // namespace

TallyBooks::TallyBooks(PageSheet& page, const char* workFolder)
    : WorkFolder(workFolder ? workFolder : ""), Books(new KokuhoBooks()), page_(page),
      chart_(new ChartBuffers()) {}

TallyBooks::~TallyBooks() = default;

void TallyBooks::Tell(const std::string& text) {
  MessageBox(BoxOwner(), text.c_str(), ApplicationBoxCaption(), MB_OK);
}

// ---- reading

void TallyBooks::ReadClassification() {
  for (int i = 0; i < page_.ItemCount; ++i) page_.Items[i].text.reset();
  page_.ItemCount = 0;
  PassFlag = 0;
  PageNumber = 0;
  PagePassed = 0;
  ReceiptRows.clear();
  Classification = ClassificationFile();
  const std::string path = WorkFolder + "bunrui.f";
  std::string text;
  if (!files::ReadFile(path, text)) {
    ReportMissingTableFile(BoxOwner(), path.c_str());
    return;
  }
  ReadClassificationText(text, Classification);
}

std::string TallyBooks::TallyFilePath() const {
  std::string path = WorkFolder + "zsyukei";
  if (ReturnsMode) path += ".hen";
  if (HomeCareMode) path += ".zai";
  return path;
}

int TallyBooks::ReadTally() {
  ReceiptRows.clear();
  ReadFault = 0;
  FaultChart.clear();
  FaultLine = 0;
  // Rows read afresh: the figures of an earlier tally are not theirs.
  ShahoTallied = KokuhoTallied = KoukiTallied = 0;
  const std::string path = TallyFilePath();
  std::string text;
  if (!files::FileExists(path)) return 0;
  if (!files::ReadFile(path, text)) {
    ReadFault = 1;
    Tell(path + " ファイルが開けません。");
    return -1;
  }
  TallyFolding folding{Classification.foldedInsurerNumber, Settings.ken, Settings.kokuho};
  RecipientLookup lookup = [this](const char* chartNumber, char* recipient, size_t capacity) {
    // The chart's own name: no home-care "*", no "#" of a new chart.
    std::string name;
    for (const char* p = chartNumber; *p; ++p)
      if (*p != '*' && *p != '#') name += *p;
    if (name.empty()) return false;
    std::string pathName = WorkFolder + name.substr(0, 1) + "\\" + name;
    char typed[256] = {};
    if (pathName.size() >= sizeof typed) return false;
    std::memcpy(typed, pathName.data(), pathName.size());
    InputFile read(BoxOwner(), typed, *chart_, true, true);
    if (!read.ok()) return false;
    std::string_view line = ChartHeader(*chart_).Trimmed(HeaderLine::FirstRecipient);
    // A number too long for the column is tallied as "0", as the tally
    // line's writer does.
    if (line.size() >= capacity) line = "0";
    std::memcpy(recipient, line.data(), line.size());
    recipient[line.size()] = '\0';
    return true;
  };
  const TallyReadResult result = ReadTallyText(text, folding, lookup, ReceiptRows);
  if (!result.fault) return 0;
  ReadFault = 1;
  FaultChart = result.faultChart;
  FaultLine = result.faultLine;
  Tell(FaultMessage(FaultChart, path, FaultLine));
  return -1;
}

long TallyBooks::KokuhoInsurer() const {
  if (CurrentRow < 0 || static_cast<size_t>(CurrentRow) >= ReceiptRows.size()) return 0;
  const long n = ReceiptRows[static_cast<size_t>(CurrentRow)].insurerNumber;
  if (n > 10000 && n < 480000) return n;
  if (n >= 67000001 && n <= 67999999) return n - 67000000;
  return 0;
}

void TallyBooks::FormatReceiptLine() {
  if (CurrentRow < 0 || static_cast<size_t>(CurrentRow) >= ReceiptRows.size()) return;
  const TallyRow& row = ReceiptRows[static_cast<size_t>(CurrentRow)];
  char line[124];
  std::memset(line, ' ', sizeof line);
  auto put = [&line](int column, std::string_view text) {
    const size_t at = static_cast<size_t>(column - 1);
    const size_t n = std::min(text.size(), sizeof line - 1 - at);
    std::memcpy(line + at, text.data(), n);
  };
  put(row.chartNumber[0] == '#' ? 10 : 11, row.chartNumber);
  std::string_view name(row.patientName);
  char month[16] = {};
  const bool otherMonth = row.treatmentYearMonth != Claim.YearMonth % 10000;
  if (otherMonth) {
    std::snprintf(month, sizeof month, "%d月分", row.treatmentYearMonth % 100);
    // The month stands from column 35: a name that reaches it is cut there,
    // never through a double-byte character.
    name = name.substr(0, sjis::SafeCutLength(name, 35 - 19));
  }
  put(19, name);
  if (otherMonth) put(35, month);
  char number[16];
  std::snprintf(number, sizeof number, "%2d", row.realDays);
  put(47 - static_cast<int>(std::strlen(number)), number);
  std::snprintf(number, sizeof number, "%5d", row.points);
  put(58 - static_cast<int>(std::strlen(number)), number);
  std::snprintf(number, sizeof number, "%5d", row.publicPoints);
  put(70 - static_cast<int>(std::strlen(number)), number);
  line[kReceiptLineWidth] = '\0';
  AddLine(line);
}

// ---- the commands

bool TallyBooks::RefuseAfterFault() {
  if (!ReadFault) return false;
  Tell(FaultMessage(FaultChart, TallyFilePath(), FaultLine));
  return true;
}

bool TallyBooks::BeginCommand() {
  if (RefuseAfterFault()) return false;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  return true;
}

void TallyBooks::TallyShaho() {
  if (!BeginCommand()) return;
  const unsigned char quiet = QuietPages;
  PageNumber = 0;
  ShahoTallied = RunShahoTally() ? 1 : 0;
  QuietPages = quiet;
}

void TallyBooks::TallyKokuho() {
  if (!BeginCommand()) return;
  const unsigned char quiet = QuietPages;
  // The books printed one after the other are numbered through: the 国保
  // book goes on from the 社保 one.
  if (!ShahoTallied) PageNumber = 0;
  KokuhoTallied = RunKokuhoTally() ? 1 : 0;
  QuietPages = quiet;
}

void TallyBooks::TallyKouki() {
  if (!BeginCommand()) return;
  const unsigned char quiet = QuietPages;
  if (!ShahoTallied) PageNumber = 0;
  KoukiTallied = RunKoukiTally() ? 1 : 0;
  QuietPages = quiet;
}

bool TallyBooks::NeedTally(const unsigned char& tallied, void (TallyBooks::*tally)()) {
  if (!tallied) {
    const unsigned char quiet = QuietPages;
    QuietPages = 1;
    (this->*tally)();
    QuietPages = quiet;
  }
  return tallied != 0;
}

void TallyBooks::WelfareClaim() {
  if (BeginCommand() && NeedTally(ShahoTallied, &TallyBooks::TallyShaho)) RunWelfareClaim();
}

void TallyBooks::ShahoClaim() {
  if (BeginCommand() && NeedTally(ShahoTallied, &TallyBooks::TallyShaho)) RunShahoClaim();
}

void TallyBooks::KokuhoClaim() {
  if (BeginCommand() && NeedTally(KokuhoTallied, &TallyBooks::TallyKokuho)) RunKokuhoClaim();
}

void TallyBooks::KoukiClaim() {
  if (!BeginCommand()) return;
  const bool tallied = NeedTally(KoukiTallied, &TallyBooks::TallyKouki);
  page_.ContinuousFlag = 0;
  if (tallied) RunKoukiClaim();
}

void TallyBooks::KokuhoSummary() {
  if (!BeginCommand()) return;
  // The summary adds all three tallies; each runs, even after one that did not.
  (void)NeedTally(ShahoTallied, &TallyBooks::TallyShaho);
  (void)NeedTally(KokuhoTallied, &TallyBooks::TallyKokuho);
  (void)NeedTally(KoukiTallied, &TallyBooks::TallyKouki);
  if (ShahoTallied && KokuhoTallied && KoukiTallied) RunKokuhoSummary();
}

// The books of each kind of payer come with their tallies: the 社保 ones
// in tally_shaho_book.cpp, the 国保 tally in tally_kokuho_book.cpp, the
// 後期高齢者 tally in tally_kouki.cpp.
void TallyBooks::RunKokuhoClaim() {
  if (AskElectronicVariant())
    PrintKokuhoClaimElectronic();
  else
    PrintKokuhoClaim();
}

void TallyBooks::RunKoukiClaim() {
  if (!AskElectronicVariant()) {
    PrintKoukiClaim();
    return;
  }
  // The electronic variant is the 国保 form: it prints from the 国保 tally.
  if (NeedTally(KokuhoTallied, &TallyBooks::TallyKokuho)) PrintKokuhoClaimElectronic();
}

void TallyBooks::RunKokuhoSummary() { PrintKokuhoSummary(); }
