/*
 * Turns the open visit's drug groups into a prescription: body lines for the paper, a text block
 * for the day's file, and a preview window that prints. IssuePrescriptionSlip asks what is wanted,
 * books the slip fee if told to, and hands the chosen mode bits to ShowPrescriptionPrint. The
 * window then works by posted messages: SetupWindow posts the build, the build fills Body and
 * Texts, places the fields and appends to the file, and the print question follows once the page
 * has been painted. Body and Texts are filled once and then feed both the file and the page.
 * Building may also write a usage into the chart, so it is not a plain read of the record.
 */
#include "record/prescription_slip.h"

#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "core/program_state.h"
#include "core/reference_tables.h"
#include "core/rp_printer.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/controls.h"
#include "platform/frame_window.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/usage_dialog.h"
#include "record/visit_drug_groups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Both messages are posted to the window itself, so that the work starts from the message loop
// after SetupWindow or Paint has returned.
constexpr unsigned kBuildMessage = WM_USER + 60;
constexpr unsigned kAskMessage = WM_USER + 61;

std::string Cut(std::string text, size_t bytes) {
  text.resize(sjis::SafeCutLength(text, bytes));
  return text;
}

// Conversion happens in a fixed 256-byte buffer. A text that does not fit, or that fails to
// convert, comes back unchanged, so callers always have something to print.
std::string FullWidth(std::string text) {
  char buffer[256];
  if (!sjis::CopyBounded(buffer, sizeof buffer, text)) return text;
  if (ToFullWidth(buffer, sizeof buffer) != 0) return text;
  return buffer;
}

// Counts characters, not bytes: a two-byte character is one. BuildSlipBody doubles the result to
// get the width of a full-width name.
size_t CharCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i = sjis::NextChar(text, i)) ++n;
  return n;
}

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The quantity as the file (and the full-width slip) shows it: "l" as "L",
// cut after an "m" written "mL", the unit letter as its text, full width.
std::string QuantityText(std::string_view line, size_t nameEnd) {
  // The gap between name and quantity may be several spaces. A line without a quantity ends up
  // with an empty text.
  size_t p = nameEnd;
  while (p < line.size() && line[p] == ' ') ++p;
  std::string_view rest = line.substr(p);
  std::string out;
  // Steps by whole characters, because the second byte of a Shift-JIS character can equal "l" or
  // "m". For "10ml" the loop copies "10", writes "mL" at the "m" and stops, so the "l" is not
  // added again.
  for (size_t i = 0; i < rest.size();) {
    size_t n = sjis::CharLength(rest, i);
    if (n == 1 && rest[i] == 'm') {
      out += "mL";
      break;
    }
    if (n == 1 && rest[i] == 'l')
      out += 'L';
    else
      out.append(rest.substr(i, n));
    i += n;
  }
  // Skips the leading number, so that just the one character behind it is tried as a unit letter.
  // A two-byte character there is already readable text and is left alone.
  size_t d = 0;
  while (d < out.size() && IsDigitOrPoint(out[d])) ++d;
  if (d < out.size() && !sjis::IsLeadByte(static_cast<unsigned char>(out[d]))) {
    const char* letter = std::strchr(Units.letters, out[d]);
    // strchr also matches the terminator of the letter list, hence the test of *letter before the
    // index is used.
    if (letter && *letter) out.replace(d, 1, Units.texts[letter - Units.letters]);
  }
  return FullWidth(out);
}

// The record line as the half-width slip shows it: an "m" after the name
// written "mL" (cut there) and the unit letter as its text.
std::string HalfWidthLine(std::string_view line, size_t nameEnd) {
  std::string text(line);
  // The search starts behind the name, so an "m" within the drug's name does not cut the line.
  size_t m = sjis::FindChar(text, 'm', nameEnd);
  if (m != std::string::npos) text = text.substr(0, m) + "mL";
  // The extra 64 bytes leave room for a unit letter to grow into its text. A line that still does
  // not fit is returned with its letter unreplaced.
  char buffer[kRecordLineWidth + 64];
  if (!sjis::CopyBounded(buffer, sizeof buffer, text)) return text;
  NormalizeUnit(buffer, sizeof buffer);
  return buffer;
}

