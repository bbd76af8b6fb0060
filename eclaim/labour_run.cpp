// The labour-accident claim run and its own records: the institution record
// of a group, the patient's receipt, labour-accident and disease records,
// the group's totals record and its row of the summary the forms print.
#include "core/format_text.h"
#include "eclaim/labour_claim.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/disease_coding.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "eclaim/claim_writer.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/monthly_run.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kChartNameHelp = 61315;
constexpr int kClaimCountHelp = 61323;

// A date as the claim's records write it: the era code, the era year, the
// month and the day ("9060615"); zeros for a date that is none.
std::string EraCoded(DateYmd date) {
  // A year of zero or less gives seven zeros, so the field stays as wide as a real date: one digit
  // of era and two each of year, month and day.
  if (date.year <= 0) return "0000000";
  // ToEraYear returns the era's number and leaves the era year in date.year, so it has to run
  // before the year is formatted. The date is a parameter by value, so the caller's date keeps its
  // own year.
  const int era = ToEraYear(date, nullptr, 0, true);
  return FormatText("%1d%02d%02d%02d", era, date.year % 100, date.month, date.day);
}

// A text that cannot be read still yields the seven zeros. The caller passes ok when it has to
// tell the user about the bad date, as the injury date of the RE record does.
std::string EraCodedText(std::string_view text, int referenceYear, bool* ok = nullptr) {
  DateYmd date;
  const bool parsed = ParseEraDate(text, date, referenceYear, 1) > 0;
  if (ok) *ok = parsed;
  return parsed ? EraCoded(date) : EraCoded(DateYmd{});
}

// Family name, one full-width blank, given name, whatever blanks the chart
// puts between them.
std::string JoinedName(std::string_view name) {
  // Blanks at the end of the given name are dropped. The full-width blank is added even when no
  // given name follows.
  std::string_view given;
  std::string joined(SplitAtFirstBlank(name, given));
  while (!given.empty() && given.back() == ' ') given.remove_suffix(1);
  return joined.append("　").append(given);
}

// Single-byte katakana of Shift_JIS. The parameter is unsigned because a plain char may be
// negative and would then fail both comparisons.
bool IsHalfWidthKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

// The small kana become their full-size forms and the ASCII hyphen the
// vowel ｳ, as the payer's reader wants the reading of a name; the
// prolonged-sound mark stays.
std::string PayerKana(std::string_view kana) {
  // The two tables are read in step: byte k of the first becomes byte k of the second, so they
  // must keep the same length and order. No byte of kLarge is also in kSmall, so the loop that
  // goes on after a match cannot replace a character twice.
  static const unsigned char kSmall[] = {0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
  static const unsigned char kLarge[] = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xD4, 0xD5, 0xD6, 0xC2};
  std::string out;
  for (size_t at = 0; at < kana.size();) {
    const size_t next = sjis::NextChar(kana, at);
    // Only single-byte characters are mapped. The second byte of a two-byte character can have the
    // same value as a small kana, and changing it would turn the character into another one.
    if (next - at == 1) {
      unsigned char c = static_cast<unsigned char>(kana[at]);
      if (c == '-') c = 0xB3;
      for (size_t k = 0; k < sizeof kSmall; ++k)
        if (c == kSmall[k]) c = kLarge[k];
      out += static_cast<char>(c);
    } else {
      out.append(kana.substr(at, next - at));
    }
    at = next;
  }
  return out;
}

// The bureau and the office of header line 23, split at its first blank.
void SplitBureauOffice(std::string_view line, std::string& bureau, std::string& office) {
  std::string_view rest;
  bureau = std::string(SplitAtFirstBlank(line, rest));
  office = std::string(rest);
  while (!office.empty() && office.back() == ' ') office.pop_back();
}

}  // namespace

LabourClaim::LabourClaim(ReceiptEngine& engine, ClaimWriter& writer, ReceiptPagePrinter* printer)
    : engine_(engine), writer_(writer), printer_(printer) {}

