// The patient's records of a claim: RE, the insurer and public-expense
// records HO, KO and SN, and one SY a disease, with the coding of the
// disease names and the write-back of a name the user corrected.
#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/closing_mark.h"
#include "core/disease_coding.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/input_file.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "eclaim/claim_writer.h"
#include "eclaim/detail_line.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/public_claims.h"
#include "receipts/engine/digits.h"
#include "receipts/engine/receipt_engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

std::string Number(long value) { return digits::Text(value); }

// Family name, one full-width blank, given name, whatever blanks the chart
// puts between them.
std::string PatientNameField(std::string_view name) {
  std::string_view rest, afterGiven;
  std::string joined(SplitAtFirstBlank(name, rest));
  joined.append("　").append(SplitAtFirstBlank(rest, afterGiven));
  return FieldText(std::move(joined));
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (NameBlankAt(text, at)) {
      at += text[at] == ' ' ? 1 : 2;
      continue;
    }
    const size_t next = sjis::NextChar(text, at);
    out.append(text.substr(at, next - at));
    at = next;
  }
  return out;
}

// The number at the start of the benefit line: the insurer's share in
// tenths, a leading "0" counting 10; -1 when the line begins with none.
int BenefitTenths(std::string_view benefit) {
  if (benefit.empty() || benefit[0] < '0' || benefit[0] > '9') return -1;
  if (benefit[0] == '0') return 10;
  return std::atoi(std::string(benefit).c_str());
}

std::string DateField(std::string_view text, int referenceYear) {
  DateYmd date;
  if (ParseEraDate(text, date, referenceYear, 1) <= 0) return std::string();
  // "%04d%02d%02d", cut at 15 characters as the formatter's field cut it.
  std::string out;
  digits::Append(out, date.year, 4, '0');
  digits::Append(out, date.month, 2, '0');
  digits::Append(out, date.day, 2, '0');
  if (out.size() > 15) out.resize(15);
  return out;
}

bool BeginsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

bool ClaimWriter::HasWideChar(std::string_view text) {
  for (unsigned char c : text)
    if (sjis::IsLeadByte(c)) return true;
  return false;
}

void ClaimWriter::ChooseBurdenClasses() {
  const ReceiptState& s = State();
  // A line names exactly the payers that pay for it: inside the month's
  // public-expense part insurance (where there is an insurer) and every
  // public payer; outside it insurance and the payers of the whole month.
  // Without an insurer no line names insurance.
  const bool insurance = s.Class.PayerKind != 2;
  unsigned all = 0, whole = 0;
  const std::vector<PublicClaim> claims = PublicClaimsOf(s);
  for (size_t i = 0; i < claims.size() && i < 3; ++i) {
    all |= 1u << i;
    if (claims[i].wholeMonth) whole |= 1u << i;
  }
  PartClass = BurdenClassOf(insurance, all);
  if (PartClass == 0) PartClass = '1';
  // Care outside the part that no payer of the receipt pays for stays with
  // the part's payers: a class naming a payer the receipt has not would be
  // refused.
  OutsideClass = BurdenClassOf(insurance, whole);
  if (OutsideClass == 0) OutsideClass = PartClass;
  BurdenClass = PartClass;
  heldOutside_.clear();
}