// Gives the count for "p" as days and for "s" as times; other kinds get a bare "*" and their count
// is not shown. A negative count prints as 0.
std::string DaysLine(char kind, long days, bool fullWidth) {
  char text[64];
  std::string digits = std::to_string(days < 0 ? 0 : days);
  if (fullWidth) digits = FullWidth(digits);
  if (kind == 'p')
    std::snprintf(text, sizeof text, "      Ｘ %s 日分    ", digits.c_str());
  else if (kind == 's')
    std::snprintf(text, sizeof text, "      Ｘ  %s 回分   ", digits.c_str());
  else
    std::snprintf(text, sizeof text, "      * ");
  return text;
}

// Returns a copy, so the text does not depend on the temporary ChartHeader it was read through.
std::string Line(const ChartBuffers& chart, HeaderLine line) { return std::string(ChartHeader(chart).Trimmed(line)); }

// An unknown letter gives an empty name, and the date is then printed without an era.
const char* EraName(char letter) {
  switch (letter) {
    case 'h': return "平成";
    case 'm': return "明治";
    case 'r': return "令和";
    case 's': return "昭和";
    case 't': return "大正";
    default: return "";
  }
}

}  // namespace

// Each group is first built in its own pair of lists and joined to the body once it is known to
// fit, so a group is never printed in part. The heading number, too, is counted up just for groups
// that went in.
SlipBody BuildSlipBody(ChartBuffers& chart, int length, bool fullWidth, const UsageQuestion& ask, int* lastKind) {
  SlipBody body;
  if (lastKind) *lastKind = 0;
  int visit = FindOpenVisit(chart, length);
  if (visit < 0) return body;
  int numbers[4] = {0, 0, 0, 0};  // oral, as needed, home use, external
  for (const DrugItem& item : VisitDrugItems(chart, visit, length, 'B', 0)) {
    // A group without its drug lines or its summary line cannot be laid out; it is passed over
    // before lastKind is touched.
    if (item.firstLine < 0 || item.summaryLine < 0) continue;
    if (lastKind) *lastKind = item.kind;
    // A copy of the summary line: storing a usage further down changes the chart, not the text
    // examined here.
    std::string summary(RecordLine(chart, item.summaryLine));

    char heading[32];
    // A "c" group counts as home use when its summary line holds a "z"; otherwise it is external.
    // The slot picks both the heading and the running number, so each sort is numbered from 1 by
    // itself.
    bool homeUse = item.kind == 'c' && sjis::FindChar(summary, 'z') != std::string::npos;
    int slot = item.kind == 'p' ? 0 : item.kind == 's' ? 1 : homeUse ? 2 : 3;
    static const char* const kHeadings[4] = {"内服薬 %d", "頓服薬 %d", "在宅用 %d", "外用薬 %d"};
    std::snprintf(heading, sizeof heading, kHeadings[slot], numbers[slot] + 1);

    // Finds the widest name of the group so that the quantities line up, at two bytes for each
    // full-width character. With names of 5 and 8 characters the width is 16, and the first name,
    // 10 bytes long, gets 6 spaces.
    size_t nameWidth = 0;
    for (int line = item.firstLine; line < item.summaryLine; ++line) {
      std::string_view text = RecordLine(chart, line);
      nameWidth = std::max(nameWidth, 2 * CharCount(text.substr(0, sjis::FindChar(text, ' '))));
    }
    std::vector<std::string> printed{heading}, file{heading};
    for (int line = item.firstLine; line < item.summaryLine; ++line) {
      std::string_view text = RecordLine(chart, line);
      // A line without a space is all name; the limit turns "not found" into the line's length.
      size_t nameEnd = std::min(sjis::FindChar(text, ' '), text.size());
      std::string name = FullWidth(std::string(text.substr(0, nameEnd)));
      if (name.size() < nameWidth) name.append(nameWidth - name.size(), ' ');
      std::string drug = name + "    " + QuantityText(text, nameEnd);
      // The file gets the full-width form whatever the print mode is. The printed form is indented
      // by three bytes before the cut, so a long drug line can lose its end there sooner than in
      // the file.
      file.push_back(Cut(drug, kSlipLineBytes));
      printed.push_back(Cut("   " + (fullWidth ? drug : HalfWidthLine(text, nameEnd)), kSlipLineBytes));
    }

    StoredUsage stored = ReadStoredUsage(summary);
    // One narcotic group marks the whole slip; PlaceFields then also fills the address and the
    // star text 0.
    if (stored.narcotic) body.narcotic = true;
    std::string usage;
    if (stored.hasUsage) {
      usage = std::string(stored.text);
    } else if (ask) {
      // The question shows the heading and the drugs; the line with the days is not yet among
      // them.
      std::string lines;
      for (const std::string& l : printed) lines += l + "\n";
      usage = Cut(ask(lines, static_cast<int>(printed.size())), kSlipUsageBytes);
      // Kept with the chart so that the next slip of the visit does not ask.
      size_t at = stored.afterPoints;
      // Room is needed for the "b", the text and the closing zero. A 12-byte usage at position 20
      // takes bytes 20 to 33, so the line must hold 34. If it does not fit, the usage is still
      // printed this time but not kept.
      if (!usage.empty() && stored.nothingAfter && at + 2 + usage.size() <= kRecordLineWidth) {
        char* slotLine = chart.recordLines[item.summaryLine];
        slotLine[at] = 'b';
        std::memcpy(slotLine + at + 1, usage.data(), usage.size());
        slotLine[at + 1 + usage.size()] = '\0';
      }
    }
    // A stored usage has not passed the 30-byte cut of an answer, so it is limited here. With a
    // three-digit full-width count the days text takes 24 bytes, and 33 more fill the 57 of a line
    // exactly.
    usage = Cut(usage, 33);
    file.push_back(Cut(DaysLine(item.kind, item.days, true) + usage, kSlipLineBytes));
    printed.push_back(Cut(DaysLine(item.kind, item.days, fullWidth) + usage, kSlipLineBytes));
    printed.emplace_back();

    // The one line over the limit is the empty line after the last group, which is removed at the
    // end. The first group that does not fit ends the body, even if a later, shorter one would
    // have fitted.
    if (body.printed.size() + printed.size() > kSlipBodyLines + 1) {
      body.cut = true;
      break;
    }
    ++numbers[slot];
    body.printed.insert(body.printed.end(), printed.begin(), printed.end());
    body.file.insert(body.file.end(), file.begin(), file.end());
  }
  if (!body.printed.empty() && body.printed.back().empty()) body.printed.pop_back();
  return body;
}

