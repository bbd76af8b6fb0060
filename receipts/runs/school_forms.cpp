/*
 * Computes a pupil's month from the chart, asks the outcome of each disease, prints the form and
 * gathers the school's cover letter as it goes. RunSession drives it: StartSchool empties the
 * list, MakeHealthForm adds a summary line and disease lines, PrintCoverLetter fills the head,
 * prints and appends to the file. Chart, page and template path belong to the shared engine, so
 * the receipt steps must be done before the form's template is loaded. The list keeps its
 * structure in the first byte of a line: a blank means it belongs to the entry above, anything
 * else begins an entry.
 */
#include "receipts/runs/school_forms.h"

#include "core/chart_header.h"
#include "core/disease_record.h"
#include "core/era_date.h"
#include "core/folder_services.h"
#include "core/page_sheet.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFieldSize = 20;
// Indexed by DiseaseOutcome. The two empty words stand for kNotCovered, whose disease is dropped
// before it is listed, and for kNoOutcome.
constexpr const char* kOutcomeWords[] = {"治癒", "死亡", "繰越", "転医", "中止", "", ""};
constexpr char kMark[] = "○";

std::string WorkFolder() { return std::string(Settings.wpath[0], strnlen(Settings.wpath[0], kFolderPathSize)); }

// A line of the cover letter: at most 79 bytes, never half a character.
std::string Bounded(const std::string& line) {
  return line.substr(0, sjis::SafeCutLength(line, SchoolForms::kCoverWidth - 1));
}

// The era label the program writes before a year: a date from 2019-05-01 is
// of the present era.
struct EraYear {
  const char* label;
  int year;
};
EraYear LabelledYear(int year, int month, int day) {
  // The date as one number, so that one comparison decides: 2019-04-30 gives 20190430 and 平成 31,
  // 2019-05-01 gives 20190501 and 令和 1.
  const long date = year * 10000L + month * 100L + day;
  if (date >= 20190501) return {"令和", year - 2018};
  return {"平成", year - 1988};
}

std::string Format(const char* format, int a) {
  char text[32];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

// The records are taken to stand without gaps: the count ends at the first that begins with two
// blanks or a NUL, and whatever follows it is ignored.
int UsedDiseases(const ChartBuffers& chart) {
  int n = 0;
  while (n < kDiseaseCount && !(chart.diseases[n][0] == ' ' && chart.diseases[n][1] == ' ') &&
         chart.diseases[n][0] != '\0')
    ++n;
  return n;
}

bool StartDate(const char* record, DateYmd& date) {
  TodayInfo today;
  GetToday(today);
  return ParseEraDate(DiseaseRecord(record).StartText(), date, today.year, 1) > 0;
}

}  // namespace

SchoolForms::SchoolForms(ReceiptEngine& engine, SchoolFormsHost& host) : engine_(engine), host_(host) {}

// Both ends of a school's list lead back to the school question, but only kEnd prints the letter;
// after kAbort the next StartSchool drops the gathered lines.
void SchoolForms::RunSession() {
  for (;;) {
    std::string answer;
    if (host_.AskText("学校名を入れて下さい。", answer) != SchoolFormsHost::Answer::kNext) return;
    StartSchool(answer);
    for (;;) {
      std::string chart;
      const SchoolFormsHost::Answer a = host_.AskText("P-file を入れて下さい。", chart);
      if (a == SchoolFormsHost::Answer::kNext) {
        (void)MakeHealthForm(chart);
        continue;
      }
      if (a == SchoolFormsHost::Answer::kEnd) PrintCoverLetter();
      break;
    }
  }
}

// The three empty strings hold the places of the letter's head, which is written at the end, when
// the number of forms is known.
void SchoolForms::StartSchool(const std::string& name) {
  school_ = name;
  cover_.assign(3, std::string());
}

// The limit of 55 counts the three head lines, so 52 are left for pupils and diseases. A refused
// line leaves the list as it was.
bool SchoolForms::AddCoverLine(const std::string& line) {
  if (cover_.size() >= kCoverLines) return false;
  cover_.push_back(Bounded(line));
  return true;
}

void SchoolForms::Place(int field, int x, int y, const std::string& text, int size) {
  (void)engine_.Page().AddItemAt(field, x, y, text.c_str(), size);
}