int ClaimWriter::WriteReRecord() {
  const ReceiptState& s = State();
  const ChartHeader header(s.Chart);
  ReceiptTypeCode = 1000 + 100 * s.Class.PayerKind + 10 * s.Class.PayerCount + s.Class.InsuredClass;
  ChooseBurdenClasses();

  // The fields of the writer's last RE record, emptied: their memory serves
  // again.
  std::vector<std::string>& f = reFields_;
  f.resize(38);
  for (std::string& field : f) field.clear();
  f[0] = "RE";
  f[1] = Number(ClaimSerial);
  f[2] = Number(ReceiptTypeCode);
  digits::Append(f[3], s.Totals.TreatmentYearMonth / 100, 4, '0');
  digits::Append(f[3], s.Totals.TreatmentYearMonth % 100, 2, '0');
  f[4] = PatientNameField(header.Trimmed(HeaderLine::PatientName));
  f[5] = sjis::Contains(header.Sex(), "男") ? "1" : "2";
  f[6] = DateField(header.BirthDate(), s.Claim.Year);
  const std::string insurer(header.Trimmed(HeaderLine::InsurerNumber));
  if (ClaimKind == kClaimKokuho ||
      (ClaimKind == kClaimKokuhoKouki && InsurerNumberClass(insurer.c_str()) != kInsurerLateElderly)) {
    const int tenths = BenefitTenths(header.Benefit());
    if (tenths >= 0) f[7] = Number(10L * tenths);
  }
  const int code22 = s.Totals.HeaderLine22Value;
  if (code22 >= 1 && code22 <= 99) f[11] = digits::Text(code22, 2, '0');
  else if (code22 >= 100 && code22 <= 9999) f[11] = digits::Text(code22, 4, '0');
  const std::string_view place = header.Place();
  if (place.size() > 2) f[13] = FieldText(std::string(place.substr(2)));
  // Under a package a prescription slip of the month marks the receipt, as
  // the paper counts it.
  if ((static_cast<unsigned char>(s.Totals.PackageKind) & 6) && engine_.MonthSlipItems() != 0) f[16] = "1";
  f[36] = FieldText(ToFullWidthText(WithoutBlanks(header.Trimmed(HeaderLine::Kana))));
  ClaimLineBuffer.clear();
  for (size_t i = 0; i < f.size(); ++i) {
    if (i) ClaimLineBuffer += ',';
    ClaimLineBuffer += f[i];
  }
  return WriteClaimLine(1);
}

int ClaimWriter::WriteInsuranceRecords() {
  const ReceiptState& s = State();
  const ChartHeader header(s.Chart);
  std::string symbol(header.Trimmed(HeaderLine::CardSymbol));
  std::string number(header.Trimmed(HeaderLine::CardNumber));
  std::string branch;
  const size_t underscore = sjis::FindChar(number, '_');
  if (underscore != std::string::npos) {
    branch = sjis::Cut(number.substr(underscore + 1), 3);
    number.resize(underscore);
  }
  if (FullWidthCodes || HasWideChar(symbol)) symbol = ToFullWidthText(symbol);
  if (FullWidthCodes || HasWideChar(number)) number = ToFullWidthText(number);

  const long total = s.Totals.TotalPoints;
  // A receipt of public payers alone (1212, and 1222 with two of them) has
  // no insurer to claim from: an HO of an empty insurer number would be a
  // payer the receipt does not have.
  if (s.Class.PayerKind != 2) {
    std::string amount;
    const std::string_view benefit = header.Benefit();
    const bool ceilingCode = BeginsWith(header.Remarks(), "18");
    if (ceilingCode || (s.Class.PatientBurden != 0 &&
                        (s.Class.PayerKind == 3 || s.Class.InsuredClass == 8 || s.Class.InsuredClass == 0))) {
      const size_t paren = benefit.find('(');
      long tenths = 0;
      if (paren != std::string_view::npos) {
        tenths = std::atol(std::string(benefit.substr(paren + 1)).c_str());
      } else {
        const int insurerTenths = BenefitTenths(benefit);
        tenths = 10 - (insurerTenths < 0 ? 0 : insurerTenths);
      }
      const long yenTimesTen = total * tenths;
      long a = yenTimesTen / 10 + (yenTimesTen % 10 >= 5 ? 1 : 0);
      a *= 10;
      if (ceilingCode && a > 44400) {
        amount = "44400";
      } else {
        const char* code = "JIN";
        if (paren != std::string_view::npos) {
          if (tenths == 2 || tenths == 3) code = "JIH";
          else if (sjis::FindChar(benefit, 'L') != std::string_view::npos) code = "JIL";
        }
        const int ceiling = ConstPoints(code, 1);
        // A ceiling the fee table lacks (told by the look-up) limits nothing.
        if (ceiling >= 0 && ceiling < a) amount = Number(ceiling);
      }
    }
    std::vector<std::string> f(15);
    f[0] = "HO";
    f[1] = FieldText(std::string(header.Trimmed(HeaderLine::InsurerNumber)));
    f[2] = FieldText(symbol);
    f[3] = FieldText(number);
    f[4] = Number(s.Days.RealDays);
    f[5] = Number(total);
    f[11] = amount;
    ClaimLineBuffer = JoinClaimFields(f);
    if (WriteClaimLine(1) != 0) return -1;
    ++ClaimPayerRecords;
  }

  for (const PublicClaim& claim : PublicClaimsOf(s)) {
    std::vector<std::string> f(12);
    f[0] = "KO";
    f[1] = FieldText(std::string(header.Trimmed(claim.payer)));
    f[2] = FieldText(std::string(header.Trimmed(claim.recipient)));
    f[4] = Number(ClaimedDays(s, claim));
    f[5] = Number(ClaimedPoints(s, claim));
    if (claim.carriesBurden) f[6] = Number(s.Class.PatientBurden);
    ClaimLineBuffer = JoinClaimFields(f);
    if (WriteClaimLine(1) != 0) return -1;
    ++ClaimPayerRecords;
  }
  if (!branch.empty()) {
    ClaimLineBuffer = "SN,1,01,,,," + FieldText(branch) + ",,";
    if (WriteClaimLine(1) != 0) return -1;
  }
  return 0;
}

