#include "platform/printer.h"

#include "platform/files.h"
#include "platform/files_internal.h"
#include "platform/modal.h"
#include "platform/printer_job.h"
#include "platform/qt_bridge.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinterInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The resolution the forms are laid out in; a PDF is made in it unless the
// job asks for another.
constexpr int kPdfResolution = 300;

std::string& PdfFolderSetting() {
  static std::string folder = [] {
    const char* env = std::getenv("MOK_PRINT_PDF");
    return std::string(env ? env : "");
  }();
  return folder;
}

// A printer DC: the painter on the job's device, with its resolution.
class PrinterDC : public PainterDC {
public:
  PrinterDC(QPainter* painter, int dpi) : PainterDC(painter), dpi_(dpi) {}
  int GetDeviceCaps(int index) const override {
    return index == LOGPIXELSX || index == LOGPIXELSY ? dpi_ : TDC::GetDeviceCaps(index);
  }

private:
  int dpi_;
};

QPageSize PageSizeOf(short paper) {
  switch (paper) {
    case DMPAPER_A5: return QPageSize(QPageSize::A5);
    case DMPAPER_B5: return QPageSize(QPageSize::JisB5);
    default: return QPageSize(QPageSize::A4);
  }
}

// The forms place everything from the paper's corner (the settings' print
// origin moves it), on a PDF page and on every printer alike: no printer's
// unprintable margin may move the origin, or the whole form moves with it.
//
// A print server's filters then place the page on the printer's paper: in
// its middle when the printer's own size of the paper differs from ours by a
// fraction of a point (A5 is 420 points wide here, 421 in some printers'
// descriptions), shrunk when ours is the larger. Neither may move or shrink a
// form, so the job asks for its page at the paper's top left corner, at its
// own size ("position" and "print-scaling" of the CUPS options, which Qt's
// CUPS engine takes as a list of names and values under this key).
void UsePaperCorner(QPrinter& printer) {
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  if (printer.outputFormat() != QPrinter::NativeFormat) return;
  constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  QStringList options = printer.printEngine()->property(kCupsOptions).toStringList();
  auto set = [&options](const QString& name, const QString& value) {
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
      if (options[i] == name) {
        options[i + 1] = value;
        return;
      }
    options << name << value;
  };
  set(QStringLiteral("print-scaling"), QStringLiteral("none"));
  set(QStringLiteral("position"), QStringLiteral("top-left"));
  printer.printEngine()->setProperty(kCupsOptions, options);
}

std::filesystem::path PdfDir(const std::string& folder) {
  std::error_code ec;
  return folder.empty() ? std::filesystem::current_path(ec) : std::filesystem::path(folder);
}

// Where the next PDF job's number is looked for: every number below it is
// taken. Kept per folder for the process, so that a month of a thousand
// receipts does not look at every name before each one's; the folder's
// left-over parts are cleared with its first job.
struct PdfNumbering {
  std::string folder;
  int next = 1;
  bool cleared = false;
  long lookups = 0;
};

PdfNumbering& Numbering() {
  static PdfNumbering numbering;
  return numbering;
}

PdfNumbering& NumberingOf(const std::string& folder) {
  PdfNumbering& numbering = Numbering();
  if (numbering.folder != folder) {
    const long lookups = numbering.lookups;
    numbering = PdfNumbering();
    numbering.folder = folder;
    numbering.lookups = lookups;
  }
  return numbering;
}

