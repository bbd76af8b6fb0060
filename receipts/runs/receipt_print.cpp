/*
 * Prints receipts page by page and writes their tally lines, either straight after a build or from
 * a kept copy. The engine's page is the shared workspace: builds, continuation sheets and kept
 * sheets fill it in turn, and PrintPage sends what it holds at that moment. KeepForLater moves the
 * pages into a KeptReceipt with a marker where the label belongs, and PrintKept puts them back one
 * by one with the label filled in. Tally lines go through AppendTally, which stages them, batches
 * them for a background queue or writes them at once; HoldTallyFiles opens and closes the
 * batching.
 */
#include "receipts/runs/receipt_print.h"

#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/page_sheet.h"
#include "core/rp_printer.h"
#include "core/settings.h"
#include "platform/dc.h"
#include "platform/printer.h"
#include "receipts/engine/receipt_engine.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The page as the printer draws it: 0.01 inch a unit, y upwards, the page's
// units divided by 3.
void DrawForPrinter(PageSheet& page, TDC& dc) {
  // The unit is saved and put back because the same page object also serves uses other than the
  // printer. With 3 as divisor, 300 page units become 100 hundredths, which is one inch in
  // MM_LOENGLISH.
  const int unit = page.DisplayUnit;
  page.DisplayUnit = 3;
  page.Printing = 1;
  page.DrawSheet(dc);
  page.Printing = 0;
  page.DisplayUnit = unit;
}

// Holds only a reference to the page, so the page must outlive the printout and keep its contents
// until the print call returns.
class PagePrintout : public TPrintout {
public:
  PagePrintout(const char* title, PageSheet& page) : TPrintout(title), page_(page) {}
  void PrintPage(int, TRect&, unsigned) override {
    if (!DC) return;
    DC->SetMapMode(MM_LOENGLISH);
    // The origin is the paper's corner moved by the print origin of the
    // settings and the form (0.1 mm) and by the shift of the page within
    // this printout (1/300 inch), in the device's own dots. The shift
    // belongs to the printout: every receipt is a printout of its own and
    // its first page stands where the form puts it.
    if (counter_ > 3) counter_ = 0;
    // Successive pages move by 0, 10, 20 and 30 units, then start again at 0. At 600 dpi the
    // second page shifts by 10 * 600 / 300 = 20 dots.
    const long long shift = 10LL * counter_;
    auto toDevice = [](long long pageUnits, int dpi) {
      // The clamp comes before the cast to int, so that extreme origin settings cannot overflow
      // it.
      return int(std::clamp<long long>(pageUnits * dpi / 300, INT_MIN / 2, INT_MAX / 2));
    };
    // 254 tenths of a millimetre are one inch, or 300 units. An origin of 50 gives 50 * 300 / 254
    // = 59 units, and at 600 dpi 118 dots.
    DC->SetViewportOrg(
        {toDevice((long long)(Settings.porgx + page_.Template.offsetH) * 300 / 254 + shift,
                  DC->GetDeviceCaps(LOGPIXELSX)),
         toDevice((long long)(Settings.porgy + page_.Template.offsetV) * 300 / 254 + shift,
                  DC->GetDeviceCaps(LOGPIXELSY))});
    DrawForPrinter(page_, *DC);
    ++counter_;
  }

private:
  PageSheet& page_;
  int counter_ = 0;  // the pages this printout has printed, in a cycle of four
};

// A missing setting counts as 0. ShowDialogOnce reacts to exactly 1, while the sheets after the
// first ask for the dialog at any value but 0.
int PrinterDialogSetting() {
  char value[16];
  return GetExtraSetting("printerDLG", value, sizeof value) ? std::atoi(value) : 0;
}

bool StreamHolds(const char* text, size_t size, char c) {
  // The search ends at the first 0x1A or NUL, so whatever follows the chart's end mark, such as
  // the closing mark, is not looked at.
  for (size_t i = 0; i < size && text[i] != '\x1A' && text[i] != '\0'; ++i)
    if (text[i] == c) return true;
  return false;
}

}  // namespace

