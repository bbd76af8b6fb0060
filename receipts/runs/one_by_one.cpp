/*
 * Takes charts singly by typed name: builds the receipt, shows it and either prints it or, in
 * closing mode, waits for a click that can mark the chart closed. PrintClaims leaves the chart and
 * the page in the engine, and ClickReceipt and its helpers work on what it left there, so a click
 * counts only while ClosingMode is set. The closing mark is a '*' right after the chart's 0x1A end
 * byte. The same mark decides which charts the unclosed list leaves out, and a pick from that list
 * is handed on in PickedLine.
 */
#include "receipts/runs/one_by_one.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/chart_store.h"
#include "core/closing_mark.h"
#include "core/folder_services.h"
#include "core/input_file.h"
#include "core/pick_list_dialogs.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/monthly_run.h"
#include "receipts/runs/receipt_print.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kNameLength = 50;
constexpr int kChartNameHelp = 61315;
// Bytes in one record of the list dialog, closing zero included, so a line holds at most 61.
constexpr int kUnclosedWidth = 62;
constexpr int kUnclosedLines = 4000;
constexpr int kUnclosedListId = 32615;
constexpr int kUnclosedListHelp = 6170;

// Reads at most 11 characters, from byte 9, or from byte 10 when the text opens with a 0x04 byte.
// It stops early at '!', a line break, 0x1A or a zero, so a short header never runs into what
// follows.
long MonthOfStream(const char* text) {
  const int start = text[0] == 0x04 ? 1 : 0;
  std::string header;
  for (int i = start + 9; i < start + 20; ++i) {
    const char c = text[i];
    if (c == '!' || c == '\x1A' || c == '\0' || c == '\r' || c == '\n') break;
    header += c;
  }
  return ParseYearMonth(header.c_str());
}

int StreamLength(const char* text, int size) {
  const void* end = std::memchr(text, '\x1A', static_cast<size_t>(size));
  return end ? static_cast<int>(static_cast<const char*>(end) - text) : size;
}

}  // namespace

ChartByChart::ChartByChart(ReceiptEngine& engine, ReceiptPrinting& printing) : engine_(engine), printing_(printing) {}

// With 0x1A at byte 40, a '*' at byte 41 means closed. Without a 0x1A the length equals size, the
// bound fails and the chart counts as open, with nothing read past the buffer.
bool ChartByChart::IsClosed(const char* recordText, int size) {
  const int end = StreamLength(recordText, size);
  return end + 1 < size && recordText[end + 1] == '*';
}

void ChartByChart::CloseClaims() {
  engine_.Page().ClosingMode = 1;
  PrintClaims();
}

// Asks for one chart after another until the user cancels, a chart fails to read or a build
// returns a negative result. In closing mode it returns after one receipt, and ClickReceipt
// carries on from there.
void ChartByChart::PrintClaims() {
  PageSheet& page = engine_.Page();
  ReceiptState& s = engine_.State();
  ReceiptHost& host = engine_.Host();
  page.ContinuousFlag = 0;
  StripTrailingEof(TallyFilePath(TallyFile::kOrdinary));
  for (;;) {
    char typed[kNameLength] = {};
    const OneLineQuestion question{page.ClosingMode ? "レセプトの〆" : "レセプトのプリント", "ファイル名を入れて下さい。",
                                   kNameLength, kChartNameHelp};
    if (host.Ask(question, typed) != IDOK) return;
    page.PageReady = 0;
    host.PageChanged();

    // The letters after the name hold for this receipt only.
    std::string name(typed, strnlen(typed, sizeof typed));
    s.OptionH = 0;
    // "a12 hh" gives the name "a12" and OptionH 2: the name ends at the first space or slash, and
    // each 'h' from there on counts. An 'h' inside the name itself does not.
    const size_t cut = name.find_first_of(" /");
    if (cut != std::string::npos) {
      s.OptionH = static_cast<int>(std::count(name.begin() + static_cast<long>(cut), name.end(), 'h'));
      name.resize(cut);
    }
    if (!engine_.ReadChart(name.c_str(), true)) return;
    SplitThirdPayer(s.Chart);

    std::string message;
    page.PageReady = 1;
    s.MonthSegment = 1;
    const int result = engine_.BuildReceipt(message, page.ClosingMode, 1);
    // A negative result means no receipt to print and ends the loop below; a positive one only
    // adds a request to the message and goes on to the print.
    if (result < 0) message += "プリントしませんでした。";
    else if (result > 0) message += "してください。";
    if (!message.empty()) host.Tell(message.c_str(), nullptr, MB_OK);
    // The closing pass waits for the click on the receipt shown.
    if (page.ClosingMode || result < 0) return;

    if (!Settings.printerdisable) {
      // Any answer but Yes goes back to the name question and skips the continuation sheets too.
      if (host.Tell("印刷しますか。", nullptr, MB_YESNO) != IDYES) continue;
      std::string problems;
      (void)printing_.PrintReceipt(typed, TallyFile::kOrdinary, problems);
      if (!problems.empty()) host.Tell(problems.c_str(), nullptr, MB_OK);
    }
    (void)printing_.PrintContinuationSheets(true);
  }
}