ReceiptState& LabourClaim::State() { return engine_.State(); }
// Returned by reference into the engine's state, so that the run can set it to 1 and the GO record
// can advance it.
int& LabourClaim::RosaiGroupNumber() { return engine_.State().Labour.RosaiGroupNumber; }

// The name is joined straight to wpath[0], which therefore has to end with its path separator. The
// same holds for ErrorPath.
std::string LabourClaim::FilePath() { return std::string(Settings.wpath[0]) + "jcsvr.uke"; }
std::string LabourClaim::ErrorPath() { return std::string(Settings.wpath[0]) + "jcsvr.err"; }

int LabourClaim::Tell(const std::string& text, unsigned flags, const char* caption) {
  return engine_.Host().Tell(text.c_str(), caption, flags);
}

// The yen paid per point. claimMode lives until the function returns, so the look-up of JLU runs
// inside it. A negative answer becomes 0, so that products with the price give 0 and not a
// negative amount.
long LabourClaim::UnitPrice() {
  ScopedElectronicClaimMode claimMode;
  const int price = ConstPoints("JLU", State().ElderlyRates);
  return price < 0 ? 0 : price;
}

bool LabourClaim::Load(const std::string& path) {
  // Set before the chart is read, so it names the last chart tried even when the reading failed.
  lastChartPath_ = path;
  return engine_.ReadChart(path.c_str(), true);
}

// The title is taken from the chart in memory, so Load has to come first. A cancelled question
// gives -1. Text that does not start with a number gives 0, which the run does not treat as a
// first claim.
int LabourClaim::AskClaimCount() {
  const ChartHeader header(State().Chart);
  const std::string title = std::string(header.Trimmed(HeaderLine::ChartName)) + "   " +
                            std::string(header.Trimmed(HeaderLine::PatientName)) + "    " +
                            std::string(header.Trimmed(HeaderLine::Kana));
  char typed[64] = {};
  const OneLineQuestion question{title.c_str(), "回数を入れて下さい。", 50, kClaimCountHelp};
  if (engine_.Host().Ask(question, typed) != IDOK) return -1;
  return std::atoi(typed);
}