// ---- page printers

SystemReceiptPrinter::SystemReceiptPrinter(TWindow* owner) : owner_(owner), printer_(new TPrinter) {}
SystemReceiptPrinter::~SystemReceiptPrinter() = default;

bool SystemReceiptPrinter::PrintPage(PageSheet& page, const char* title, bool showDialog) {
  // Set anew for every page, because the paper kind belongs to the page and may differ from that
  // of the page before.
  printer_->SetSetup(PaperSetup(*printer_->GetSetup(), page.PaperKind));
  PagePrintout printout(title, page);
  return printer_->Print(owner_, printout, showDialog);
}

// Nothing reaches paper: each call adds a job, counts a wanted dialog and reports success, so
// PagesPrinted advances as it would with a real printer.
bool RecordingReceiptPrinter::PrintPage(PageSheet& page, const char* title, bool showDialog) {
  if (showDialog) ++dialogs_;
  Job job;
  job.title = title ? title : "";
  if (KeepTexts) {
    TTextRecordingDC dc(300);
    // Space is reserved for the largest page seen so far, which spares later pages from growing
    // their buffers step by step.
    dc.Reserve(textsPerPage_, bytesPerPage_);
    dc.SetMapMode(MM_LOENGLISH);
    DrawForPrinter(page, dc);
    job.texts = dc.Take();
    textsPerPage_ = std::max(textsPerPage_, job.texts.size());
    bytesPerPage_ = std::max(bytesPerPage_, job.texts.bytes());
  }
  jobs_.push_back(std::move(job));
  return true;
}

void ReceiptPrinting::HoldTallyFiles(bool hold) {
  if (fileWork_) {
    // The order matters: the remaining lines are posted first, then the queue is drained, and only
    // then are the failures told. Queued jobs use plain pointers into heldTally_, so those files
    // may not be replaced before the wait is over.
    for (int i = 0; i < 2; ++i) PassOnTally(i);
    fileWork_->Wait();
    files::TellLinksFoundMeanwhile();
    (void)TellTallyFailures(engine_.Host(), tallyFailed_.exchange(0));
  }
  // Calling with hold set while already holding flushes the old batch and starts a new one.
  fileWork_ = hold ? std::make_unique<BackgroundQueue>() : nullptr;
  for (int i = 0; i < 2; ++i) {
    // Index 1 is the home-care file and 0 the ordinary one, the same numbering as in staged_ and
    // heldLines_.
    const TallyFile file = i == 1 ? TallyFile::kHomeCare : TallyFile::kOrdinary;
    heldTally_[i] = hold ? std::make_unique<files::HeldAppendFile>(TallyFilePath(file)) : nullptr;
  }
}

// ---- continuation sheets

