// The files the claim side reads besides charts, the first byte choosing
// which. The labour forms: rseikyu.tmp and rsohu.tmp (split at a line
// "--8<--"), and after them the summary rows as bytes, each form laid out
// for every group, every field of the cover sheet numbered beyond its rows
// refused. The media copy: the claim file "jcsvs.uke" of any bytes
// copied into a month folder of the medium and to an empty medium, each
// copy byte for byte, and the claim checker's command setting split into
// its words (a quoted word keeps its blanks).
#include "core/page_template.h"
#include "core/program_start.h"
#include "core/reference_tables.h"
#include "eclaim/claim_writer.h"
#include "eclaim/labour_claim.h"
#include "eclaim/media_copy.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/modal_driver.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "resources/jiki_dialog_ids.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

class QuietHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char* text, const char*, unsigned) override {
    if (text && std::strstr(text, "範囲外")) ++outOfRange;
    return IDOK;
  }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
  int outOfRange = 0;
};

// The cover sheet's fields numbered beyond its rows, where the form reads.
int FieldsBeyondRows(std::string_view form) {
  PageTemplate drawing;
  TemplateFieldSet fields;
  if (!ParsePageTemplate(form, drawing, fields, nullptr)) return -1;
  int beyond = 0;
  for (const FieldDescriptor& f : fields.fields)
    if (f.FieldNumber < 0 || f.FieldNumber >= kRosaiSummaryRowCount) ++beyond;
  return beyond;
}

// The media copy's questions: the kind dialog once with OK (社保), the
// medium folder, and the medium asked by Yes (a month folder) or No (an
// empty medium); every other box OK.
class MediaRunner : public ModalRunner {
public:
  int Box(TWindow*, const char*, const char*, unsigned flags) override {
    if ((flags & MB_TYPEMASK) == MB_YESNOCANCEL) return yes ? IDYES : IDNO;
    return IDOK;
  }
  int Run(TDialog& dialog) override {
    if (kindsLeft-- <= 0) return IDCANCEL;
    DialogDriver driver(dialog);
    (void)driver.SetCheck(jiki_dialog::kShahoRadio, true);
    (void)driver.Press(IDOK);
    return IDOK;
  }
  bool ChooseFolder(TWindow*, std::string& path) override {
    path = folder;
    return true;
  }
  void Fault(const std::string&) override {}

  bool yes = true;
  int kindsLeft = 0;
  std::string folder;
};

void LabourForms(const std::string& work, std::string_view text) {
  static QuietHost host;
  static ReceiptEngine engine(host);
  static ClaimWriter writer(engine);
  const std::vector<std::string_view> parts = InputParts(text, 3);
  const std::string bureau = ClaimFormBureau(parts[0]);
  if (bureau.size() > 8 || sjis::Cut(bureau, 8) != bureau) __builtin_trap();
  if (!WriteInputFile(work + "rseikyu.tmp", parts[0]) || !WriteInputFile(work + "rsohu.tmp", parts[1])) return;

  LabourClaim claim(engine, writer, nullptr);
  const std::string_view rows = parts[2];
  int groups = 0;
  for (size_t at = 0; at + 8 <= rows.size() && groups < kRosaiSummaryRowCount - 2; at += 8) {
    RosaiSummaryRow& row = claim.RosaiSummaryRows[++groups];
    row.group = groups;
    (void)sjis::CopyBounded(row.bureau, sizeof row.bureau, rows.substr(at, 3));
    (void)sjis::CopyBounded(row.office, sizeof row.office, rows.substr(at + 3, rows[at] % 2 ? 0 : 3));
    (void)sjis::CopyBounded(row.name, sizeof row.name, rows.substr(at + 1, 5));
    row.count = static_cast<unsigned char>(rows[at + 6]);
    row.yen = static_cast<long>(static_cast<unsigned char>(rows[at + 7])) * 104729;
  }
  claim.RosaiGroupNumber() = groups + 1;
  claim.PrintRosaiClaimForm();
  // Every field of the cover sheet numbered beyond its rows is refused and
  // named, whatever its code.
  host.outOfRange = 0;
  claim.PrintRosaiCoverSheet();
  const int beyond = FieldsBeyondRows(parts[1]);
  if (beyond >= 0 && host.outOfRange != beyond) __builtin_trap();
}

void MediaCopy(const std::string& work, std::string_view text, bool yes) {
  static MediaRunner runner;
  const std::vector<std::string_view> parts = InputParts(text, 2);
  (void)SplitWords(parts[1]);

  const std::string medium = work + "medium/";
  std::error_code ec;
  std::filesystem::remove_all(medium, ec);
  std::filesystem::create_directories(medium, ec);
  // Whichever kind the dialog gave, its file is these bytes.
  for (int kind = kClaimShaho; kind < kClaimPrescription; ++kind)
    if (!WriteInputFile(work + MediaClaimFileName(kind), parts[0])) return;
  ModalRunner* previous = InstallModalRunner(&runner);
  runner.yes = yes;
  runner.kindsLeft = 1;
  runner.folder = medium;
  WriteClaimMedia(nullptr);
  InstallModalRunner(previous);

  // Whatever folder the copy made, each file in it is the claim file.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(medium, ec)) {
    if (!entry.is_regular_file()) continue;
    // The disk's names are UTF-8, so the file is read as the disk names it.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (copied != parts[0]) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TApplication* app = new TApplication("fuzz_claim_files");
  (void)app;
  static FuzzClinic clinic;
  static const bool loaded = LoadDemoClinic(clinic);
  (void)loaded;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0)
    LabourForms(clinic.folder(), text);
  else
    MediaCopy(clinic.folder(), text, data[0] % 4 == 1);
  return 0;
}