bool SchoolForms::MakeHealthForm(const std::string& chartName) {
  if (!engine_.ReadChart(chartName.c_str(), true)) return false;
  ReceiptState& s = engine_.State();
  PageSheet& page = engine_.Page();
  s.StreamPos = 0;
  // The month of the chart: its header after "?" and the eight flags.
  char monthText[16] = {};
  std::memcpy(monthText, s.Chart.recordText + 9, 8);
  for (char& c : monthText)
    if (c == '!' || c == kEofByte || c == 0x04) c = '\0';
  const long claim = ParseYearMonth(monthText);
  if (claim < 202406) {
    host_.Tell("点数改正以前ですのでできません");
    return false;
  }
  engine_.SetClaimMonth(static_cast<int>(claim / 100), static_cast<int>(claim % 100));

  // The receipt is computed for its days and points, nothing drawn.
  std::string out;
  std::snprintf(engine_.TemplatePath, sizeof engine_.TemplatePath, "%srecept.tmp", WorkFolder().c_str());
  // The steps run in this order and the first that fails skips the rest; the days and points read
  // further down come from the state they leave.
  bool built = engine_.LoadTemplate() == TemplateLoad::kLoaded && engine_.PrepareReceipt(out) == 0 &&
               engine_.TallyMonth() == 0 && engine_.CheckReceiptHeader(out) == 0 &&
               engine_.PrepareLayoutItems(out, 0) == 0;
  if (built) {
    // Placing is stopped just for this call; it must be back on before PlaceForm, which puts its
    // own items on the same page.
    page.PlacingStopped = 1;
    engine_.DrawReceiptItems(0);
    page.PlacingStopped = 0;
    for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i)
      page.FieldTable[i] = page.TemplateFields[static_cast<size_t>(i)];
  }
  if (!built) {
    host_.Tell((chartName + "調べてやり直して下さい。").c_str());
    return false;
  }

  // The outcome of each disease; one not covered leaves the form.
  std::vector<int> outcomes;
  bool removed = false;
  // i moves on only past a disease that is kept. With A, B, C and B not covered, C slides into
  // place 1 and is asked there; outcomes ends with two entries, for A and C, in step with the
  // records. The count is taken anew on each pass because the list shrinks.
  for (int i = 0; i < UsedDiseases(s.Chart);) {
    char record[kDiseaseWidth + 1] = {};
    std::memcpy(record, s.Chart.diseases[i], kDiseaseWidth);
    record[strnlen(record, kDiseaseWidth)] = '\0';
    int outcome = host_.AskOutcome(record);
    // An answer outside 0 to 6 counts as none checked, so it can later index kOutcomeWords.
    if (outcome < kCured || outcome > kNoOutcome) outcome = kNoOutcome;
    if (outcome == kNotCovered) {
      std::memmove(s.Chart.diseases[i], s.Chart.diseases[i + 1],
                   static_cast<size_t>(kDiseaseCount - 1 - i) * kDiseaseWidth);
      // The move leaves a copy of the last record behind; blanked, it lets UsedDiseases stop
      // there.
      BlankLines(s.Chart.diseases[kDiseaseCount - 1], 1, kDiseaseWidth);
      removed = true;
      continue;
    }
    outcomes.push_back(outcome);
    ++i;
  }

  std::string days = Format("%2d", s.Days.RealDays);
  std::string points = Format("%6d", s.Totals.TotalPoints);
  // The computed figures still include the diseases just taken out. Cancelling keeps them; a typed
  // text that is no number gives 0.
  if (removed) {
    std::string d, p, copay;
    if (host_.AskFigures(d, p, copay)) {
      days = Format("%2d", std::atoi(d.c_str()));
      points = Format("%6d", std::atoi(p.c_str()));
    }
  }
  // The six places are filled up with stars: 1234 gives "**1234", on the form and in the cover
  // letter alike.
  for (char& c : points)
    if (c == ' ') c = '*';

  std::snprintf(engine_.TemplatePath, sizeof engine_.TemplatePath, "%skenko.tmp", WorkFolder().c_str());
  if (engine_.LoadTemplate() != TemplateLoad::kLoaded) {
    host_.Tell((std::string(engine_.TemplatePath) + " がありません。").c_str());
    return false;
  }
  PlaceForm(outcomes, days, points, chartName);

  const ChartHeader header(s.Chart);
  const bool dialog = PrinterDialog && !formDialogShown_;
  formDialogShown_ = formDialogShown_ || dialog;
  host_.Print(page, chartName + " " + std::string(header.PatientName()), dialog);

  char line[256];
  const EraYear era = LabelledYear(s.Claim.Year, s.Claim.Month, 1);
  // The name stands first because PrintCoverLetter takes a line that does not begin with a blank
  // for a new pupil; the disease lines below begin with three blanks for the same reason.
  std::snprintf(line, sizeof line, "%-16s%-6s  %s %d 年 %d 月分     実%3s日%12s点",
                std::string(header.PatientName()).c_str(), std::string(header.Sex()).c_str(), era.label, era.year,
                s.Claim.Month, days.c_str(), points.c_str());
  bool listed = AddCoverLine(line);
  for (int i = 0; listed && i < UsedDiseases(s.Chart) && static_cast<size_t>(i) < outcomes.size(); ++i) {
    DateYmd start;
    const bool dated = StartDate(s.Chart.diseases[i], start);
    // A start that does not parse is listed as 平成 0年 0月 0日 and keeps its line.
    const EraYear e = dated ? LabelledYear(start.year, start.month, start.day) : EraYear{"平成", 0};
    std::snprintf(line, sizeof line, "   %-36s開始 %s%2d年%2d月%2d日    %s",
                  std::string(DiseaseRecord(s.Chart.diseases[i]).Name()).c_str(), e.label, e.year,
                  dated ? start.month : 0, dated ? start.day : 0, kOutcomeWords[outcomes[static_cast<size_t>(i)]]);
    listed = AddCoverLine(line);
  }
  // The form is already printed by now, so a full list is told and the result is still true.
  if (!listed) host_.Tell("送付書の行がいっぱいです。この学校の送付書を作ってから続けて下さい。");
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i)
    page.FieldTable[i] = page.TemplateFields[static_cast<size_t>(i)];
  return true;
}

