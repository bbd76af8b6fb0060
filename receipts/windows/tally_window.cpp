#include "receipts/windows/tally_window.h"

#include "core/chart_header.h"
#include "core/input_file.h"
#include "core/mod_button_gadget.h"
#include "core/mok_client.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "platform/control_bar.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/windows/rp_dialog.h"
#include "receipts/windows/rp_window.h"
#include "receipts/windows/tally_kokuho.h"
#include "resources/tally_window_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tally_window;

namespace {

constexpr int kPaintFromColumn = 30;

struct TallyButton {
  int command;
  int glyph;
  const char* caption;
};

constexpr TallyButton kHomeCareButton{CM_HOME_CARE, kPlainGlyph, "在総"};
constexpr TallyButton kReturnedButton{CM_RETURNED, kPlainGlyph, "返戻h"};
constexpr TallyButton kButtons[] = {
    {CM_TALLY_SHAHO, kButtonGlyph, "社保\n集計s"},
    {CM_TALLY_KOKUHO, kButtonGlyph, "国保\n集計k"},
    {CM_TALLY_KOUKI, kButtonGlyph, "後期高齢\n集計"},
    {CM_WRITE_FILE, kButtonGlyph, "ﾌｧｲﾙf"},
    {CM_WELFARE_CLAIM, kButtonGlyph, "社保副趾\n請求書^h"},
    {CM_SHAHO_CLAIM, kButtonGlyph, "社保\n請求書^s"},
    {CM_KOKUHO_CLAIM, kButtonGlyph, "国保\n請求書^k"},
    {CM_KOUKI_CLAIM, kButtonGlyph, "後期高齢\n請求書"},
    {CM_KOKUHO_SUMMARY, kButtonGlyph, "国保\n総括表k"},
    {CM_HELP, kPlainGlyph, "ﾍﾙﾌﾟ"},
    {CM_CLOSE, kPlainGlyph, "終了^e"},
};

void InsertButton(TControlBar& bar, const TallyButton& b) {
  bar.Insert(new TModButtonGadget(b.glyph, b.command, TButtonGadget::Command, true, TButtonGadget::Up, false,
                                   b.caption));
}

}  // namespace

// ---- the frame

DEFINE_RESPONSE_TABLE(SkWindow, TDecoratedFrame,
  EV_COMMAND(CM_HOME_CARE, CmHomeCare),
  EV_COMMAND(CM_RETURNED, CmReturned),
  EV_COMMAND(CM_TALLY_SHAHO, CmTallyShaho),
  EV_COMMAND(CM_TALLY_KOKUHO, CmTallyKokuho),
  EV_COMMAND(CM_TALLY_KOUKI, CmTallyKouki),
  EV_COMMAND(CM_WRITE_FILE, CmWriteFile),
  EV_COMMAND(CM_WELFARE_CLAIM, CmWelfareClaim),
  EV_COMMAND(CM_SHAHO_CLAIM, CmShahoClaim),
  EV_COMMAND(CM_KOKUHO_CLAIM, CmKokuhoClaim),
  EV_COMMAND(CM_KOUKI_CLAIM, CmKoukiClaim),
  EV_COMMAND(CM_KOKUHO_SUMMARY, CmKokuhoSummary),
  EV_COMMAND(CM_HELP, CmHelp),
  EV_COMMAND(CM_CLOSE, CmClose));

SkWindow::SkWindow(TWindow* parent, const char* caption, SkWindowCl* client)
    : TDecoratedFrame(parent, caption, client), client_(client) {
  PlacePageFrame(*this, 0);
  SetAcceleratorTable(kAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont("ＭＳ ゴシック", 10);
  bar->SetHintMode(TControlBar::EnterHints);
  if (client_ && files::FileExists(client_->WorkFolder + "zsyukei.zai")) InsertButton(*bar, kHomeCareButton);
  if (ElectronicClaimsEnabled) InsertButton(*bar, kReturnedButton);
  for (const TallyButton& b : kButtons) InsertButton(*bar, b);
  Insert(*bar, Top);
  Insert(*new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight), Bottom);
}

SkWindow::~SkWindow() = default;

void SkWindow::SetStatus(const char* text) {
  if (GetMessageBar()) GetMessageBar()->SetText(text);
}