SlipTexts MakeSlipTexts(const ChartBuffers& chart, int length, int lateElderly, bool blankDate,
                        const TodayInfo& today) {
  SlipTexts texts;
  // Age class and birth date are judged by the month of the visit; today's month, written as
  // 202405 for May 2024, stands in when there is no open visit or its month cannot be read.
  int visit = FindOpenVisit(chart, length);
  long yearMonth = visit >= 0 ? VisitYearMonth(chart, visit) : -1;
  if (yearMonth < 0) yearMonth = static_cast<long>(today.year) * 100 + today.month;
  char text[160];

  std::string birth = Line(chart, HeaderLine::BirthDate);
  DateYmd date;
  // A date that cannot be read is set back to the default value, so no half-read parts are
  // printed.
  if (ParseEraDate(birth, date, static_cast<int>(yearMonth / 100), 0) <= 0) date = DateYmd();
  std::snprintf(text, sizeof text, "%s %d 年 %d 月 %d 日", birth.empty() ? "" : EraName(birth[0]), date.year,
                date.month, date.day);
  texts.birth = text;

  std::snprintf(text, sizeof text, "%8s", Line(chart, HeaderLine::InsurerNumber).c_str());
  texts.insurer = text;

  std::string symbol = Line(chart, HeaderLine::CardSymbol), number = Line(chart, HeaderLine::CardNumber);
  // An underscore separates the card number from its branch number: "123_01" is printed as
  // "123(枝番)01".
  size_t bar = sjis::FindChar(number, '_');
  if (bar != std::string::npos)
    std::snprintf(text, sizeof text, "%-6s・%s(枝番)%s", symbol.c_str(), number.substr(0, bar).c_str(),
                  number.substr(bar + 1).c_str());
  else
    std::snprintf(text, sizeof text, "%-6s ・ %s", symbol.c_str(), number.c_str());
  texts.symbol = text;

  // A number in brackets is the patient's share itself; without brackets the share is what the
  // benefit leaves of ten. So "7" gives 3, while "8(1" gives 1.
  std::string benefit = Line(chart, HeaderLine::Benefit);
  size_t open = benefit.find('(');
  int share = open != std::string::npos ? std::atoi(benefit.c_str() + open + 1) : 10 - std::atoi(benefit.c_str());
  std::snprintf(text, sizeof text, "負担割合 %d割", share == 0 ? 10 : share);
  texts.burden = text;

  texts.insured = Line(chart, HeaderLine::Insured) == "本人" ? "被保険者" : "被扶養者";

  if (blankDate)
    texts.date = "令和     年     月     日";
  else {
    // The era year is the calendar year less 2018, so 2024 is year 6. The date is today's, not
    // that of the visit.
    std::snprintf(text, sizeof text, "令和  %d  年  %d  月  %d  日", today.year - 2018, today.month, today.day);
    texts.date = text;
  }

  // Classes without a mark leave the text empty, and the slip's "b" field then stays blank.
  switch (AgeBurdenClass(chart.header, static_cast<int>(yearMonth), lateElderly)) {
    case 1:
    case 6: texts.ageMark = "（高９）"; break;
    case 2:
    case 7: texts.ageMark = "（高８）"; break;
    case 5: texts.ageMark = "（３歳）"; break;
    default: break;
  }
  return texts;
}