// Runs the claim for one named chart or for the listed labour-accident charts. Each group is an IR
// record, the records of its patients and a GO record, in that order. PutFileOnDisk then decides
// from Stopped and ClaimErrorCount under which name the bytes are kept.
void LabourClaim::MakeRosaiClaim() {
  ReceiptState& s = State();
  // Groups count from 1. The number is written in the IR record and is also the index into
  // RosaiSummaryRows, which is cleared below so that no row of an earlier run is printed.
  RosaiGroupNumber() = 1;
  s.ElderlyRates = 0;
  s.CurrentKind = LabourAccidentCategoryLetter;
  for (RosaiSummaryRow& row : RosaiSummaryRows) row = RosaiSummaryRow{};
  // Stopped and ClaimErrorCount must both be cleared at the start, or what an earlier run left in
  // them would send this run's bytes to jcsvr.err.
  Stopped = false;
  writer_.ClaimKind = kClaimRosai;
  writer_.OpenClaimFile();
  writer_.ClaimErrorCount = 0;

  // The institution code of the records comes with the labour receipt's
  // form.
  std::snprintf(engine_.TemplatePath, sizeof engine_.TemplatePath, "%srosai.tmp", Settings.wpath[0]);
  engine_.Page().FreeTemplate();
  if (engine_.LoadTemplate() != TemplateLoad::kLoaded) {
    Tell("rosai.tmp がありません。", MB_OK);
    return;
  }

  if (Tell("連続ですか。", MB_YESNO, "") != IDYES) {
    char name[64] = {};
    const OneLineQuestion question{"", "ファイル名を入れて下さい。", 50, kChartNameHelp};
    if (engine_.Host().Ask(question, name) != IDOK || name[0] == '\0' || !Load(name)) {
      // With Stopped set, PutFileOnDisk keeps the bytes as jcsvr.err and removes an older
      // jcsvr.uke, so a broken-off run does not leave the previous claim looking like its result.
      Stopped = true;
      (void)PutFileOnDisk();
      return;
    }
    const int count = AskClaimCount();
    if (count < 0) {
      Stopped = true;
      (void)PutFileOnDisk();
      return;
    }
    RosaiClaimCount = count;
    (void)WriteRosaiIrRecord();
    // The one chart is a group of its own, ended as every group is.
    const bool written = WriteRosaiPatient() == 0;
    // If the patient's records failed, the group is still closed, with the zero count and zero yen
    // that the IR record set, and its summary row gets no bureau or office.
    WriteRosaiGoRecord(!written);
    if (PutFileOnDisk()) Tell("jcsvr ファイル作成しました。フロッピー作成してください。", MB_OK);
    return;
  }

  const char letter = static_cast<char>(LabourAccidentCategoryLetter);
  std::vector<ListedChart> charts = LabourAccidentCategoryLetter > 0 ? ListChartFiles(letter, true)
                                                                     : std::vector<ListedChart>{};
  if (charts.empty()) {
    (void)PutFileOnDisk();
    return;
  }
  // counts[i] belongs to charts[i]. The counts are asked before a group is opened, because the
  // count decides in which pass a chart is written.
  std::vector<int> counts(charts.size(), 0);
  for (size_t i = 0; i < charts.size(); ++i) {
    if (charts[i].key == 0) continue;  // listed, never written
    if (!Load(charts[i].path)) {
      // Key 0 marks a chart as done or unusable; the three passes below skip it.
      charts[i].key = 0;
      continue;
    }
    counts[i] = AskClaimCount();
    if (counts[i] < 0) {
      Stopped = true;
      (void)PutFileOnDisk();
      return;
    }
  }

  // Both are cut out of the chart's key by digits: 13045678 gives prefecture 13 (key / 1000000)
  // and office 45 (13045 % 100).
  auto prefecture = [](long key) { return static_cast<int>(key / 1000000 % 100); };
  auto office = [](long key) { return static_cast<int>(key / 1000 % 100); };
  auto writeChart = [&](size_t i) {
    RosaiClaimCount = counts[i];
    // Cleared before the chart is loaded, so that a later pass does not take the chart again, even
    // if loading or writing it fails here.
    charts[i].key = 0;
    if (!Load(charts[i].path)) return -1;
    return WriteRosaiPatient();
  };
  // Passes 1 and 2: first claims, own prefecture first, a group per office.
  for (int pass = 1; pass <= 2; ++pass) {
    bool open = false;
    int lastPrefecture = -1, lastOffice = -1;
    for (size_t i = 0; i < charts.size(); ++i) {
      const long key = charts[i].key;
      if (key == 0 || counts[i] != 1) continue;
      // Pass 2 has no test of its own for other prefectures: the first claims of the own
      // prefecture already have key 0 by then.
      if (pass == 1 && prefecture(key) != Settings.ken) continue;
      // A change of office or prefecture against the chart before starts a new group, so charts of
      // one office share a group only if they stand together in the list. The GO record must come
      // before the next IR record, which resets the group's count and yen.
      if (!open || office(key) != lastOffice || prefecture(key) != lastPrefecture) {
        if (open) WriteRosaiGoRecord(0);
        RosaiClaimCount = counts[i];
        (void)WriteRosaiIrRecord();
        open = true;
        lastPrefecture = prefecture(key);
        lastOffice = office(key);
      }
      (void)writeChart(i);
    }
    if (open) WriteRosaiGoRecord(0);
  }
  // Pass 3: every later claim, in one group.
  bool open = false;
  // The first two passes have taken the charts with count 1, so those still holding a key have
  // another count, and the IR record marks the group with 2.
  for (size_t i = 0; i < charts.size(); ++i) {
    if (charts[i].key == 0) continue;
    if (!open) {
      RosaiClaimCount = counts[i];
      (void)WriteRosaiIrRecord();
      open = true;
    }
    (void)writeChart(i);
  }
  // The charts of this group may belong to different offices, so its summary row is left without
  // bureau and office.
  if (open) WriteRosaiGoRecord(1);

  // The forms are offered only after jcsvr.uke was written. Declining the first form also skips
  // the question about the second.
  if (!PutFileOnDisk()) return;
  Tell("jcsvr ファイル作成しました。フロッピー作成してください。", MB_OK);
  if (Tell("請求書プリントしますか？", MB_OKCANCEL, "") != IDOK) return;
  PrintRosaiClaimForm();
  if (Tell("送付書プリントしますか？", MB_OKCANCEL, "") != IDOK) return;
  PrintRosaiCoverSheet();
}