int DrawContinuationSheet(ReceiptEngine& engine) {
  // Empties the page, draws the header fields again and fills the remark rows with the next
  // unprinted lines. RowsPrinted carries the position from sheet to sheet, and the result is 1
  // while more lines wait.
  PageSheet& page = engine.Page();
  ReceiptState& s = engine.State();
  Remarks& remarks = s.RemarkText;
  // Every slot is cleared, not just the first ItemCount, because the two OCR items stand at the
  // far end of the array.
  for (PageItem& item : page.Items) item.text.reset();
  page.ItemCount = 0;
  const int fields = std::min(page.FieldCount, kMaxTemplateFields);
  // The date and remark steps below move FieldX, so it is taken from the template again for each
  // sheet.
  for (int i = 0; i < fields && i < static_cast<int>(page.TemplateFields.size()); ++i)
    page.FieldTable[i].FieldX = page.TemplateFields[static_cast<size_t>(i)].FieldX;
  std::memset(page.OcrLines, 0, sizeof page.OcrLines);

  const ChartHeader header(s.Chart);
  for (int i = 0; i < fields; ++i) {
    FieldDescriptor& f = page.FieldTable[i];
    if (f.FieldUses == 0) continue;
    page.CurrentField = i;
    switch (f.FieldCode) {
      case 'H': engine.DrawHeaderItem(f.FieldNumber); break;
      case 'M': (void)page.AddItem(s.ReceiptMonthText, 22); break;
      case 'k': (void)page.AddItem(std::string(header.InsurerName()).c_str(), 13); break;
      case 'y':
        if (f.FieldNumber == 0) {
          (void)page.AddItem(s.ReceiptYearText, 22);
        } else if (f.FieldNumber == 1) {
          TodayInfo today;
          GetToday(today);
          // 2018 is subtracted to get the year of the Reiwa era: 2025 becomes 7, printed as " 7".
          const int parts[3] = {today.year - 2018, today.month, today.day};
          const int places[3] = {f.FieldX, f.FieldX2, f.FieldX3};
          for (int k = 0; k < 3; ++k) {
            char text[16];
            std::snprintf(text, sizeof text, "%2d", parts[k]);
            // One field prints three numbers, so its FieldX is moved to the next column before
            // each item is added.
            f.FieldX = places[k];
            (void)page.AddItem(text, 20);
          }
        }
        break;
      default: break;
    }
  }

  // Remembered so that a sheet which placed no line at all can be told from one that made
  // progress.
  const int before = remarks.RowsPrinted;
  for (int i = 0; i < fields && remarks.RowsPrinted < remarks.Count && remarks.RowsPrinted < kRemarkLineCount; ++i) {
    FieldDescriptor& f = page.FieldTable[i];
    if (f.FieldCode != 'R' || f.FieldOption != 0) continue;
    page.CurrentField = i;
    const char* line = remarks.Lines[remarks.RowsPrinted];
    // A line may fill its whole width without a terminator, hence the bounded length.
    const size_t length = strnlen(line, kRemarkLineWidth);
    // A blank in the third column separates a mark of two characters from the text: "12 abc"
    // prints "12" at FieldX and "abc" at FieldX3. A line without that blank is printed whole at
    // FieldX.
    if (length <= 2 || line[2] == ' ') {
      (void)page.AddItem(std::string(line, std::min<size_t>(length, 2)).c_str(), 20);
      f.FieldX = f.FieldX3;
      (void)page.AddItem(length > 3 ? std::string(line + 3, length - 3).c_str() : "", 20);
    } else {
      (void)page.AddItem(std::string(line, length).c_str(), 20);
    }
    ++remarks.RowsPrinted;
  }
  if (remarks.RowsPrinted == before) {
    // A form without remark rows for its continuation sheets: the lines
    // left have nowhere to go.
    engine.Report("続紙に摘要を書く欄がありませんので残りの摘要は印刷しません。");
    // Callers loop while PendingSheets is set; without this reset they would draw sheets forever.
    remarks.PendingSheets = 0;
  } else {
    // With 30 lines, 10 of them printed and 12 rows on this sheet, RowsPrinted reaches 22 and
    // another sheet is due; that one prints the last 8 and clears the flag.
    remarks.PendingSheets = remarks.RowsPrinted < remarks.Count ? 1 : 0;
  }
  page.PageReady = 1;
  engine.Host().PageChanged();
  return remarks.PendingSheets;
}

// ---- printing

ReceiptPrinting::ReceiptPrinting(ReceiptEngine& engine, ReceiptPagePrinter& printer)
    : engine_(engine), printer_(&printer) {}

// Returns the number of pages added, 0 or 1, so callers can sum the results. Printing switched off
// by the setting gives 0 just as a failed print does.
int ReceiptPrinting::PrintPage(const char* title, bool showDialog) {
  if (Settings.printerdisable) return 0;
  if (!printer_->PrintPage(engine_.Page(), title, showDialog)) return 0;
  ++PagesPrinted;
  return 1;
}