// The header lines are written even when they are empty, so each keeps its place in the block.
// Remarks have no fixed place: they follow the body, marked by "!", and are left out when empty.
std::string PrescriptionFileText(const ChartBuffers& chart, const SlipTexts& texts, const SlipBody& body) {
  std::string out = "$" + Line(chart, HeaderLine::ChartName) + "\r\n";
  for (const std::string& line :
       {Line(chart, HeaderLine::PatientName), texts.birth, texts.insurer, texts.symbol,
        Line(chart, HeaderLine::FirstPayer), Line(chart, HeaderLine::FirstRecipient),
        texts.insured + "    " + texts.burden, Line(chart, HeaderLine::Sex), texts.date})
    out += line + "\r\n";
  for (const std::string& line : body.file) out += line + "\r\n";
  for (HeaderLine remark : {HeaderLine::LabourInsuranceNumber, HeaderLine::Remarks})
    if (!Line(chart, remark).empty()) out += "!" + Line(chart, remark) + "\r\n";
  out += "&\r\n";
  return out;
}

std::string PrescriptionFileName(const TodayInfo& today) {
  char name[32];
  std::snprintf(name, sizeof name, "Syoho%02d%02d.txt", today.month % 100, today.day % 100);
  return name;
}

bool AppendPrescriptionFile(const std::string& text, const TodayInfo& today) {
  std::string path = std::string(Settings.wpath[0]) + PrescriptionFileName(today);
  // If the old end byte cannot be removed nothing is appended, so no prescription is put behind
  // it.
  if (files::FileExists(path) && !files::StripTrailingEofByte(path)) return false;
  return files::AppendToFile(path, text);
}

// ---- the slip window

DEFINE_RESPONSE_TABLE(RpprWindow, PpWdw,
  EV_MESSAGE(kBuildMessage, EvBuild),
  EV_MESSAGE(kAskMessage, EvAsk));

RpprWindow::RpprWindow(DwWindowCl* client, const char* title, int mode)
    : PpWdw(title, client), Client(client) {
  BlankDate = (mode & kSlipBlankDate) != 0;
  FullWidth = (mode & kSlipFullWidth) != 0;
  std::string folder = Settings.wpath[0];
  std::string path = folder + "rp.tmp";
  // The special template is used when three things agree: insurance of the public-only category, a
  // first payer number beginning with "12", and the file being there. In other cases "rp.tmp"
  // stays.
  if (client && InsuranceCategory(client->Chart.header) == kCategoryPublicOnly &&
      Line(client->Chart, HeaderLine::FirstPayer).compare(0, 2, "12") == 0 && files::FileExists(folder + "rpseiho.tmp"))
    path = folder + "rpseiho.tmp";
  (void)sjis::CopyBounded(TemplatePath, sizeof TemplatePath, path);
}

RpprWindow::~RpprWindow() = default;

