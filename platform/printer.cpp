#include "platform/printer.h"

#include "platform/files.h"
#include "platform/modal.h"
#include "platform/printer_job.h"
#include "platform/qt_bridge.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinterInfo>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

// The first "mokprintNNN.pdf" not yet in the folder.
std::string FreePdfName(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path dir = folder.empty() ? fs::current_path(ec) : fs::path(folder);
  for (int n = 1; n < 100000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "mokprint%03d.pdf", n);
    fs::path p = dir / name;
    if (!fs::exists(p, ec)) return p.string();
  }
  return (dir / "mokprint.pdf").string();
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
std::string TPrinter::PdfFolder() { return PdfFolderSetting(); }

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt) {
  Job job;
  bool toPdf = !PdfFolderSetting().empty() || QPrinterInfo::defaultPrinter().isNull();
  std::string pdf;
  if (toPdf) {
    pdf = FreePdfName(PdfFolderSetting());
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
    if (!ok || !files::RenameFile(sjis::FromUtf8(part), sjis::FromUtf8(pdf))) {
      std::error_code ec;
      std::filesystem::remove(part, ec);
      return false;
    }
    lastPdf_ = pdf;
  }
  return ok;
}
