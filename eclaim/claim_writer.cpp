#include "eclaim/claim_writer.h"

#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "core/run_files.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr char kErrorsText[] =
    "エラーがありました。jcsv ファイルは作りません。\njikierr や各 rp ファイルを参照してください。jcsv? は "
    "jcsv?.err として残っています。";

std::string OwnFolder() { return Settings.wpath[0]; }

// Header line 0 from its third character, without the registration's
// suffix: the chart number the claim and its error list name.
std::string ChartNumber(const ChartHeader& header) {
  const std::string_view place = header.Place();
  return place.size() > 2 ? std::string(place.substr(2)) : std::string();
}

}  // namespace

ClaimWriter::ClaimWriter(const ReceiptEngine& engine) : engine_(engine) {}

const ReceiptState& ClaimWriter::State() const { return engine_.State(); }

void ClaimWriter::Tell(const std::string& text, unsigned flags) const {
  (void)engine_.Host().Tell(text.c_str(), nullptr, flags);
}

std::string ClaimWriter::FileNameOf(int claimKind) {
  const char* ending = nullptr;
  switch (claimKind) {
    case kClaimShaho: ending = "s.uke"; break;
    case kClaimKokuho: ending = "k.uke"; break;
    case kClaimKouki: ending = "kou.uke"; break;
    case kClaimKokuhoKouki: ending = "kk.uke"; break;
    case kClaimPrescription: ending = ""; break;
    default: return std::string();
  }
  return OwnFolder() + "jcsv" + ending;
}

std::string ClaimWriter::ErrorCopyName(const std::string& name) {
  // The ending is what follows the last dot of the file's own name.
  size_t nameStart = name.find_last_of("\\/");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return name + ".err";
  return name.substr(0, dot) + ".err";
}

void ClaimWriter::OpenClaimFile() {
  ClaimFileName = FileNameOf(ClaimKind);
  stream_.clear();
  // Room for a file up to its size limit, so a long run never copies it.
  stream_.reserve(static_cast<size_t>(kClaimFileLimit) + 4096);
  open_ = true;
  closedByLimit_ = false;
  limitListed_ = false;
  committed_ = false;
}

void ClaimWriter::TellNotWritten(const std::string& who) {
  if (!closedByLimit_ || committed_) {
    Tell(who + " 書き込みに失敗しました。", MB_OK);
    return;
  }
  const std::string name = ClaimFileName.substr(ClaimFileName.find_last_of("\\/") + 1);
  const std::string full = name + " は大きさの上限 (" + std::to_string(kClaimFileLimit) + " バイト) に達しました。";
  const std::string upTo = " までの " + std::to_string(patientsIn_) + " 枚";
  const std::string after = "これより後のレセプトは入っていません。";
  // The two payer kinds this file joins each have a file of their own,
  // which the clerk can make instead.
  const std::string apart = ClaimKind == kClaimKokuhoKouki
                                ? "国保と後期高齢は、保険種別「国保」と「後期高齢」でそれぞれ別のファイルに作れます。"
                                : "";
  if (!limitListed_) {
    limitListed_ = true;
    pendingErrors_ += lastInListed_ + upTo + "で " + full + after + apart + "\r\n";
  }
  Tell(full + "\n" + lastIn_ + upTo + "で閉じ、" + after + (apart.empty() ? "" : "\n" + apart), MB_OK);
}

int ClaimWriter::WriteClaimLine(int reportFailure) {
  if (!open_) {
    if (reportFailure) {
      const ChartHeader header(State().Chart);
      TellNotWritten(std::string(header.ChartName()) + " " + std::string(header.PatientName()));
    }
    return -1;
  }
  stream_ += ClaimLineBuffer;
  stream_ += "\r\n";
  return 0;
}

int ClaimWriter::WriteIrRecord() {
  ClaimSerial = 1;
  ClaimGrandTotal = 0;
  ClaimPayerRecords = 0;
  int payer = 0;
  switch (ClaimKind) {
    case kClaimShaho: payer = 1; break;
    case kClaimKokuho: payer = 2; break;
    case kClaimRosai: payer = 3; break;
    case kClaimKouki:
    case kClaimKokuhoKouki: payer = 2; break;
    default: payer = 0; break;
  }
  const ClaimPeriod& claim = State().Claim;
  int year = claim.Year;
  int month = claim.Month + 1;
  if (month > 12) {
    month = 1;
    ++year;
  }
  char text[256];
  // The prefecture as two digits: a payer's reader takes no blank in a
  // number.
  std::snprintf(text, sizeof text, "IR,%d,%02d,1,", payer, Settings.ken);
  std::string line = text;
  line += FieldText(Settings.code);
  line += ",,";
  line += FieldText(Settings.clinic);
  std::snprintf(text, sizeof text, ",%04d%02d,%02d,", year, month, ClaimVolume);
  line += text;
  line += FieldText(Settings.tel);
  irLine_ = line;
  ClaimLineBuffer = line;
  return WriteClaimLine(0);
}