void RpprWindow::SetupWindow() {
  PpWdw::SetupWindow();
  // Without a template the window closes before BuildPending is set, so nothing is asked and the
  // day's file is not touched.
  if (!TemplateLoaded || TemplateFields.empty()) {
    CloseSlip();
    return;
  }
  ClosingMode = 0;
  CheckMode = 0;
  // The build asks questions and writes the day's file: it runs once, after
  // the window is up, and never from a repaint.
  BuildPending = true;
  PostMessage(kBuildMessage);
}

LRESULT RpprWindow::EvBuild(WPARAM, LPARAM) {
  BuildPrescription();
  return 0;
}

void RpprWindow::Paint(TDC& dc, bool, const TRect&) {
  ShowPage(dc);
  // The slip is on the screen now: the clerk sees what would be printed
  // before being asked. The question cannot run inside the paint itself;
  // the build asks it after a paint of its own.
  if (!AskPending || buildPainting_) return;
  // Cleared before posting, so that another paint arriving before the message is handled does not
  // ask twice.
  AskPending = false;
  PostMessage(kAskMessage);
}

LRESULT RpprWindow::EvAsk(WPARAM, LPARAM) {
  PrintSlip();
  return 0;
}

void RpprWindow::DrawPage(TDC& dc) { PpWdw::DrawPage(dc); }

void RpprWindow::BuildPrescription() {
  if (!BuildPending || !Client) return;
  // Cleared before the work starts: the usage questions run dialogs, and a second call in the
  // meantime must find nothing to do.
  BuildPending = false;
  for (int i = 0; i < FieldCount; ++i) FieldTable[i] = TemplateFields[static_cast<size_t>(i)];

  int kind = 0;
  // The body comes first because the fields placed later depend on it, the address for instance on
  // its narcotic mark. Usages answered here are also written into the client's chart.
  Body = BuildSlipBody(Client->Chart, Client->StreamLength, FullWidth,
                       [this](const std::string& lines, int count) {
                         return AskGroupUsage(this, lines, count, kSlipUsageBytes - 1);
                       },
                       &kind);
  // A visit without drug groups leaves the client's current kind as it was.
  if (kind) Client->CurrentKind = kind;
  TodayInfo today;
  GetToday(today);
  Texts = MakeSlipTexts(Client->Chart, Client->StreamLength, Client->LateElderly, BlankDate, today);

  PlaceFields();
  PageReady = 1;
  RenderPage(PageHeight / DisplayUnit, PageHeight / DisplayUnit);

  (void)AppendPrescriptionFile(PrescriptionFileText(Client->Chart, Texts, Body), today);
  // Printing is offered once the page has been painted on the screen: at
  // once where the window is on the screen already, else after the paint
  // that first shows it.
  AskPending = true;
  Invalidate();
  // A window not yet visible is not painted by UpdateWindow, and the count then stays the same.
  // AskPending remains set in that case and the first real Paint posts the question.
  // buildPainting_ keeps Paint from posting one during the paint forced here.
  const int paints = PaintCount();
  buildPainting_ = true;
  UpdateWindow();
  buildPainting_ = false;
  if (PaintCount() > paints && AskPending) {
    // Cleared before the question opens, since the message box can cause a repaint, which would
    // otherwise post the question again.
    AskPending = false;
    PrintSlip();
  }
}