// Returns true only when the claim was written as jcsvr.uke. An older jcsvr.err is then deleted,
// so that it is not taken for the outcome of this run.
bool LabourClaim::PutFileOnDisk() {
  const std::string name = FilePath(), err = ErrorPath();
  if (writer_.ClaimErrorCount == 0 && !Stopped) {
    if (!files::ReplaceFile(name, writer_.Bytes())) {
      Tell(name + " が書き込めません。", MB_OK);
      return false;
    }
    if (files::FileExists(err)) (void)files::DeleteFile(err);
    return true;
  }
  // A claim with notes of missing items, or one stopped half-way, is no
  // claim: it is kept for the clinic to look at, never under the name a
  // payer's reader takes.
  if (!files::ReplaceFile(err, writer_.Bytes())) Tell(err + " が書き込めません。", MB_OK);
  // Done even if the error file could not be written: an older claim must not remain under the
  // payer's name after a failed run.
  if (files::FileExists(name)) (void)files::DeleteFile(name);
  if (!Stopped)
    Tell("エラーがありました。jcsvr ファイルは作りません。jcsvr は jcsvr.err として残っています。", MB_OK);
  return false;
}

// Opens a group and resets the serial and the group's sums, so it has to follow the GO record of
// the group before. RosaiClaimCount must already be set, since it chooses the first-claim mark 1
// or the later-claim mark 2.
int LabourClaim::WriteRosaiIrRecord() {
  writer_.ClaimSerial = 1;
  writer_.ClaimGrandTotal = 0;
  RosaiGroupCount = 0;
  RosaiGroupYen = 0;
  const ReceiptState& s = State();
  // The claim month is taken as its first day because the era needs a full date; a month in which
  // the era changes gets the era of that first day.
  DateYmd claim{s.Claim.Year, s.Claim.Month, 1};
  const int claimEra = ToEraYear(claim, nullptr, 0, true);
  TodayInfo today;
  (void)GetToday(today);
  DateYmd written{today.year, today.month, today.day};
  const int todayEra = ToEraYear(written, nullptr, 0, true);
  const std::string clinic = FieldText(sjis::Cut(Settings.clinic, 40));
  // The unit price is written in tenths of a yen with at least three digits: a price of 12 yen
  // gives 120, and a price that was not found gives 000.
  writer_.ClaimLineBuffer =
      FormatText("IR,%02d,%s,%s,%1d%02d%02d,%03d,%1d%02d%02d%02d,%1d,%03ld,2,00", Settings.ken,
             engine_.Page().TemplateInstitutionCode(), clinic.c_str(), claimEra, claim.year % 100, claim.month,
             RosaiGroupNumber(), todayEra, written.year % 100, written.month, written.day,
             RosaiClaimCount == 1 ? 1 : 2, UnitPrice() * 10);
  return writer_.WriteClaimLine(1);
}