namespace {

constexpr long kNoKey = 100000000;
constexpr size_t kPartLimit = 127;

// The parts of a disease name: separated by ",", "、" or ended by a blank.
std::vector<std::string> NameParts(const char* record) {
  std::vector<std::string> parts;
  const std::string_view name(record, ::strnlen(record, DiseaseRecord::kNameWidth));
  std::string part;
  size_t at = 0;
  while (at < name.size() && name[at] != ' ') {
    const size_t next = sjis::NextChar(name, at);
    const std::string_view ch = name.substr(at, next - at);
    if (ch == "," || ch == "、") {
      parts.push_back(part);
      part.clear();
    } else {
      part.append(ch);
    }
    at = next;
  }
  parts.push_back(part);
  return parts;
}

}  // namespace

int ClaimWriter::WriteDiseaseRecords() {
  const ReceiptState& s = State();
  const ChartHeader header(s.Chart);
  int count = 0;
  while (count < kDiseaseCount && s.Chart.diseases[count][0] != ' ' && s.Chart.diseases[count][0] != '\0') ++count;
  if (count == 0) return -1;

  long keys[kDiseaseCount];
  for (int i = 0; i < kDiseaseCount; ++i) {
    keys[i] = kNoKey;
    if (i >= count) continue;
    const DiseaseRecord record(s.Chart.diseases[i]);
    // A continuation is written with the record it continues.
    if (record.IsContinuation()) continue;
    DateYmd date;
    keys[i] = ParseEraDate(record.StartText(), date, s.Claim.Year, 1) > 0
                  ? date.year * 10000L + date.month * 100L + date.day
                  : kNoKey - 1;
  }
  const char mainKind = s.Totals.PackageKind == '8' ? 'p' : s.Totals.PackageKind == '4' ? 'e' : 'c';
  const std::string patientName(header.Trimmed(HeaderLine::PatientName));

  for (;;) {
    int taken = -1;
    for (int i = 0; i < kDiseaseCount; ++i)
      if (keys[i] < kNoKey && (taken < 0 || keys[i] < keys[taken])) taken = i;
    if (taken < 0) break;
    keys[taken] = kNoKey;
    const DiseaseRecord record(s.Chart.diseases[taken]);
    std::vector<std::string> parts = NameParts(s.Chart.diseases[taken]);
    bool continued = false;
    if (taken + 1 < count && DiseaseRecord(s.Chart.diseases[taken + 1]).IsContinuation()) {
      // The continuation goes on with the name's last part only.
      const char* more = s.Chart.diseases[taken + 1] + 1;
      const size_t length = ::strcspn(more, " ");
      std::string& last = parts.back();
      last += std::string(more, length);
      if (last.size() > kPartLimit) last = sjis::Cut(last, kPartLimit);
      continued = true;
    }
    const char* main = record.Kind() == mainKind ? "01" : "";
    int outcome = 1;
    switch (record.Outcome()) {
      case 'd': outcome = 3; break;
      case 'h': outcome = 2; break;
      case 's': outcome = 4; break;
      default: break;
    }
    const std::string start = DateField(record.StartText(), s.Claim.Year);
    std::vector<std::string> corrected(parts.size());
    bool anyCorrected = false;
    bool asText = false;
    for (size_t p = 0; p < parts.size(); ++p) {
      std::string part = parts[p];
      long code = kUncodedDisease;
      std::string modifiers, supplement;
      if (!part.empty() && part.back() == '+' && !sjis::IsSecondByteAt(part, part.size() - 1)) {
        part.pop_back();
        asText = true;
      }
      // Two separators in a row leave no disease between them.
      if (part.empty()) continue;
      if (!asText) {
        ModifierCodes codes = {};
        char comment[128] = {};
        code = CodeDiseaseName(engine_.Host().Owner(), part.c_str(), codes, comment, sizeof comment,
                               patientName.c_str());
        for (const auto& m : codes) modifiers += std::string(m, ::strnlen(m, kModifierCodeSize));
        supplement = comment;
        if (CodingResult[0]) {
          corrected[p] = std::strcmp(CodingResult, "+") == 0 ? part + "+" : std::string(CodingResult);
          anyCorrected = true;
        }
      }
      // Straight into the line buffer: a line for every disease of every
      // patient.
      std::string& line = ClaimLineBuffer;
      line.assign("SY,");
      digits::Append(line, code, 7, '0');
      line += ',';
      line += start;
      line += ',';
      digits::Append(line, outcome);
      line += ',';
      line += modifiers;
      line += ',';
      if (code == kUncodedDisease) line += FieldText(part);
      line += ',';
      line += main;
      line += ',';
      line += FieldText(supplement);
      if (WriteClaimLine(1) != 0) return -1;
    }
    if (anyCorrected) {
      std::string newName;
      bool fits = parts.size() <= 4 && !continued;
      for (size_t p = 0; p < parts.size(); ++p) {
        if (p) newName += ',';
        newName += corrected[p].empty() ? parts[p] : corrected[p];
      }
      if (DiseaseRecord::NameFit(newName) < newName.size()) fits = false;
      if (!fits) {
        Tell("修正病名が1行で収まりません\n修正病名を書き込まず次に進みます", MB_OK);
      } else if (holdsOnly_) {
        // Stored charts are written on the run's own thread, in its order.
        storeWriteRefused_ = true;
        return -1;
      } else {
        WriteBackDisease(taken, newName);
      }
    }
  }
  return 0;
}