void RpprWindow::PlaceFields() {
  const ChartBuffers& chart = Client->Chart;
  for (int i = 0; i < FieldCount; ++i) {
    CurrentField = i;
    const FieldDescriptor& f = FieldTable[i];
    int n = f.FieldNumber;
    switch (f.FieldCode) {
      case 'H': {
        HeaderLine line;
        // A number that names no header line leaves its field blank.
        if (!ChartHeader::LineOfNumber(n, line)) break;
        switch (line) {
          case HeaderLine::ChartName: AddItem(Line(chart, line).c_str(), 15); break;
          case HeaderLine::Address:
            // The patient's address is printed just on slips with a narcotic.
            if (Body.narcotic) AddItem(Line(chart, line).c_str(), 20);
            break;
          case HeaderLine::BirthDate: AddItem(Texts.birth.c_str(), 16); break;
          case HeaderLine::InsurerNumber: AddItem(Texts.insurer.c_str(), 20); break;
          case HeaderLine::CardSymbol: AddItem(Texts.symbol.c_str(), 20); break;
          case HeaderLine::Benefit: AddItem(Texts.burden.c_str(), 16); break;
          default: AddItem(Line(chart, line).c_str(), 20); break;
        }
        break;
      }
      case 'R':
        // Field n shows body line n, counted from 0. Fields beyond the body stay blank, and lines
        // for which the template has no field do not appear; PrintSlip compares the two counts to
        // warn the clerk.
        if (n >= 0 && static_cast<size_t>(n) < Body.printed.size()) AddItem(Body.printed[static_cast<size_t>(n)].c_str(), 20);
        break;
      case '*':
        if (n >= 0 && n < kTextTableSlots && (n != 0 || Body.narcotic)) AddItem(StarTexts[n].c_str(), 20);
        break;
      case 'b':
        if (!Texts.ageMark.empty()) AddItem(Texts.ageMark.c_str(), 24);
        break;
      case 'd': AddItem(Texts.date.c_str(), 18); break;
      case 'r':
        if (n == 2) AddItem(Texts.insured.c_str(), 16);
        break;
      default: break;
    }
  }
}

void RpprWindow::PrintSlip() {
  // Declining gives up the paper alone: the build has already appended the prescription to the
  // day's file.
  if (MessageBox(this, "印刷しますか。", "", MB_YESNO) != IDYES) {
    CloseSlip();
    return;
  }
  std::string title =
      Line(Client->Chart, HeaderLine::ChartName) + " " + Line(Client->Chart, HeaderLine::PatientName);
  // The paper follows the template's header line: "B" there asks for B5.
  PaperKind = kPaperA5Portrait;
  std::string text;
  if (files::ReadFile(TemplatePath, text)) {
    // The header line is taken to be the one with the first quotation mark. It is cut out from the
    // line break before it, or the start of the file, to the break after it, or the end. Without a
    // quotation mark, or if the file cannot be read, the paper stays A5.
    size_t quote = text.find('"');
    if (quote != std::string::npos) {
      size_t begin = text.rfind('\n', quote);
      begin = begin == std::string::npos ? 0 : begin + 1;
      size_t end = std::min(text.find('\n', quote), text.size());
      std::string_view header(text.data() + begin, end - begin);
      if (sjis::FindChar(header, 'B') != std::string_view::npos) PaperKind = kPaperB5Portrait;
    }
  }
  RpPrintout printout(title.c_str(), this);
  (void)Printer->PrintWindow(this, printout, ShowPrintDialog ? 1 : 0);
  int capacity = 0;
  // Each body field of the template counts as one line of room. The clerk is warned if the body
  // reaches that count or if whole groups were already left out while building.
  for (int i = 0; i < FieldCount; ++i) capacity += FieldTable[i].FieldCode == 'R';
  if (Body.cut || static_cast<int>(Body.printed.size()) >= capacity)
    MessageBox(this, "全部プリント出来ませんでした。調べて書き加えて下さい。", ApplicationBoxCaption(), MB_OK);
  CloseSlip();
}

// The close is posted, so the method that asked for it can finish before the window goes. It is
// sent to the frame where there is one, which takes the slip with it.
void RpprWindow::CloseSlip() { (GetParent() ? GetParent() : this)->PostMessage(WM_CLOSE); }

// ---- the command

namespace {

// The fee step: the visit's drug items lose their dispensing fee (from the
// first ":" of an item that names a drug group up to the item's end).
void DropDispensingFees(DwWindowCl& window, int visit) {
  // A view into the record text itself, so the shortened text is gathered apart and copied back at
  // the end. The caller must pass a visit that was found, as its start is used as an offset.
  std::string_view old(window.Chart.recordText + visit, static_cast<size_t>(window.StreamLength - visit));
  std::string text;
  bool drugItem = false, skipping = false;
  for (size_t i = 0; i < old.size(); ++i) {
    char c = old[i];
    if (c == '#') {
      // Looks ahead to the next "#" to judge the item as a whole before copying it. "#p1:25#b0:68"
      // becomes "#p1#b0:68": the first item names a drug group and loses its points, the second
      // does not and keeps them.
      size_t end = old.find('#', i + 1);
      std::string_view item = old.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
      drugItem = item.find_first_of("psc") != std::string_view::npos;
      skipping = false;
    } else if (c == ':' && drugItem) {
      skipping = true;
    }
    if (!skipping) text += c;
  }
  std::memcpy(window.Chart.recordText + visit, text.data(), text.size());
  // The text can only have become shorter or stayed equal, so it fits in place; length and end
  // byte must follow it, because later items are appended from there.
  window.StreamLength = visit + static_cast<int>(text.size());
  window.Chart.recordText[window.StreamLength] = kEofByte;
}

}  // namespace