int ClaimWriter::WritePatientClaim() {
  HeldPatient held;
  const int result = HoldPatientClaim(held);
  if (result != 0) return result;
  return PutHeldPatient(held);
}

void ClaimWriter::HoldFor(const ClaimWriter& run) {
  ClaimKind = run.ClaimKind;
  FullWidthCodes = run.FullWidthCodes;
  ClaimVolume = run.ClaimVolume;
  ClaimFileName = run.ClaimFileName;
  stream_.clear();
  open_ = true;
  closedByLimit_ = false;
  committed_ = false;
  holdsOnly_ = true;
}

int ClaimWriter::HoldPatientClaim(HeldPatient& held) {
  held = HeldPatient();
  const ReceiptState& s = State();
  const ChartHeader header(s.Chart);
  jsum = 0;
  DispensingLineWritten = 0;
  storeWriteRefused_ = false;
  // Nothing of the patient before comes in: a look-up that fails keeps the
  // code it finds, so each patient starts from none, whichever thread wrote
  // the one before.
  LastClaimCode = 0;
  const int errorsBefore = ClaimErrorCount;
  struct CountErrors {
    HeldPatient& held;
    const int& count;
    int before;
    ~CountErrors() { held.errorsCounted = count - before; }
  } countErrors{held, ClaimErrorCount, errorsBefore};
  const std::string insurer(header.Trimmed(HeaderLine::InsurerNumber));
  const InsurerClass insurerClass = InsurerNumberClass(insurer.c_str());
  int patientClass = 2;
  if (insurerClass == kInsurerEmployee || (insurer.empty() && !header.IsBlank(HeaderLine::FirstPayer)))
    patientClass = 1;
  else if (insurerClass == kInsurerLateElderly)
    patientClass = 4;
  if (ClaimKind == kClaimKokuhoKouki && patientClass == 1) return 0;

  const size_t start = stream_.size();
  const size_t errorsStart = pendingErrors_.size();
  const long recordsStart = ClaimPayerRecords;
  ClaimLineTable.clear();
  // Every section reads the record text: one index of it serves them all
  // while this patient is written.
  textIndex_.Build(s.Chart.recordText);
  copyMade_ = nullptr;
  patientInHand_ = true;
  struct PatientInHand {
    ClaimWriter& writer;
    ~PatientInHand() {
      writer.patientInHand_ = false;
      writer.copyMade_ = nullptr;
    }
  } inHand{*this};
  if (WriteReRecord() != 0 || WriteInsuranceRecords() != 0 || WriteDiseaseRecords() != 0) return -1;
  const size_t bodyStart = stream_.size();
  (void)WriteClaimBody();
  if (WriteComments() != 0) return -1;
  NumberClassChanges(stream_, bodyStart);

  if (s.Totals.TotalPoints != jsum) {
    char sums[96];
    std::snprintf(sums, sizeof sums, " sum=%ld jsum=%ld 調べてください。\r\n", static_cast<long>(s.Totals.TotalPoints),
                  jsum);
    pendingErrors_ += ChartNumber(header) + " " + std::string(header.PatientName()) + sums;
    ++ClaimErrorCount;
  }
  held.written = true;
  held.who = std::string(header.ChartName()) + " " + std::string(header.PatientName());
  held.listed = ChartNumber(header) + " " + std::string(header.PatientName());
  held.bytes = stream_.substr(start);
  stream_.resize(start);
  held.points = jsum;
  held.payerRecords = ClaimPayerRecords - recordsStart;
  ClaimPayerRecords = recordsStart;
  held.errors = pendingErrors_.substr(errorsStart);
  pendingErrors_.resize(errorsStart);
  return 0;
}

int ClaimWriter::PutHeldPatient(const HeldPatient& held) {
  if (!held.written) return 0;
  if (!open_) {
    TellNotWritten(held.who);
    return -1;
  }
  // The RE record leads the patient's records; its serial number is the
  // patient's place in the file.
  const size_t serialAt = held.bytes.compare(0, 3, "RE,") == 0 ? 3 : std::string::npos;
  const size_t serialEnd = serialAt == std::string::npos ? serialAt : held.bytes.find(',', serialAt);
  if (serialEnd != std::string::npos) {
    stream_.append(held.bytes, 0, serialAt);
    stream_ += std::to_string(ClaimSerial);
    stream_.append(held.bytes, serialEnd, std::string::npos);
  } else {
    stream_ += held.bytes;
  }
  pendingErrors_ += held.errors;
  ClaimPayerRecords += held.payerRecords;
  // The patient is counted before the size limit may close the file, so
  // that GO counts and sums every receipt the file holds.
  ++ClaimSerial;
  ClaimGrandTotal += held.points;
  if (static_cast<long>(stream_.size()) > kClaimFileLimit) {
    lastIn_ = held.who;
    lastInListed_ = held.listed;
    patientsIn_ = ClaimSerial - 1;
    (void)FinishClaimFile(ClaimVolume);
  }
  return 0;
}