// Builds the receipt first, since the records take their amounts from its totals. jsum and rkinsum
// start at 0 here, grow while the body is written and go into the group in FinishRosaiPatient. A
// return of -1 leaves the serial, the count and the yen unchanged, so the next patient takes the
// same serial.
int LabourClaim::WriteRosaiPatient() {
  ReceiptState& s = State();
  jsum = 0;
  rkinsum = 0;
  s.MonthSegment = 1;
  s.Labour.RosaiClaimCount = RosaiClaimCount;
  engine_.Page().ClosingMode = 0;
  engine_.Page().CheckMode = 0;
  std::string problems;
  if (engine_.BuildReceipt(problems, 0, 0) < 0) {
    const ChartHeader header(s.Chart);
    Tell(problems + " " + header.NameCaption(), MB_OK);
    return -1;
  }
  // The amounts the receipt claims, as its drawing left them before its
  // total turned the points into yen.
  const ReceiptTotals& t = s.Totals;
  // kin must come from the same side as the points: mixing the saved pair with the receipt's
  // totals would give a sum that the receipt does not show.
  ReceiptPoints = t.LabourYenTaken ? t.LabourClaimPoints : t.TotalPoints;
  kin = t.LabourYenTaken ? t.LabourClaimYen : t.LabourExtraAmount;
  if (WriteRosaiReRecord() != 0) return -1;
  (void)WriteRosaiRrRecord();
  (void)WriteRosaiDiseaseRecords();
  WriteRosaiBody();
  FinishRosaiPatient();
  ++writer_.ClaimSerial;
  writer_.ClaimGrandTotal += jsum;
  const ChartHeader header(s.Chart);
  Tell(std::string(header.Trimmed(HeaderLine::ChartName)), MB_OK);
  return 0;
}

// Returns nonzero, and so leaves the patient out, when the chart has no record, when the question
// for the reading is cancelled or when the line cannot be written. Other faults in the header are
// told to the user and the record is written all the same.
int LabourClaim::WriteRosaiReRecord() {
  ReceiptState& s = State();
  WritableChartHeader writable(s.Chart);
  const ChartHeader header(s.Chart);
  const std::string chartName(header.Trimmed(HeaderLine::ChartName));
  const std::string patientName(header.Trimmed(HeaderLine::PatientName));
  {
    const char* text = s.Chart.recordText;
    const char* eof = RecordTextEof(text);
    const size_t end = eof ? static_cast<size_t>(eof - text) : strnlen(text, kRecordTextSize);
    // A '!' before the end of the record text is the sign that something was recorded. The length
    // is bounded by the buffer when no end byte is found.
    if (std::string_view(text, end).find('!') == std::string_view::npos) {
      Tell(chartName + " " + patientName + " 記録がありません。", MB_OK);
      return -1;
    }
  }
  // The month is kept as one number: 202404 gives year 2024 and month 4. Without a year the era is
  // written as 0.
  DateYmd month{s.Totals.TreatmentYearMonth / 100, s.Totals.TreatmentYearMonth % 100, 1};
  const int monthEra = month.year > 0 ? ToEraYear(month, nullptr, 0, true) : 0;

  const std::string name = JoinedName(patientName);
  // Full-width characters take two bytes each, so an odd length means that a single-byte character
  // is among them.
  if (name.size() % 2 != 0) Tell(chartName + " " + name + " 姓名に誤りがあります。", MB_OK);

  std::string kana(header.Trimmed(HeaderLine::Kana));
  // The user is asked when the reading is empty or does not begin with half-width kana; the rest
  // of the reading is not examined.
  if (kana.empty() || !IsHalfWidthKana(static_cast<unsigned char>(kana[0]))) {
    char typed[48] = {};
    const OneLineQuestion question{"姓名ふりがな", "半角かたかな、(小文字を使わない)姓と名の間にスペース一つ", 41, 0};
    if (engine_.Host().Ask(question, typed) != IDOK) return -1;
    kana = typed;
  }
  // Stored and typed readings both pass through PayerKana, and the result replaces the reading in
  // the loaded chart's header.
  kana = PayerKana(kana);
  (void)writable.Set(HeaderLine::Kana, kana.c_str());

  // Anything without 男 is written as 2, an empty line too.
  const int sex = header.Text(HeaderLine::Sex).find("男") != std::string_view::npos ? 1 : 2;
  const std::string number(header.Trimmed(HeaderLine::LabourInsuranceNumber));
  if (number.size() != 14) Tell("労働保険番号が１４桁でありません 後で訂正してください", MB_OK);
  const std::string birth = EraCodedText(header.Trimmed(HeaderLine::BirthDate), s.Claim.Year);
  bool injuryOk = false;
  // The injury date stands in the header line named Remarks. If it cannot be read, the record
  // carries zeros and the user is told to correct it.
  const std::string injury = EraCodedText(header.Trimmed(HeaderLine::Remarks), s.Claim.Year, &injuryOk);
  if (!injuryOk) Tell("傷病年月日が誤りです 後で訂正してください", MB_OK);
  const LabourInputs& in = s.Labour;
  const std::string from = EraCoded(DateYmd{in.RosaiPeriodStart[0], in.RosaiPeriodStart[1], in.RosaiPeriodStart[2]});
  const std::string to = EraCoded(DateYmd{in.RosaiPeriodEnd[0], in.RosaiPeriodEnd[1], in.RosaiPeriodEnd[2]});

  writer_.ClaimLineBuffer =
      FormatText("RE,%ld,5,%1d%02d%02d,", writer_.ClaimSerial, monthEra, month.year % 100, month.month) + FieldText(kana) +
      "," + FieldText(name) + FormatText(",%1d,,", sex) + FieldText(number) + "," + birth + "," + injury +
      FormatText(",%1d,%1d,", in.RosaiStartCode, in.RosaiOutcomeCode) + from + "," + to +
      FormatText(",%d,%d,,", s.Days.RealDays, RosaiClaimCount) + FieldText(chartName);
  return writer_.WriteClaimLine(1);
}