void ClaimWriter::WriteBackDisease(int recordIndex, const std::string& newName) {
  const ReceiptState& s = State();
  const ChartHeader header(s.Chart);
  const std::string place(header.Place());
  const std::string ownChart = std::string(Settings.wpath[0]) + place;
  // Only this month's chart of the own work folder is the chart the store
  // writes; a closed month's chart keeps its name.
  if (!files::FileExists(ownChart) || !files::SameFolder(engine_.ChartPath(), ownChart)) {
    Tell(header.NameCaption() + " は今月の作業フォルダのカルテではないので修正病名を書き込みません。", MB_OK);
    return;
  }
  auto fresh = std::make_unique<ChartBuffers>();
  std::memset(fresh.get(), 0, sizeof *fresh);
  char name[256];
  std::snprintf(name, sizeof name, "%s", ownChart.c_str());
  InputFile read(engine_.Host().Owner(), name, *fresh, true, /*keepRecord=*/true);
  if (!read.ok() || name[0] == '\0') return;
  // The record is found by its whole name field and start, never by a word
  // it contains: "胃炎" must not land on "慢性胃炎".
  const char* wanted = s.Chart.diseases[recordIndex];
  int found = -1;
  for (int i = 0; i < kDiseaseCount && found < 0; ++i) {
    const char* record = fresh->diseases[i];
    if (record[0] == ' ' || record[0] == '\0') break;
    if (std::memcmp(record, wanted, DiseaseRecord::kNameWidth) == 0 &&
        std::memcmp(record + DiseaseRecord::kKindColumn, wanted + DiseaseRecord::kKindColumn,
                    DiseaseRecord::kEndColumn - DiseaseRecord::kKindColumn) == 0)
      found = i;
  }
  if (found < 0) return;
  char* field = fresh->diseases[found];
  std::memset(field, ' ', DiseaseRecord::kNameWidth);
  std::memcpy(field, newName.data(), newName.size());
  const bool closed = ClosingMarks(fresh->recordText) > 0;
  // The store leaves a closed chart's mark out until it is appended again:
  // noted, so that a program ended between the two is closed again by the
  // next start in every folder, never left open to be claimed twice.
  std::unique_ptr<ClosingNote> note;
  if (closed) {
    note = std::make_unique<ClosingNote>(engine_.Host().Owner(), place);
    if (!note->Noted()) return;
  }
  if (SendFile(engine_.Host().Owner(), *fresh) != kStoreOk) return;
  if (closed) {
    (void)AppendClosingMark(engine_.Host().Owner(), ownChart);
    (void)SendClosingMark(engine_.Host().Owner(), "xsime" + place + "\r\n");
  }
}