// Pending continuation sheets come first, one a click, so the closing question waits until the
// last has been shown. Declining the mark opens the chart in the editor instead; in CheckMode the
// question is left out and the editor opens straight away.
ChartByChart::Click ChartByChart::ClickReceipt() {
  PageSheet& page = engine_.Page();
  ReceiptState& s = engine_.State();
  if (!page.ClosingMode) return Click::kIgnored;
  if (s.RemarkText.PendingSheets) {
    (void)DrawContinuationSheet(engine_);
    return Click::kNextSheet;
  }
  if (!page.CheckMode && engine_.Host().Tell("〆マークをつけますか。", nullptr, MB_YESNO) == IDYES) {
    MarkShownChart();
    page.PageReady = 0;
    engine_.Host().PageChanged();
    return Click::kAskNext;
  }
  EditShownChart();
  page.PageReady = 0;
  page.ClosingMode = 1;
  engine_.Host().PageChanged();
  return page.CheckMode ? Click::kDone : Click::kAskNext;
}

void ChartByChart::MarkShownChart() {
  ReceiptState& s = engine_.State();
  ReceiptHost& host = engine_.Host();
  const ChartHeader header(s.Chart);
  const std::string place(header.Place());
  const std::string own = std::string(Settings.wpath[0]) + place;
  // The mark goes to the file in the first work folder, so the chart read must be that very file.
  // Both sides pass through LinuxPath, which keeps a mere difference in spelling from counting as
  // another chart.
  if (place.empty() || files::LinuxPath(own) != files::LinuxPath(engine_.ChartPath())) {
    const std::string message = std::string(engine_.ChartPath()) + " は今月のカルテではありませんので〆マークはつけません。";
    host.Tell(message.c_str(), nullptr, MB_OK);
    return;
  }
  // The chart as it lies now: a mark set since it was read counts.
  std::string bytes;
  if (files::ReadFile(own, bytes)) {
    const size_t eof = bytes.find('\x1A');
    if (eof != std::string::npos && eof + 1 < bytes.size() && bytes[eof + 1] == '*') {
      const std::string message = place + " には〆マークがついています。";
      host.Tell(message.c_str(), nullptr, MB_OK);
      return;
    }
  }
  // Noted first, so that a closing cut short between the folders is
  // finished by the next start. The own chart first: the notice goes out
  // only for a chart that was marked.
  ClosingNote note(host.Owner(), place);
  if (!note.Noted()) return;
  if (!AppendClosingMark(host.Owner(), own)) {
    const std::string message = own + " file can not open";
    host.Tell(message.c_str(), nullptr, MB_OK);
    return;
  }
  (void)SendClosingMark(host.Owner(), "xsime" + place + "\r\n\x1A");
}

void ChartByChart::EditShownChart() {
  char editor[256];
  if (!GetExtraSetting("editor", editor, sizeof editor)) return;
  ReceiptHost& host = engine_.Host();
  const std::string place(ChartHeader(engine_.State().Chart).Place());
  const std::string path = std::string(Settings.wpath[0]) + place;
  // The editor is not waited for, so the question below comes up while it may still be open. Yes
  // sends the file as it lies on disk at that moment.
  const int err = process::Start(editor, {files::LinuxPath(path)}, "", process::Wait::No);
  if (err != 0) {
    const std::string message = "プログラムは実行できません。 ErrNo=" + std::to_string(err);
    host.Tell(message.c_str(), nullptr, MB_OK);
    return;
  }
  if (host.Tell("送りますか？", "送信", MB_YESNO) != IDYES) return;
  // Read into buffers of its own, leaving the engine's chart untouched.
  std::unique_ptr<ChartBuffers> chart(new ChartBuffers);
  char name[256];
  if (!sjis::CopyBounded(name, sizeof name, path)) return;
  InputFile read(host.Owner(), name, *chart, true, true);
  if (read.ok()) (void)SendFile(host.Owner(), *chart);
}