int LabourClaim::WriteRosaiRrRecord() {
  const ReceiptState& s = State();
  const ChartHeader header(s.Chart);
  const long price = UnitPrice();
  std::string course;
  // The lines have a fixed width and may lack a NUL, hence the bounded length. They are joined
  // without a separator after their trailing blanks are cut, so a blank line adds nothing.
  for (const char* line : s.Labour.RosaiProgressText) {
    const std::string text(line, strnlen(line, kRosaiProgressWidth));
    course += text.substr(0, text.find_last_not_of(' ') == std::string::npos ? 0 : text.find_last_not_of(' ') + 1);
  }
  const std::string employer = FullWidthField(sjis::Cut(header.Trimmed(HeaderLine::InsurerName), 38));
  const std::string address = FullWidthField(sjis::Cut(header.Trimmed(HeaderLine::EmployerAddress), 78));
  // The amounts are the points, their yen, the extra yen and the sum: 1200 points at 12 yen with
  // 3000 in kin give 1200, 14400, 3000 and 17400.
  writer_.ClaimLineBuffer = "RR," + employer + "," + address + "," + FullWidthField(sjis::Cut(course, 98)) +
                            FormatText(",%ld,%ld,%ld,,,%ld", ReceiptPoints, price * ReceiptPoints, kin,
                                   price * ReceiptPoints + kin);
  return writer_.WriteClaimLine(1);
}