bool ReceiptPrinting::ShowDialogOnce() {
  // The flag is set as soon as the answer is yes, so later calls say no until PrinterDialogShown
  // is cleared.
  if (PrinterDialogSetting() != 1 || PrinterDialogShown) return false;
  PrinterDialogShown = 1;
  return true;
}

void ReceiptPrinting::StageTally(bool stage) {
  staging_ = stage;
  // Switching in either direction discards staged lines, so TakeStagedTally has to be called
  // before staging ends.
  staged_ = {};
}

std::array<std::string, 2> ReceiptPrinting::TakeStagedTally() {
  std::array<std::string, 2> taken;
  // The swap leaves empty strings behind, so no line is handed out twice; staging itself stays on.
  taken.swap(staged_);
  return taken;
}

bool ReceiptPrinting::AppendTally(TallyFile file, const std::string& line) {
  // Staging takes precedence over held files: the lines stay in memory and nothing is written
  // until the caller has taken them.
  if (staging_) {
    staged_[file == TallyFile::kHomeCare ? 1 : 0] += line;
    return true;
  }
  const auto& held = heldTally_[file == TallyFile::kHomeCare ? 1 : 0];
  if (!held || !fileWork_) return AppendTallyText(engine_.Host(), line, file);
  const int i = file == TallyFile::kHomeCare ? 1 : 0;
  heldLines_[i].text += line;
  ++heldLines_[i].count;
  if (heldLines_[i].text.size() >= kTallyBatchBytes) PassOnTally(i);
  // While files are held, the result speaks of earlier batches whose writes have failed by now,
  // not of the line just added. The exchange resets the count, so each failure is told once.
  return TellTallyFailures(engine_.Host(), tallyFailed_.exchange(0));
}

void ReceiptPrinting::PassOnTally(int i) {
  HeldLines& lines = heldLines_[i];
  // An empty batch posts nothing, which lets HoldTallyFiles call this for both files
  // unconditionally.
  if (lines.count == 0) return;
  (void)fileWork_->Post([this, target = heldTally_[i].get(), text = std::move(lines.text), count = lines.count] {
    // A failed write loses the whole batch, so its number of lines is added: a batch of 40 lines
    // counts as 40 failures.
    if (!target->Append(text)) tallyFailed_ += count;
  });
  lines = HeldLines{};
}

int ReceiptPrinting::PrintReceipt(const char* title, TallyFile file, std::string& problems) {
  // The pages come first, and the tally line is then made from the state as the last build left
  // it. It is written even when no page was printed.
  const int printed = PrintReceiptPages(title, problems);
  TallyReceipt(file, problems);
  return printed;
}

void ReceiptPrinting::TallyReceipt(TallyFile file, std::string& problems) {
  // The collect phase of the monthly run and the closing pass tally nothing.
  if (engine_.Page().ClosingMode) return;
  (void)AppendTally(file, FormatTallyLine(TallyValuesOf(engine_.State()), problems) + "\r\n");
}