// Whether anything holds the name, a link too (even one that leads
// nowhere): a job writes only under a name that nothing holds.
bool NameTaken(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The first "mokprintNNN.pdf" not yet in the folder, nor being written,
// from the number the last job took on. A link in a part's place is named
// to the clerk and its number passed over.
std::string FreePdfName(const std::string& folder) {
  PdfNumbering& numbering = NumberingOf(folder);
  std::filesystem::path dir = PdfDir(folder);
  for (int n = numbering.next; n < 100000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "mokprint%03d.pdf", n);
    const std::string pdf = (dir / name).string(), part = pdf + ".part";
    numbering.lookups += 2;
    if (!NameTaken(pdf) && !NameTaken(part)) {
      numbering.next = n + 1;
      return pdf;
    }
    struct stat st;
    if (::lstat(part.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) files::internal::TellLink(part);
  }
  return (dir / "mokprint.pdf").string();
}

// The lock a job holds on its part for as long as it writes it: the mark
// by which a part left by a killed job is told from one being written.
// A job that ends without its file (cancelled, failed) takes the part away.
// The part is made afresh, never opened where something holds its name (a
// link there would lead the page anywhere), with the mode of the clinic's
// files: the page holds patients' data.
class HeldPart {
public:
  explicit HeldPart(std::string part) : part_(std::move(part)) {
    fd_ = ::open(part_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, files::internal::kFileMode);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    files::internal::GiveNewFileMode(fd_);
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      // Taken for a killed job's left-over by another program meanwhile.
      error_ = EEXIST;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~HeldPart() {
    if (fd_ >= 0 && !renamed_) ::unlink(part_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }
  HeldPart(const HeldPart&) = delete;
  HeldPart& operator=(const HeldPart&) = delete;
  bool Held() const { return fd_ >= 0; }
  // Why the part is not held: EEXIST when another job took its name first.
  int Error() const { return error_; }
  void Renamed() { renamed_ = true; }

private:
  std::string part_;
  int fd_ = -1;
  int error_ = 0;
  bool renamed_ = false;
};

bool IsPartName(const std::string& name) {
  static const std::string head = "mokprint", tail = ".pdf.part";
  return name.size() > head.size() + tail.size() && name.compare(0, head.size(), head) == 0 &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// ---- TPrintout

TPrintout::TPrintout(const char* title) : title_(title ? title : "") {}
TPrintout::~TPrintout() = default;
bool TPrintout::HasPage(int pageNumber) { return pageNumber == 1; }
void TPrintout::SetPrintParams(TDC* dc, TSize pageSize) {
  DC = dc;
  PageSize = pageSize;
}

// ---- TPrinter

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

void TPrinter::SetPdfFolder(const std::string& linuxFolder) { PdfFolderSetting() = linuxFolder; }

std::string TPrinter::NextPdfName() { return FreePdfName(PdfFolderSetting()); }
long TPrinter::PdfNameLookups() { return Numbering().lookups; }
std::string TPrinter::PdfFolder() { return PdfFolderSetting(); }

std::vector<std::string> TPrinter::RemoveLeftoverPdfParts() {
  std::vector<std::string> removed;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(PdfDir(PdfFolderSetting()), ec)) {
    const std::string path = entry.path().string();
    if (!IsPartName(entry.path().filename().string())) continue;
    int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Held: a live job is writing it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) removed.push_back(path);
    ::close(fd);
  }
  return removed;
}

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt) {
  Job job;
  bool toPdf = !PdfFolderSetting().empty() || QPrinterInfo::defaultPrinter().isNull();
  std::string pdf;
  std::unique_ptr<HeldPart> held;
  if (toPdf) {
    if (!NumberingOf(PdfFolderSetting()).cleared) {
      (void)RemoveLeftoverPdfParts();
      Numbering().cleared = true;
    }
    for (int tries = 0;; ++tries) {
      pdf = FreePdfName(PdfFolderSetting());
      held = std::make_unique<HeldPart>(pdf + ".part");
      if (held->Held()) break;
      if (held->Error() != EEXIST || tries == 8) return false;
    }
    job.printer.setOutputFormat(QPrinter::PdfFormat);
    // The file is written under a name of its own and renamed when whole.
    job.printer.setOutputFileName(QString::fromStdString(pdf + ".part"));
    job.printer.setResolution(setup_.dmPrintQuality > 0 ? setup_.dmPrintQuality : kPdfResolution);
  } else if (setup_.dmPrintQuality > 0) {
    job.printer.setResolution(setup_.dmPrintQuality);
  }
  job.printer.setDocName(Q(printout.GetTitle()));
  job.printer.setPageSize(PageSizeOf(setup_.dmPaperSize));
  job.printer.setPageOrientation(setup_.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
  UsePaperCorner(job.printer);
  if (prompt) {
    job_ = &job;
    int answer = CurrentModalRunner().PrintDialog(parent, *this);
    job_ = nullptr;
    if (answer != IDOK) return false;
    // The dialog may have brought the printer's own margins back.
    UsePaperCorner(job.printer);
  }

  QPainter painter;
  if (!painter.begin(&job.printer)) return false;
  PrinterDC dc(&painter, job.printer.resolution());
  QRect page = job.printer.pageLayout().paintRectPixels(job.printer.resolution());
  printout.SetPrintParams(&dc, {page.width(), page.height()});
  for (int n = 1; printout.HasPage(n); ++n) {
    if (n > 1) job.printer.newPage();
    TRect rect{0, 0, page.width(), page.height()};
    printout.PrintPage(n, rect, 0);
  }
  printout.SetPrintParams(nullptr, {});
  bool ok = painter.end();
  if (toPdf) {
    std::string part = pdf + ".part";
    if (!ok || !files::RenameFile(sjis::FromUtf8(part), sjis::FromUtf8(pdf))) return false;  // the part goes with held
    held->Renamed();
    lastPdf_ = pdf;
  }
  return ok;
}