std::vector<std::string> ChartByChart::UnclosedChartLines() {
  std::vector<std::string> lines;
  const int claim = engine_.State().Claim.YearMonth;
  // One folder for each counter line, first and last included: a last line two past the first
  // gives 3, folders a to c. The clamp keeps the letters within a to z.
  const int folders = std::clamp(ChartHedLastLine - (kChartHedFirstCounterLine - 1), 0, 26);
  std::unique_ptr<FolderRow[]> rows(new FolderRow[kFolderRowsMax]);
  std::unique_ptr<ChartBuffers> chart(new ChartBuffers);
  for (int f = 0; f < folders; ++f) {
    const char letter = static_cast<char>('a' + f);
    const std::string folder = std::string(Settings.wpath[0]) + letter;
    const int n = ListFolderSorted(rows.get(), kFolderRowsMax, folder, false);
    if (n <= 0) continue;
    const size_t letterLine = lines.size();
    lines.push_back(std::string(1, letter) + ":  ");
    for (int i = 0; i < n; ++i) {
      if (std::strchr(rows[i], '.')) continue;
      char path[256];
      if (!sjis::CopyBounded(path, sizeof path, folder + "\\" + rows[i])) continue;
      InputFile read(nullptr, path, *chart, false, true);
      if (!read.ok()) continue;
      SplitThirdPayer(*chart);
      const char* text = chart->recordText;
      // The length test comes first, so a chart too short to hold its month field is never dated.
      if (StreamLength(text, kRecordTextSize) <= 11 || IsClosed(text, kRecordTextSize)) continue;
      // Charts of months after the claim month are not due yet; earlier ones still open are
      // listed.
      if (MonthOfStream(text) > claim) continue;
      const ChartHeader header(*chart);
      const std::string name(header.ChartName());
      // The '*' parts chart name from patient name, and ListUnclosedCharts cuts at it again.
      lines.push_back(sjis::Cut(name.substr(0, name.find('(')) + "*" + std::string(header.PatientName()) + "  ",
                                kUnclosedWidth - 1));
      if (static_cast<int>(lines.size()) >= kUnclosedLines) return lines;
    }
    // No line was added after the folder's letter, so it gets the "none" text.
    if (lines.size() == letterLine + 1) lines[letterLine] += "     ありません。";
  }
  return lines;
}

void ChartByChart::ListUnclosedCharts() {
  const std::vector<std::string> lines = UnclosedChartLines();
  std::string records(static_cast<size_t>(kUnclosedWidth) * (lines.size() + 1), '\0');
  for (size_t i = 0; i < lines.size(); ++i) records.replace(i * kUnclosedWidth, lines[i].size(), lines[i]);
  int picked = 1;
  static const int kTabs[] = {0};
  FnDisplayDialog dialog(engine_.Host().Owner(), kUnclosedListId, records.data(), kTabs, &picked, kUnclosedWidth,
                         kUnclosedListHelp);
  dialog.SetCaption("〆マークのついていないファイルです。");
  // A choice comes back as zero or a negated line number: 0 is the first line, -5 the sixth. The
  // starting value 1 therefore means nothing was picked.
  if (dialog.Execute() != IDOK || picked > 0) {
    PickedLine[0] = '\0';
    return;
  }
  const size_t index = static_cast<size_t>(-picked);
  if (index >= lines.size()) return;
  const std::string& line = lines[index];
  const size_t star = line.find('*');
  // Folder letter lines carry no '*', so picking one clears PickedLine as a cancel does.
  if (star == std::string::npos || star < 2) {
    PickedLine[0] = '\0';
    return;
  }
  (void)sjis::CopyBounded(PickedLine, sizeof PickedLine, "\t\t\t" + line.substr(2, star - 2));
}