int ReceiptPrinting::PrintReceiptPages(const char* title, std::string& problems) {
  ReceiptState& s = engine_.State();
  PageSheet& page = engine_.Page();
  const bool dialog = ShowDialogOnce();

  WritableChartHeader header(s.Chart);
  bool printFirst = true;
  const bool welfarePrefecture = Settings.ken == 40;
  const bool welfarePayer =
      welfarePrefecture && PublicExpenseClass(std::string(header.FirstPayer()).c_str()) == kPublicWelfare;
  if (welfarePrefecture) {
    // The sum replaces the header line below. With 100 first visit points, 50 points found for
    // JCKF and supplies of 20 and 30, the line becomes "200"; a lookup that finds no positive
    // points adds nothing.
    long sum = s.Class.FirstVisitPoints;
    if (StreamHolds(s.Chart.recordText, sizeof s.Chart.recordText, 'f') && (s.Totals.PackageKind & 1)) {
      const int points = ConstPoints("JCKF", 0);
      if (points > 0) sum += points;
    }
    const SectionEntry& supplies = s.Sections[SectionKind::HomeCareSupply][kSectionTotals];
    sum += supplies.UnitPoints + supplies.Points;
    (void)header.Set(HeaderLine::FirstPublicValidity, std::to_string(sum));
  }
  // The variant is switched by digits after "#" in the spare flags; a line
  // too full for them keeps the ordinary receipt alone.
  bool variant = welfarePayer;
  const std::string fullFlags = std::string(header.Place()) + ": 備考欄が一杯で県の様式に切り替えられません\r\n";
  // For an insurer of negative class the variant replaces the ordinary receipt. If the flags do
  // not fit, the ordinary one is printed and the variant dropped.
  if (variant && InsurerNumberClass(std::string(header.InsurerNumber()).c_str()) < 0) {
    if (header.Append(HeaderLine::SpareFlags, "#45")) {
      printFirst = false;
    } else {
      problems += fullFlags;
      variant = false;
    }
  }

  int printed = 0;
  if (printFirst) printed += PrintPage(title, dialog);
  if (variant) {
    // For an employee insurer the variant is printed in addition to the ordinary receipt, under a
    // longer set of flags. Other insurers get the variant without added flags.
    if (InsurerNumberClass(std::string(header.InsurerNumber()).c_str()) == kInsurerEmployee) {
      variant = header.Append(HeaderLine::SpareFlags, "#1234567");
      if (!variant) problems += fullFlags;
    }
    if (variant) {
      // The mark covers only the build and print of the variant and is cleared even when the build
      // fails; the failure's message then goes to problems.
      s.ExtraReceiptPass = 1;
      s.MonthSegment = 1;
      std::string message;
      if (engine_.BuildReceipt(message, page.ClosingMode, 1) >= 0) printed += PrintPage(title, false);
      else problems += message;
      s.ExtraReceiptPass = 0;
    }
  }
  return printed;
}

// ---- receipts kept for a later print