// Writes the diseases by starting date, the earliest first. The list ends at the first entry that
// begins with a blank or NUL; an empty list gives -1 and no record.
int LabourClaim::WriteRosaiDiseaseRecords() {
  const ReceiptState& s = State();
  const ChartHeader header(s.Chart);
  int count = 0;
  while (count < kDiseaseCount && s.Chart.diseases[count][0] != ' ' && s.Chart.diseases[count][0] != '\0') ++count;
  if (count == 0) return -1;
  // Larger than a real date key, such as 20240415 for 15 April 2024, so it can mark an entry as
  // written. A date that cannot be read has key 0, comes first and is written as zeros.
  constexpr long kWritten = 99999999;
  long keys[kDiseaseCount];
  for (int i = 0; i < count; ++i) {
    DateYmd date;
    keys[i] = ParseEraDate(DiseaseRecord(s.Chart.diseases[i]).StartText(), date, s.Claim.Year, 1) > 0
                  ? date.year * 10000L + date.month * 100L + date.day
                  : 0;
  }
  const std::string patientName(header.Trimmed(HeaderLine::PatientName));
  for (int done = 0; done < count; ++done) {
    int taken = -1;
    // The strict comparison keeps entries with equal dates in the order of the chart. One is found
    // on each round, because fewer than count keys are marked so far.
    for (int i = 0; i < count; ++i)
      if (keys[i] != kWritten && (taken < 0 || keys[i] < keys[taken])) taken = i;
    const long startKey = keys[taken];
    keys[taken] = kWritten;
    const char* record = s.Chart.diseases[taken];
    const size_t length = ::strcspn(record, " ");
    // The name is coded as the chart keeps it: its modifiers follow "@".
    const std::string name = sjis::Cut(std::string_view(record, std::min<size_t>(length, kDiseaseWidth)), 40);
    ModifierCodes codes = {};
    char comment[128] = {};
    const long code =
        CodeDiseaseName(engine_.Host().Owner(), name.c_str(), codes, comment, sizeof comment, patientName.c_str());
    std::string modifiers;
    for (const auto& m : codes) modifiers += std::string(m, ::strnlen(m, kModifierCodeSize));
    DateYmd start{static_cast<int>(startKey / 10000), static_cast<int>(startKey / 100 % 100),
                  static_cast<int>(startKey % 100)};
    std::string startText = "0000000";
    if (startKey > 0) {
      const int era = ToEraYear(start, nullptr, 0, true);
      startText = FormatText("%d%02d%02d%02d", era, start.year % 100, start.month, start.day);
    }
    // The name itself is written only for a disease without a code; otherwise the code and its
    // modifiers stand for it. The outcome code is the patient's, the same on each disease line.
    writer_.ClaimLineBuffer = FormatText("SY,%07ld,", code) + startText + FormatText(",%d,", State().Labour.RosaiOutcomeCode) +
                              modifiers + "," + (code == kUncodedDisease ? FullWidthField(name) : std::string()) + "," +
                              (DiseaseRecord(record).Kind() == 'c' ? "01" : "") + "," + FieldText(comment);
    if (writer_.WriteClaimLine(1) != 0) return -1;
  }
  return 0;
}

// Adds the patient to the group, so it has to run after the body has filled jsum and rkinsum. At
// 12 yen, 1000 points and 500 yen in rkinsum add 12500.
void LabourClaim::FinishRosaiPatient() {
  RosaiGroupYen += UnitPrice() * jsum + rkinsum;
  ++RosaiGroupCount;
}

void LabourClaim::WriteRosaiGoRecord(int noOfficeText) {
  writer_.ClaimLineBuffer = FormatText("GO,%d,%ld,99", RosaiGroupCount, RosaiGroupYen);
  (void)writer_.WriteClaimLine(1);
  const int n = RosaiGroupNumber();
  // Rows from kRosaiLaterClaimsRow on are not filled here. A group with such a number still has
  // its GO record in the file; the user is told that the form will not show it.
  if (n >= 1 && n < kRosaiLaterClaimsRow) {
    RosaiSummaryRow& row = RosaiSummaryRows[n];
    row = RosaiSummaryRow{};
    row.group = n;
    // The name, the bureau and the office come from the chart in memory, so a group must be closed
    // before the first chart of the next one is loaded.
    const ChartHeader header(State().Chart);
    if (!noOfficeText) {
      std::string bureau, office;
      SplitBureauOffice(header.Trimmed(HeaderLine::SpareFlags), bureau, office);
      (void)sjis::CopyBounded(row.bureau, sizeof row.bureau, sjis::Cut(bureau, 8));
      (void)sjis::CopyBounded(row.office, sizeof row.office, sjis::Cut(office, 10));
    }
    row.count = RosaiGroupCount;
    row.yen = RosaiGroupYen;
    (void)sjis::CopyBounded(row.name, sizeof row.name, sjis::Cut(header.Trimmed(HeaderLine::PatientName), 15));
  } else {
    Tell(FormatText("労災の請求書は %d 群までです。群 %03d は請求書に載りません。", kRosaiLaterClaimsRow - 1, n), MB_OK);
  }
  // Advanced last, because the row above belongs to the group being closed and the next IR record
  // writes the new number.
  ++RosaiGroupNumber();
}