void SchoolForms::PlaceForm(const std::vector<int>& outcomes, const std::string& days, const std::string& points,
                            const std::string& chartName) {
  ReceiptState& s = engine_.State();
  PageSheet& page = engine_.Page();
  const ChartHeader header(s.Chart);
  const int diseases = static_cast<int>(outcomes.size());
  TodayInfo today;
  GetToday(today);
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
    const FieldDescriptor f = page.FieldTable[i];
    const int n = f.FieldNumber;
    // A field numbered past the last kept disease stays empty.
    const bool isDisease = n >= 0 && n < diseases;
    switch (f.FieldCode) {
      case '*':
        if (n >= 0 && n < kTextTableSlots) Place(i, f.FieldX, f.FieldY, page.StarTexts[n], kFieldSize);
        break;
      case 'D': {
        DateYmd start;
        if (!isDisease || !StartDate(s.Chart.diseases[n], start)) break;
        const EraYear e = LabelledYear(start.year, start.month, start.day);
        Place(i, f.FieldX, f.FieldY, std::string(e.label) + " " + Format("%2d", e.year), kFieldSize);
        Place(i, f.FieldX2, f.FieldY, Format("%2d", start.month), kFieldSize);
        Place(i, f.FieldX3, f.FieldY, Format("%2d", start.day), kFieldSize);
        break;
      }
      case 'H':
        if (n == 0) {
          Place(i, f.FieldX, f.FieldY, school_ + " " + chartName, 19);
        } else if (n == 2) {
          Place(i, f.FieldX, f.FieldY, std::string(header.PatientName()), kFieldSize);
        } else if (n == 4) {
          const bool male = header.Sex().find("男") != std::string_view::npos;
          // Here FieldX2 is passed as a y: the two choices share one x and differ in height. In
          // case 'T' the same member is an x.
          Place(i, f.FieldX, male ? f.FieldY : f.FieldX2, kMark, kFieldSize);
        } else if (n == 6) {
          const bool showa = header.BirthDate().substr(0, 1) == "s";
          Place(i, f.FieldX, showa ? f.FieldY : f.FieldX2, kMark, kFieldSize);
        } else if (n == 9) {
          DateYmd birth;
          if (ParseEraDate(header.BirthDate(), birth, today.year, 1) <= 0) break;
          const bool showa = header.BirthDate().substr(0, 1) == "s";
          // A birth date that begins with "s" counts from 1925: 1988 gives 63.
          Place(i, f.FieldX, f.FieldY, Format("%2d", birth.year - (showa ? 1925 : 1988)), kFieldSize);
        }
        break;
      case 'T': {
        if (!isDisease) break;
        const int o = outcomes[static_cast<size_t>(n)];
        // 繰越 and 転医 have no box on the form: no mark is better than a
        // stray one at the page's top edge.
        if (o == kCured || o == kNoOutcome) Place(i, f.FieldX, f.FieldY, kMark, kFieldSize);
        else if (o == kDied) Place(i, f.FieldX2, f.FieldY, kMark, kFieldSize);
        else if (o == kStopped) Place(i, f.FieldX3, f.FieldY, kMark, kFieldSize);
        break;
      }
      case 'Y':
        Place(i, f.FieldX, f.FieldY, points, kFieldSize);
        break;
      case 'd': {
        if (!isDisease) break;
        std::string name(DiseaseRecord(s.Chart.diseases[n]).Name());
        Place(i, f.FieldX, f.FieldY, name.substr(0, name.find(' ')), 18);
        break;
      }
      case 'j':
        Place(i, f.FieldX, f.FieldY, Format("%2d", today.year - 1988), kFieldSize);
        Place(i, f.FieldX2, f.FieldY, Format("%2d", today.month), kFieldSize);
        Place(i, f.FieldX3, f.FieldY, Format("%2d", today.day), kFieldSize);
        break;
      case 'n':
        Place(i, f.FieldX, f.FieldY, Format("%2d", s.Claim.Year - 1988), kFieldSize);
        Place(i, f.FieldX3, f.FieldY, Format("%2d", s.Claim.Month), kFieldSize);
        break;
      case 'z':
        Place(i, f.FieldX, f.FieldY, days, kFieldSize);
        break;
      default:
        break;
    }
  }
}