namespace {

// The header line ends the text of every item that prints it: there the
// marker becomes text.
bool EndsWithMarker(const PageItem& item, const std::string& marker) {
  if (!item.text) return false;
  const std::string_view placed(item.text.get());
  return placed.size() >= marker.size() && placed.substr(placed.size() - marker.size()) == marker;
}

void PutInPlace(PageItem& item, const std::string& marker, const std::string& text) {
  if (!EndsWithMarker(item, marker)) return;
  const std::string_view placed(item.text.get());
  // Only the tail is exchanged: "AB@@" with marker "@@" and text " 1/20" becomes "AB 1/20". The
  // new text is built in a string of its own because placed looks into the very buffer that Assign
  // replaces.
  const std::string replaced = std::string(placed.substr(0, placed.size() - marker.size())) + text;
  if (!item.text.Assign(replaced)) throw std::bad_alloc();
}

bool FitsPlace(int value) { return value >= INT16_MIN && value <= INT16_MAX; }
bool FitsSmall(int value) { return value >= INT8_MIN && value <= INT8_MAX; }

// A text this long of nothing but blanks is kept as its length.
constexpr size_t kBlankRun = 8;

bool IsBlankRun(std::string_view text) {
  // The upper bound is there because the length is stored in 16 bits; a longer run is kept as
  // ordinary text.
  return text.size() >= kBlankRun && text.size() <= UINT16_MAX && text.find_first_not_of(' ') == std::string_view::npos;
}

// Adds one item to the sheet; false when a number does not fit its place.
bool KeepItem(KeptReceipt::Sheet& sheet, const PageItem& item) {
  if (!FitsSmall(item.pitch) || !FitsPlace(item.y) || !FitsPlace(item.x) || !FitsSmall(item.size) ||
      sheet.places.size() >= UINT16_MAX)
    return false;
  const size_t slot = sheet.places.size();
  sheet.places.push_back({static_cast<int16_t>(item.y), static_cast<int16_t>(item.x),
                          static_cast<int8_t>(item.pitch), static_cast<int8_t>(item.size)});
  // Tells an item without text from one with an empty text, since only the latter has an entry in
  // texts.
  sheet.hasText.push_back(item.text != nullptr);
  if (!item.text) return true;
  const std::string_view text(item.text.get());
  // A run of 12 blanks is kept as its slot and the number 12. Other texts are appended with their
  // terminating NUL, which is how PutOnPage finds where each ends.
  if (IsBlankRun(text)) sheet.blanks.push_back({static_cast<uint16_t>(slot), static_cast<uint16_t>(text.size())});
  else sheet.texts.append(text.data(), text.size() + 1);
  return true;
}

// The page's items, kept; the page is left empty. The slots of the items
// that end with the marker are noted, so that the print puts the label in
// without looking through every text again. False, with the page as it
// was, where a place does not fit.
bool TakeSheet(PageSheet& page, const std::string& marker, KeptReceipt::Sheet& sheet) {
  const int count = std::min(page.ItemCount, kMaxPageItems);
  sheet.places.reserve(static_cast<size_t>(count) + 2);
  sheet.hasText.reserve(static_cast<size_t>(count) + 2);
  // The page's items, then the two OCR places.
  const int ocrSlots[2] = {kMaxPageItems - 1, kMaxPageItems - 2};
  size_t textBytes = 0;
  // Measures by the same rule KeepItem stores by, so that texts is reserved once at its full size.
  auto measure = [&textBytes](const PageItem& item) {
    if (item.text && !IsBlankRun(item.text.get())) textBytes += std::strlen(item.text.get()) + 1;
  };
  for (int i = 0; i < count; ++i) measure(page.Items[i]);
  for (const int slot : ocrSlots) measure(page.Items[slot]);
  for (int line = 0; line < 2; ++line) textBytes += strnlen(page.OcrLines[line], kOcrLineSize) + 1;
  sheet.texts.reserve(textBytes);
  auto keep = [&](int slot) {
    if (EndsWithMarker(page.Items[slot], marker)) sheet.marked.push_back(slot);
    return KeepItem(sheet, page.Items[slot]);
  };
  for (int i = 0; i < count; ++i)
    if (!keep(i)) return false;
  for (const int slot : ocrSlots)
    if (!keep(slot)) return false;
  for (int line = 0; line < 2; ++line) {
    // The OCR lines follow all item texts, and PutOnPage reads them back in this same order.
    sheet.texts.append(page.OcrLines[line], strnlen(page.OcrLines[line], kOcrLineSize));
    sheet.texts.push_back('\0');
  }
  sheet.blanks.shrink_to_fit();
  sheet.marked.shrink_to_fit();
  // The page is emptied only after everything has been kept; the early returns above leave it
  // untouched.
  for (int i = 0; i < count; ++i) page.Items[i].text.reset();
  for (int line = 0; line < 2; ++line) page.Items[kMaxPageItems - 1 - line].text.reset();
  page.ItemCount = 0;
  page.PageReady = 0;
  return true;
}

// Puts the kept sheet on the page: its items again, the page's own.
void PutOnPage(PageSheet& page, const KeptReceipt::Sheet& sheet) {
  // The last two places belong to the OCR items, so 120 places mean 118 ordinary items. The sheet
  // must come from a TakeSheet that succeeded.
  const int count = static_cast<int>(sheet.places.size()) - 2;
  // Texts left from a longer page before this one are freed, as the new count no longer covers
  // them.
  for (int i = count; i < page.ItemCount && i < kMaxPageItems; ++i) page.Items[i].text.reset();
  page.ItemCount = count;
  const char* text = sheet.texts.c_str();
  auto blank = sheet.blanks.begin();
  std::string blanks;
  auto put = [&](PageItem& item, size_t k) {
    const KeptReceipt::Sheet::Place& place = sheet.places[k];
    item.pitch = place.pitch, item.y = place.y, item.x = place.x, item.size = place.size;
    if (!sheet.hasText[k]) {
      item.text.reset();
      return;
    }
    // Blank runs were recorded in rising slot order, so one iterator moving forward meets each at
    // its turn. They take nothing from texts, and the text pointer stays where it is.
    if (blank != sheet.blanks.end() && blank->slot == k) {
      blanks.assign(blank->length, ' ');
      ++blank;
      if (!item.text.Assign(blanks)) throw std::bad_alloc();
      return;
    }
    const size_t size = std::strlen(text) + 1;
    if (!item.text.Assign(std::string_view(text, size - 1))) throw std::bad_alloc();
    text += size;
  };
  for (int i = 0; i < count; ++i) put(page.Items[i], static_cast<size_t>(i));
  for (int line = 0; line < 2; ++line) put(page.Items[kMaxPageItems - 1 - line], static_cast<size_t>(count + line));
  for (int line = 0; line < 2; ++line) {
    const size_t size = std::strlen(text);
    std::memset(page.OcrLines[line], 0, kOcrLineSize);
    // The line is zeroed first and at most kOcrLineSize - 1 bytes are copied, so it always ends
    // with a NUL.
    std::memcpy(page.OcrLines[line], text, std::min<size_t>(size, kOcrLineSize - 1));
    text += size + 1;
  }
  page.PageReady = 1;
}

// The sheet's marked slots, on the page it was put on.
void ShowInPlace(PageSheet& page, const KeptReceipt::Sheet& sheet, const std::string& marker, const std::string& text) {
  // Works only on a sheet freshly put on the page: once a label has replaced the marker, the
  // ending is no longer found.
  for (const int slot : sheet.marked) PutInPlace(page.Items[slot], marker, text);
}

}  // namespace

