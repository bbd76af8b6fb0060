#include "receipts/engine/tally_line.h"

#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_host.h"
#include "receipts/engine/receipt_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string NameOfChart(std::string_view chartName) {
  // "a\a0123(a12)" names the file a0123; a former name or a mark after it
  // is not part of the number.
  std::string_view name = chartName.size() > 2 ? chartName.substr(2) : std::string_view();
  return std::string(name.substr(0, name.find_first_of("(*")));
}

std::string Trim(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

class LineWriter {
public:
  LineWriter(const std::string& chart, std::string& problems) : chart_(chart), problems_(problems) {}

  void Text(const std::string& text, int width, const char* what) {
    if (static_cast<int>(text.size()) > width) {
      Tell(what, "「" + text + "」は桁に入りませんので 0 にしました");
      Put("0", width);
      return;
    }
    Put(text, width);
  }
  // A name keeps its first 17 bytes, never half a character.
  void Name(const std::string& text, int width) { Put(sjis::Cut(text, static_cast<size_t>(width - 1)), width); }
  void Number(long value, int width, const char* what, long low, bool zeroPad = false) {
    long high = 1;
    for (int i = 0; i < width; ++i) high *= 10;
    --high;
    long written = value;
    if (value > high) written = high;
    if (value < low) written = low;
    if (written != value)
      Tell(what, std::to_string(value) + " は桁に入りませんので " + std::to_string(written) + " にしました");
    char text[32];
    std::snprintf(text, sizeof text, zeroPad ? "%0*ld" : "%*ld", width, written);
    line_ += text;
  }
  const std::string& Line() const { return line_; }

private:
  void Put(const std::string& text, int width) {
    line_.append(static_cast<size_t>(width) - text.size(), ' ');
    line_ += text;
  }
  void Tell(const char* what, const std::string& how) {
    problems_ += chart_ + ": 集計ファイルの" + what + " " + how + "\r\n";
  }
  std::string line_;
  const std::string& chart_;
  std::string& problems_;
};

}  // namespace

TallyValues TallyValuesOf(const ReceiptState& s) {
  const ChartHeader header(s.Chart);
  TallyValues v;
  v.chartNumber = NameOfChart(header.ChartName());
  if (s.Totals.PackageMark & 3) v.chartNumber += "*";
  v.patientName = Trim(header.PatientName());
  v.category = AgeBurdenClass(s.Chart.header, s.Claim.YearMonth, s.ElderlyRates);
  v.insurerName = Trim(header.InsurerName());
  v.insurerNumber = Trim(header.InsurerNumber());
  v.benefit = std::strtol(std::string(header.Benefit()).c_str(), nullptr, 10);
  v.yearMonth = s.Totals.TreatmentYearMonth;
  v.realDays = s.Days.RealDays;
  v.points = s.Totals.TotalPoints;
  const bool substitute = s.SubstitutePayer[0] != '\0';
  v.firstPayer = substitute ? Trim(s.SubstitutePayer) : Trim(header.FirstPayer());
  v.firstRecipient = s.SubstituteRecipient[0] ? Trim(s.SubstituteRecipient) : Trim(header.FirstRecipient());
  v.publicPoints = s.Class.PatientBurden;
  v.secondPayer = substitute ? Trim(header.FirstPayer()) : Trim(header.SecondPayer());
  v.secondRecipient = substitute ? Trim(header.FirstRecipient()) : Trim(header.SecondRecipient());
  return v;
}

std::string FormatTallyLine(const TallyValues& v, std::string& problems) {
  using namespace tally_columns;
  const std::string chart = v.chartNumber.empty() ? std::string("?") : v.chartNumber;
  LineWriter w(chart, problems);
  w.Text(v.chartNumber, kChartNumber.width, "カルテ番号");
  w.Name(v.patientName, kPatientName.width);
  // A burden class that could not be decided (no burden digit for a patient
  // of 70 or more) is tallied as "no known class", never as "-1".
  int category = v.category;
  if (category < 0 || category > 9) {
    problems += chart + ": 負担区分が決まりませんので集計ファイルには 0 としました\r\n";
    category = 0;
  }
  w.Number(category, kCategory.width, "区分", 0);
  w.Name(v.insurerName, kInsurerName.width);
  w.Text(v.insurerNumber, kInsurerNumber.width, "保険者番号");
  long benefit = v.benefit % 10;
  if (benefit < 0) benefit = -benefit;
  w.Number(benefit, kBenefit.width, "給付", 0);
  w.Number(v.yearMonth % 10000, kYearMonth.width, "診療年月", 0, true);
  w.Number(v.realDays, kRealDays.width, "実日数", 0);
  w.Number(v.points, kPoints.width, "点数", -9999);
  w.Text(v.firstPayer, kFirstPayer.width, "公費負担者番号");
  w.Text(v.firstRecipient, kFirstRecipient.width, "受給者番号");
  w.Number(v.publicPoints, kPublicPoints.width, "公費負担金額", -9999);
  w.Text(v.secondPayer, kSecondPayer.width, "第二公費負担者番号");
  w.Text(v.secondRecipient, kSecondRecipient.width, "第二受給者番号");
  return w.Line();
}

std::string TallyFilePath(TallyFile file) {
  return std::string(Settings.wpath[0]) + (file == TallyFile::kHomeCare ? "zsyukei.zai" : "zsyukei");
}

bool AppendTallyLine(ReceiptHost& host, const ReceiptState& state, TallyFile file, std::string& problems) {
  return AppendTallyText(host, FormatTallyLine(TallyValuesOf(state), problems) + "\r\n", file);
}

bool AppendTallyText(ReceiptHost& host, const std::string& line, TallyFile file) {
  // A file that ends in 0x1A gets the line in its place, before it would be
  // read.
  return TellTallyFailures(host, files::AppendToFileBeforeEofByte(TallyFilePath(file), line) ? 0 : 1);
}

bool TellTallyFailures(ReceiptHost& host, int failed) {
  for (int i = 0; i < failed; ++i) host.Tell("zsyukei file が開けません。", nullptr, MB_OK);
  return failed == 0;
}

void ResetTallyFiles(ReceiptHost& host) {
  const std::string path = TallyFilePath(TallyFile::kOrdinary);
  if (!files::FileExists(path) || files::FileSize(path) <= 0) return;
  if (host.Tell("zsyukei を空にしますか。", nullptr, MB_YESNO) != IDYES) {
    (void)files::StripTrailingEofByte(path);
    return;
  }
  // The home-care file is emptied first: while zsyukei still holds its
  // lines, a run cut short here asks again at its next start. Once zsyukei
  // has gone to zsyukei.bak, no later run asks, and would add to any line
  // of last month left in zsyukei.zai.
  const bool homeCareEmptied = files::ReplaceFile(TallyFilePath(TallyFile::kHomeCare), "");
  const std::string backup = path + ".bak";
  if (files::FileExists(backup)) (void)files::DeleteFile(backup);
  (void)files::RenameFile(path, backup);
  if (!files::ReplaceFile(path, "")) host.Tell("zsyukei file が開けません。", nullptr, MB_OK);
  if (!homeCareEmptied) host.Tell("zsyukei.zai file が開けません。", nullptr, MB_OK);
}