void SchoolForms::PrintCoverLetter() {
  if (cover_.size() < 3) return;
  int forms = 0;
  for (size_t i = 3; i < cover_.size(); ++i)
    if (!cover_[i].empty() && cover_[i][0] != ' ') ++forms;
  if (!host_.Confirm("送付書を作ります。")) return;
  TodayInfo today;
  GetToday(today);
  char clinic[128] = "";
  (void)GetExtraSetting("clinic", clinic, sizeof clinic);
  char line[256];
  std::snprintf(line, sizeof line, "%s  保健室　御中", school_.c_str());
  cover_[0] = Bounded(line);
  std::snprintf(line, sizeof line, "        医療等の状況　%d 枚送ります。", forms);
  cover_[1] = Bounded(line);
  std::snprintf(line, sizeof line, "                         令和 %d 年 %d 月 %d 日     %s", today.year - 2018,
                today.month, today.day, clinic);
  cover_[2] = Bounded(line);

  PageSheet& page = engine_.Page();
  size_t next = 0;
  bool firstPage = true;
  while (next < cover_.size()) {
    page.ClearItems();
    page.FieldTable[0] = FieldDescriptor();
    page.CurrentField = 0;
    // Ten entries a page (the head counts as one); an entry's disease lines
    // stay with it, and a page never runs past its foot.
    int heads = 0;
    int y = 300;
    while (next < cover_.size()) {
      const std::string& l = cover_[next];
      const bool head = !l.empty() && l[0] != ' ';
      // Without y > 300 a page too low for a single line would be printed empty over and over, as
      // next would not move on. With a height of 3000 the lines run from 300 to 2900, 27 at most.
      if ((head && heads == 10) || (y > page.PageHeight - 100 && y > 300)) break;
      if (head) ++heads;
      Place(0, 300, y, l, 18);
      y += 100;
      ++next;
    }
    const bool dialog = PrinterDialog && firstPage;
    firstPage = false;
    host_.Print(page, "送付書", dialog);
    if (next < cover_.size()) host_.Tell("続きがあります。用紙を入れて下さい。");
  }
  page.ClearItems();

  // Each line as 80 characters, blank-filled, then CR LF.
  std::string text;
  // No line may be longer than 80 bytes, or the unsigned subtraction wraps to a huge count;
  // Bounded keeps them at 79 or less. With CR LF a row has 82 bytes.
  for (const std::string& l : cover_) text += l + std::string(kCoverWidth - l.size(), ' ') + "\r\n";
  StripTrailingEof("kenko.soh");
  if (!files::AppendToFile("kenko.soh", text)) host_.Tell("kenko.soh ファイルが開けません。");
}