// With prefecture setting 40, PrintReceiptPages may build a variant during the print, which kept
// pages could not supply.
bool ReceiptPrinting::CanKeep() const { return Settings.ken != 40 && !ElectronicClaimMode; }

bool ReceiptPrinting::KeepForLater(KeptReceipt& kept, const std::string& marker) {
  // An empty marker is refused because every text would count as ending with it.
  if (!CanKeep() || marker.empty()) return false;
  kept = KeptReceipt();
  kept.marker = marker;
  // Done before the pages are taken, while the state is still as the build left it; drawing
  // continuation sheets changes it.
  KeepTallyLine(engine_, kept);
  return KeepPages(kept);
}

void KeepTallyLine(const ReceiptEngine& engine, KeptReceipt& kept) {
  kept.tallyProblems.clear();
  kept.tallyLine = FormatTallyLine(TallyValuesOf(engine.State()), kept.tallyProblems) + "\r\n";
}

bool ReceiptPrinting::KeepPages(KeptReceipt& kept) {
  ReceiptState& s = engine_.State();
  PageSheet& page = engine_.Page();
  kept.templatePath = engine_.TemplatePath;
  kept.continuous = page.ContinuousFlag;
  kept.sheets.clear();
  if (!TakeSheet(page, kept.marker, kept.sheets.emplace_back())) return false;
  // Each pass draws over the page that TakeSheet has just emptied, and the loop ends when
  // DrawContinuationSheet clears PendingSheets.
  while (s.RemarkText.PendingSheets) {
    (void)DrawContinuationSheet(engine_);
    // A continuation sheet that does not fit leaves the receipt to be
    // built again for its print, its sheets drawn then.
    if (!TakeSheet(page, kept.marker, kept.sheets.emplace_back())) return false;
  }
  return true;
}

namespace {

// What a block of n bytes takes of the heap: the allocator adds a word and
// rounds up to 16 bytes, 32 at the least (nothing for no block).
size_t HeapBlock(size_t n) { return n == 0 ? 0 : std::max<size_t>(32, (n + 8 + 15) & ~size_t{15}); }
// A string keeps a short text in itself.
size_t HeapOf(const std::string& s) { return s.capacity() > 15 ? HeapBlock(s.capacity() + 1) : 0; }

}  // namespace