void ClaimWriter::ListPatientFault(const std::string& why) {
  const ChartHeader header(State().Chart);
  pendingErrors_ += ChartNumber(header) + " " + std::string(header.PatientName()) + " " + why + "\r\n";
  ++ClaimErrorCount;
}

void ClaimWriter::WriteMissingNote(std::string_view text) {
  if (open_) {
    stream_.append(text.data(), text.size());
    stream_ += " はありません。\r\n";
  }
  ++ClaimErrorCount;
}

void ClaimWriter::FlushErrorList() {
  if (pendingErrors_.empty()) return;
  if (!files::AppendToFile(OwnFolder() + "jikierr", pendingErrors_)) Tell(OwnFolder() + "jikierr が書き込めません。", MB_OK);
  pendingErrors_.clear();
}

int ClaimWriter::FinishClaimFile(int volume) {
  FlushErrorList();
  if (!open_) {
    if (!closedByLimit_ || committed_) {
      Tell("合計書レコード書き込めませんでした。", MB_OK);
      return -1;
    }
    // Closed by the size limit earlier: its GO is written; the run's end
    // puts it on disk (as ".err" when later patients were left out).
    Commit();
    return 0;
  }
  char text[96];
  std::snprintf(text, sizeof text, "GO,%ld,%ld,%02d", ClaimPayerRecords, ClaimGrandTotal, volume);
  ClaimLineBuffer = text;
  if (WriteClaimLine(0) != 0) {
    Tell("合計書レコード書き込めませんでした。", MB_OK);
    return -1;
  }
  open_ = false;
  if (volume == ClaimVolume && volume != 99) {
    // The size limit: no patient is written after this one, and each one
    // the run still brings counts as an error, so the run cannot end as
    // if the file held them all.
    closedByLimit_ = true;
    return 0;
  }
  Commit();
  return 0;
}

void ClaimWriter::TallyOnCommit(const std::string& path, std::string lines) {
  if (!lines.empty()) tallyOnCommit_.emplace_back(path, std::move(lines));
}

namespace {

// The tally lines into the commit; how many lines they are, in the order
// the commit's steps take them.
std::vector<int> AddTally(run_files::Commit& files, std::vector<std::pair<std::string, std::string>>& tally) {
  std::vector<int> lines;
  for (auto& [path, text] : tally) {
    lines.push_back(static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    files.Append(path, std::move(text));
  }
  tally.clear();
  return lines;
}

}  // namespace

void ClaimWriter::PutTallyLeft() {
  run_files::Commit files;
  const std::vector<int> lines = AddTally(files, tallyOnCommit_);
  const std::vector<bool> done = files.Put();
  for (size_t i = 0; i < done.size(); ++i)
    for (int k = 0; !done[i] && k < lines[i]; ++k) Tell("zsyukei file が開けません。", MB_OK);
}

void ClaimWriter::Commit() {
  committed_ = true;
  const std::string errName = ErrorCopyName(ClaimFileName);
  const bool errors = ClaimErrorCount != 0;
  // The file, and the run's tally lines with it: a kill in between must
  // not leave the lines of a claim that is not on disk, nor the claim
  // without them.
  run_files::Commit files;
  files.Replace(errors ? errName : ClaimFileName, stream_);
  size_t firstTally = 1;
  if (errors && files::FileExists(ClaimFileName)) {
    files.Delete(ClaimFileName);
    firstTally = 2;
  }
  const std::vector<int> lines = AddTally(files, tallyOnCommit_);
  const std::vector<bool> done = files.Put();
  for (size_t i = 0; i < lines.size(); ++i)
    for (int k = 0; !done[firstTally + i] && k < lines[i]; ++k) Tell("zsyukei file が開けません。", MB_OK);
  if (errors) {
    if (!done[0]) Tell(errName + " が書き込めません。", MB_OK);
    Tell(kErrorsText, MB_OK);
    return;
  }
  if (!done[0]) {
    Tell(ClaimFileName + " が書き込めません。", MB_OK);
    return;
  }
  Tell("jcsv ファイルは出来ました。", MB_OK);
}