void IssuePrescriptionSlip(DwWindowCl& window) {
  int visit = FindOpenVisit(window.Chart, window.StreamLength);
  int drugs = 0, slips = 0;
  // Without an open visit the loop does not run, which leads to the handwritten slip below.
  // Getting past that point therefore means that the visit was found.
  for (int i = visit < 0 ? window.StreamLength : visit; i < window.StreamLength; ++i) {
    char c = window.Chart.recordText[i];
    drugs += c == 'p' || c == 's' || c == 'c';
    slips += c == 'B';
  }
  int mode = 0;
  if (drugs == 0) {
    if (MessageBox(&window, "処方薬剤がありません\n内容手書きで印刷ならYESを押して下さい", "", MB_YESNO) != IDYES)
      return;
    // The handwritten form has a blank date and books no fee.
    ShowPrescriptionPrint(window, kSlipBlankDate);
    return;
  }
  if (MessageBox(&window, "処方箋料算定ならYESを\n処方箋印刷だけならNOを押して下さい", "", MB_YESNO) == IDYES) {
    ++window.SlipIssued;
    // A second fee is refused and the command ends without printing; to print again the clerk
    // answers NO to the question above.
    if (slips > 0) {
      MessageBox(&window, "すでに処方箋は出されています。", ApplicationBoxCaption(), MB_OK);
      return;
    }
    // The drug items are shortened before the fee is added, since AddSlipFee appends its item at
    // the new end of the record.
    DropDispensingFees(window, visit);
    window.OralDispensing = 0;
    window.InjectionDispensing = 0;
    window.ExternalDispensing = 0;
    if (window.EntryList) window.EntryList->AddString("処方箋");
    AddSlipFee(window);
  }
  int answer = MessageBox(&window, "本日付で印刷は「はい」日付空欄は「いいえ」中止は「キャンセル」", "", MB_YESNOCANCEL);
  // Cancelling here stops the printing; a fee booked above stays in the record.
  if (answer == IDCANCEL) return;
  if (answer == IDNO) mode |= kSlipBlankDate;
  // Just the presence of the setting is asked for, so no buffer is passed. Without it the slip is
  // half width and no question appears.
  if (GetExtraSetting("zensyoho", nullptr, 0)) {
    answer = MessageBox(&window, "全角文字で印刷は「はい」半角のままは「いいえ」中止は「キャンセル」", "", MB_YESNOCANCEL);
    if (answer == IDCANCEL) return;
    if (answer == IDYES) mode |= kSlipFullWidth;
  }
  ShowPrescriptionPrint(window, mode);
}

RpprWindow* ShowPrescriptionPrint(DwWindowCl& window, int mode) {
  // The printer dialog is offered for the first slip of a daily-record window; later ones print
  // without it.
  bool prompt = PrintDialogWanted == 1 && !window.PrinterPrompted;
  if (prompt) window.PrinterPrompted = true;
  auto* slip = new RpprWindow(&window, "処方箋", mode);
  slip->ShowPrintDialog = prompt;
  auto* frame = new TFrameWindow(&window, "処方せん", slip);
  // The frame holds the page at the preview's scale, where the program's
  // frames stand; a screen too small for it gets it as large as it holds.
  const int scale = DisplayRateScale();
  frame->Attr.X = FrameGeometry.x;
  frame->Attr.Y = FrameGeometry.y;
  frame->Attr.W = kPageWidth / scale;
  frame->Attr.H = kPageHeight / scale;
  // A null result means that the frame could not be created; IssuePrescriptionSlip does not use
  // the result.
  if (!frame->Create()) return nullptr;
  frame->Show();
  return slip;
}