size_t KeptReceipt::Sheet::HeapBytes() const {
  // The flags are counted as bits in words of 64: a capacity of 100 needs 2 words, or 16 bytes,
  // and takes a block of 32.
  return HeapBlock(places.capacity() * sizeof(Place)) + HeapBlock((hasText.capacity() + 63) / 64 * 8) +
         HeapOf(texts) + HeapBlock(blanks.capacity() * sizeof(Blank)) + HeapBlock(marked.capacity() * sizeof(int));
}

size_t KeptReceipt::Bytes() const {
  // The receipt stands in a block of its own with the count of its shared
  // pointer.
  size_t bytes = HeapBlock(sizeof(KeptReceipt) + 16) + HeapOf(templatePath) + HeapOf(marker) + HeapOf(tallyLine) +
                 HeapOf(tallyProblems) + HeapBlock(sheets.capacity() * sizeof(Sheet)) + claimBytes;
  // The Sheet objects themselves are already counted through the capacity of sheets; this adds
  // what they own.
  for (const Sheet& sheet : sheets) bytes += sheet.HeapBytes();
  return bytes;
}

void ReceiptPrinting::ShowKept(const KeptReceipt& kept, const std::string& shown) {
  // Shows the first sheet alone and changes nothing in kept, so a receipt may be shown repeatedly
  // and printed afterwards.
  if (kept.sheets.empty() || kept.printed) return;
  PageSheet& page = engine_.Page();
  PutOnPage(page, kept.sheets.front());
  ShowInPlace(page, kept.sheets.front(), kept.marker, shown);
  engine_.Host().PageChanged();
}

bool ReceiptPrinting::CanPrintKept(const KeptReceipt& kept) const {
  const PageSheet& page = engine_.Page();
  // Kept items carry positions made for one template and one form setting, so both must still be
  // the engine's current ones.
  return page.TemplateLoaded && kept.templatePath == engine_.TemplatePath && kept.continuous == page.ContinuousFlag &&
         !kept.sheets.empty() && !kept.printed;
}

int ReceiptPrinting::PrintKept(KeptReceipt& kept, const char* title, const std::string& label, TallyFile file,
                               std::string& problems) {
  const int printed = PrintKeptPages(kept, title, label);
  TallyKept(kept, file, problems);
  return printed;
}

int ReceiptPrinting::PrintKeptPages(KeptReceipt& kept, const char* title, const std::string& label) {
  PageSheet& page = engine_.Page();
  int printed = 0;
  // Set before the first page goes out, so that even a print that fails makes CanPrintKept refuse
  // this receipt from then on.
  kept.printed = true;
  for (size_t i = 0; i < kept.sheets.size(); ++i) {
    PutOnPage(page, kept.sheets[i]);
    ShowInPlace(page, kept.sheets[i], kept.marker, label);
    // Only the first sheet goes through ShowDialogOnce; later ones follow the setting, as in
    // PrintContinuationSheets.
    printed += PrintPage(title, i == 0 ? ShowDialogOnce() : PrinterDialogSetting() != 0);
  }
  engine_.Host().PageChanged();
  return printed;
}

void ReceiptPrinting::TallyKept(const KeptReceipt& kept, TallyFile file, std::string& problems) {
  // Problems found when the line was formatted are told now, together with the line they concern.
  problems += kept.tallyProblems;
  (void)AppendTally(file, kept.tallyLine);
}

int ReceiptPrinting::PrintContinuationSheets(bool countSheets) {
  int printed = 0;
  const bool dialog = PrinterDialogSetting() != 0;
  // DrawContinuationSheet updates PendingSheets on each pass, which is what ends this loop.
  while (engine_.State().RemarkText.PendingSheets) {
    if (countSheets) ++SheetCount;
    (void)DrawContinuationSheet(engine_);
    const std::string title(ChartHeader(engine_.State().Chart).ChartName());
    printed += PrintPage(title.c_str(), dialog);
  }
  return printed;
}