void SkWindow::CmHomeCare() {
  SetStatus("在総などの集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
  // One mode at a time: both together would read a file nobody writes.
  client_->ReturnsMode = 0;
  client_->HomeCareMode = 1;
  client_->EnterReturns();
  client_->ReadClassification();
  (void)client_->ReadTally();
  client_->ShowRowCount("在総などの集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
}

void SkWindow::CmReturned() {
  SetStatus("返戻の集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
  client_->HomeCareMode = 0;
  client_->ReturnsMode = 1;
  client_->EnterReturns();
  client_->ReadClassification();
  (void)client_->ReadTally();
  client_->ShowRowCount("返戻の集計です。正規の集計に戻るときはかならず終了ボタンを押して、もう一度集計ウインドウに入り直してください。");
}

void SkWindow::CmTallyShaho() { client_->TallyShaho(); }
void SkWindow::CmTallyKokuho() { client_->TallyKokuho(); }
void SkWindow::CmTallyKouki() { client_->TallyKouki(); }
void SkWindow::CmWriteFile() { client_->WriteTallyBook(); }
void SkWindow::CmWelfareClaim() { client_->WelfareClaim(); }
void SkWindow::CmShahoClaim() { client_->ShahoClaim(); }
void SkWindow::CmKokuhoClaim() { client_->KokuhoClaim(); }
void SkWindow::CmKoukiClaim() { client_->KoukiClaim(); }
void SkWindow::CmKokuhoSummary() { client_->KokuhoSummary(); }
void SkWindow::CmHelp() { ShowHelp(this, kWindowHelpContext); }

void SkWindow::CmClose() {
  if (MainClient) MainClient->SetFocus();
  PostMessage(WM_CLOSE);
}

// ---- the client

SkWindowCl::SkWindowCl(TWindow* parent, const char* title, const char* workFolder)
    : PpWdw(title, parent), WorkFolder(workFolder ? workFolder : ""), Books(new KokuhoBooks()),
      chart_(new ChartBuffers()) {
  SavedNoPrint = Settings.printerdisable;
  TemplatePath[0] = '\0';
}

SkWindowCl::~SkWindowCl() { Settings.printerdisable = SavedNoPrint; }

void SkWindowCl::SetupWindow() {
  PpWdw::SetupWindow();
  ReturnsMode = 0;
  HomeCareMode = 0;
  ElectronicClaimsEnabled = 1;
  AskMonthOnShow = 1;
}

void SkWindowCl::Paint(TDC& dc, bool, const TRect&) {
  if (PageBitmap && PageBitmap->IsValid())
    dc.BitBlt(0, 0, PageBitmap->Width(), PageBitmap->Height(), *PageBitmap, kPaintFromColumn, 0);
}

void SkWindowCl::Close() {
  TWindow* frame = GetParent();
  (frame ? frame : this)->PostMessage(WM_CLOSE);
}

void SkWindowCl::AskClaimMonth() {
  if (!AskMonthOnShow) return;
  AskMonthOnShow = 0;
  RpDialog dialog(this, Claim, nullptr);
  if (dialog.Execute() != IDOK) {
    Close();
    return;
  }
  ReadClassification();
  (void)ReadTally();
  char month[32];
  std::snprintf(month, sizeof month, "%d年%d月分", Claim.Year, Claim.Month);
  ShowRowCount(month);
}

void SkWindowCl::ShowRowCount(const char* text) {
  TDecoratedFrame* frame = dynamic_cast<TDecoratedFrame*>(GetParent());
  if (!frame || !frame->GetMessageBar()) return;
  const std::string status = std::string(text) + "  (" + std::to_string(ReceiptRows.size()) + " 件)";
  frame->GetMessageBar()->SetText(status.c_str());
}

void SkWindowCl::ReadClassification() {
  for (int i = 0; i < ItemCount; ++i) Items[i].text.reset();
  ItemCount = 0;
  PassFlag = 0;
  PageNumber = 0;
  PagePassed = 0;
  ReceiptRows.clear();
  Classification = ClassificationFile();
  const std::string path = WorkFolder + "bunrui.f";
  std::string text;
  if (!files::ReadFile(path, text)) {
    ReportMissingTableFile(this, path.c_str());
    return;
  }
  ReadClassificationText(text, Classification);
}

namespace {

// The chart of the faulty line, as the receipts name it, and where in the
// file to mend it.
std::string FaultMessage(const std::string& chart, const std::string& path, int line) {
  std::string place = path;
  if (line > 0) place += " " + std::to_string(line) + " 行目";
  if (chart.empty()) return place + " に誤りがあります。訂正してやり直して下さい。";
  return chart + " に誤りがあります。訂正してやり直して下さい。\n" + place;
}

}  // namespace

std::string SkWindowCl::TallyFilePath() const {
  std::string path = WorkFolder + "zsyukei";
  if (ReturnsMode) path += ".hen";
  if (HomeCareMode) path += ".zai";
  return path;
}

int SkWindowCl::ReadTally() {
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
    const std::string message = path + " ファイルが開けません。";
    MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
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
    InputFile read(this, typed, *chart_, true, true);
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
  const std::string message = FaultMessage(FaultChart, path, FaultLine);
  MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
  return -1;
}

long SkWindowCl::KokuhoInsurer() const {
  if (CurrentRow < 0 || static_cast<size_t>(CurrentRow) >= ReceiptRows.size()) return 0;
  const long n = ReceiptRows[static_cast<size_t>(CurrentRow)].insurerNumber;
  if (n > 10000 && n < 480000) return n;
  if (n >= 67000001 && n <= 67999999) return n - 67000000;
  return 0;
}

// ---- the commands

bool SkWindowCl::RefuseAfterFault() {
  if (!ReadFault) return false;
  const std::string message = FaultMessage(FaultChart, TallyFilePath(), FaultLine);
  MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
  return true;
}

void SkWindowCl::TallyShaho() {
  if (RefuseAfterFault()) return;
  const unsigned char quiet = QuietPages;
  PageNumber = 0;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  ShahoTallied = RunShahoTally() ? 1 : 0;
  QuietPages = quiet;
}

void SkWindowCl::TallyKokuho() {
  if (RefuseAfterFault()) return;
  const unsigned char quiet = QuietPages;
  // The books of one visit to the window are numbered through.
  if (!ShahoTallied) PageNumber = 0;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  KokuhoTallied = RunKokuhoTally() ? 1 : 0;
  QuietPages = quiet;
}

void SkWindowCl::TallyKouki() {
  if (RefuseAfterFault()) return;
  const unsigned char quiet = QuietPages;
  if (!ShahoTallied) PageNumber = 0;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  KoukiTallied = RunKoukiTally() ? 1 : 0;
  QuietPages = quiet;
}

namespace {
// Runs a tally that a claim form needs, its pages neither shown nor printed.
template <typename Tally>
void QuietTally(SkWindowCl& window, Tally tally) {
  const unsigned char quiet = window.QuietPages;
  window.QuietPages = 1;
  (window.*tally)();
  window.QuietPages = quiet;
}
}  // namespace

void SkWindowCl::WelfareClaim() {
  if (RefuseAfterFault()) return;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  if (!ShahoTallied) QuietTally(*this, &SkWindowCl::TallyShaho);
  if (ShahoTallied) RunWelfareClaim();
}

void SkWindowCl::ShahoClaim() {
  if (RefuseAfterFault()) return;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  if (!ShahoTallied) QuietTally(*this, &SkWindowCl::TallyShaho);
  if (ShahoTallied) RunShahoClaim();
}

void SkWindowCl::KokuhoClaim() {
  if (RefuseAfterFault()) return;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  if (!KokuhoTallied) QuietTally(*this, &SkWindowCl::TallyKokuho);
  if (KokuhoTallied) RunKokuhoClaim();
}

void SkWindowCl::KoukiClaim() {
  if (RefuseAfterFault()) return;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  if (!KoukiTallied) QuietTally(*this, &SkWindowCl::TallyKouki);
  ContinuousFlag = 0;
  if (KoukiTallied) RunKoukiClaim();
}

void SkWindowCl::KokuhoSummary() {
  if (RefuseAfterFault()) return;
  PrinterDialogNow = 0;
  PrinterDialogShown = 0;
  if (!ShahoTallied) QuietTally(*this, &SkWindowCl::TallyShaho);
  if (!KokuhoTallied) QuietTally(*this, &SkWindowCl::TallyKokuho);
  if (!KoukiTallied) QuietTally(*this, &SkWindowCl::TallyKouki);
  if (ShahoTallied && KokuhoTallied && KoukiTallied) RunKokuhoSummary();
}

// The books and forms of each kind of payer come with their tallies
// (the employees' insurance ones in tally_shaho.cpp).
bool SkWindowCl::RunKokuhoTally() { return RunKokuhoBooks(*this); }
bool SkWindowCl::RunKoukiTally() { return RunKoukiBooks(*this); }
void SkWindowCl::RunKokuhoClaim() {
  if (AskElectronicVariant(*this))
    PrintKokuhoClaimElectronic(*this);
  else
    PrintKokuhoClaim(*this);
}
void SkWindowCl::RunKoukiClaim() {
  if (!AskElectronicVariant(*this)) {
    PrintKoukiClaim(*this);
    return;
  }
  // The electronic variant is the 国保 form: it prints from the 国保 tally.
  if (!KokuhoTallied) QuietTally(*this, &SkWindowCl::TallyKokuho);
  if (KokuhoTallied) PrintKokuhoClaimElectronic(*this);
}
void SkWindowCl::RunKokuhoSummary() { PrintKokuhoSummary(*this); }
