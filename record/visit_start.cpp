// The start of a visit: the month of the chart, the day and time of the
// visit with its day type and time class, and the visit's opener in the
// month's record text. The hours, the typed text and the classification are
// plain functions (visit_time); here they meet the chart and the dialogs.
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/item_record.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/consultation_fee.h"
#include "record/dw_window.h"
#include "record/nitiji_dialog.h"
#include "record/record_lines.h"
#include "record/visit_record_stream.h"
#include "record/visit_time.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The fee schedule the program prices with: no visit of an earlier month.
constexpr int kFeeScheduleMonth = 202406;
constexpr int kScreenX = 50, kScreenY = 20;
constexpr int kAnswerSize = 50;
constexpr int kYearMonthHelp = 61312;
constexpr int kDayTimeHelp = 61314;
// A month block shorter than this after its 0x04 has no year and month yet.
constexpr int kMonthHeaderLength = 12;
using visit_stream::kEndMarker;
using visit_stream::LastMonthBlock;
constexpr const char* kChronicPain = "慢性疼痛";
constexpr const char* kChronicPainFee = "慢性疼痛疾患管理料";

int DaysInMonth(int year, int month) {
  if (int days = MonthTableLength(month)) return days;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The last 0x04 of the text before length, or 0.
int LastEndMarker(const char* text, int length) {
  for (int i = length - 1; i > 0; --i)
    if (text[i] == kEndMarker) return i;
  return 0;
}

// Puts a mark ("*" or "+" and its flag) into the spare field: over the
// mark's pair when the line holds one, else after the line's text.
void PutSpareMark(WritableChartHeader& header, char mark, char flag) {
  char(&line)[kHeaderWidth] = header.Slot(HeaderLine::SpareFlags);
  std::string_view text = header.Text(HeaderLine::SpareFlags);
  size_t at = sjis::FindChar(text, mark);
  if (at == std::string_view::npos) {
    const char pair[] = {mark, flag};
    (void)header.Append(HeaderLine::SpareFlags, std::string_view(pair, 2));  // a full line keeps what it has
    return;
  }
  if (at + 1 >= static_cast<size_t>(kHeaderWidth - 1)) return;
  if (at + 1 == text.size()) line[at + 2] = '\0';
  line[at + 1] = flag;
}

// The flag after a mark of the spare field, 0 when the line has none.
char SpareMark(const ChartHeader& header, char mark) {
  std::string_view text = header.Text(HeaderLine::SpareFlags);
  size_t at = sjis::FindChar(text, mark);
  return at == std::string_view::npos || at + 1 >= text.size() ? 0 : text[at + 1];
}

}  // namespace

int DwWindowCl::BeginVisit(std::string& holidayText) {
  WritableChartHeader header(Chart);
  (void)CheckHeaderNumbers(Chart.header);  // it says what is wrong; the visit goes on
  ResetForNewVisit();
  StoredVisitReopened = false;
  if (IsPublicExpenseLaw(header.FirstPayer()) || IsPublicExpenseLaw(header.SecondPayer()))
    PublicExpenseMode = kPublicExpenseVisit;

  GetToday(Today);
  VisitDate[0] = Today.year;
  VisitDate[1] = Today.month;
  VisitDate[2] = Today.day;
  DayType = Today.weekday;
  VisitHour = Today.hour;
  VisitMinute = Today.minute;
  TimeClass = 0;

  // The month block: a new chart or a new block asks its year and month.
  int month = 0;
  const bool newMonthHeader = StreamLength - LastEndMarker(Chart.recordText, StreamLength) < kMonthHeaderLength;
  if (newMonthHeader) {
    DateYmd asked;
    for (;;) {
      char answer[kAnswerSize] = "";
      OneLineQuestion question{"年　月　を入れて下さい。", "たとえば９６年１２月は96 12のように入れて下さい。",
                               kAnswerSize, kYearMonthHelp, kScreenX, kScreenY};
      if (AskOneLine(this, question, answer) != IDOK) return -1;
      if (answer[0] == '\0') std::snprintf(answer, sizeof answer, "%02d %2d", Today.year % 100, Today.month);
      if (ParseEraDate(answer, asked, Today.year, 1) >= 0) break;
    }
    if (asked.year < 1970) asked.year += 100;
    VisitDate[0] = asked.year;
    month = asked.month;
    char text[16];
    std::snprintf(text, sizeof text, "%02d %d", asked.year % 100, month);
    if (!AppendToRecordText(Chart, StreamLength, text)) {
      ShowLineCapacityMessage();
      return -1;
    }
    Chart.recordText[StreamLength] = kEndMarker;  // the opener takes its place
    Chart.recordText[StreamLength + 1] = kEofByte;
  } else {
    DateYmd block;
    int start = LastMonthBlock(Chart.recordText, StreamLength);
    std::string_view header9(Chart.recordText + start + 9, static_cast<size_t>(StreamLength - start - 9));
    (void)ParseEraDate(header9, block, Today.year, 1);  // a header that does not read is year 0, month 1
    VisitDate[0] = block.year;
    month = block.month;
    ComprehensiveFlag = SpareMark(header, '*');
    HomeComprehensive = SpareMark(header, '+');
  }

  if (month != VisitDate[1]) {
    // Another month than this one: its reference day from the month table.
    VisitDate[1] = month;
    const ItemTable& months = TableOfKind('k');
    DateYmd numbers;
    if (month + 1 < months.count && ParseEraDate(months.Record(month + 1), numbers, 0, 0) > 0) {
      VisitDate[2] = numbers.year;
      DayType = numbers.month;
    } else {
      VisitDate[2] = 0;  // no such record: the day is asked below
    }
  }

  const int yearMonth = VisitDate[0] * 100 + VisitDate[1];
  if (yearMonth < kFeeScheduleMonth) {
    char text[96];
    std::snprintf(text, sizeof text, "MO.exe が不適当です。調べて下さい。\nmoth= %d  REN= %d", yearMonth,
                  kFeeScheduleMonth);
    MessageBox(this, text, "エラー", MB_OK);
    return -1;
  }

  // The benefit digit of the insurer by the patient's age class.
  {
    char(&benefit)[kHeaderWidth] = header.Slot(HeaderLine::Benefit);
    int ageClass = AgeBurdenClass(Chart.header, yearMonth, LateElderly);
    std::string insurer(header.InsurerNumber());
    int insurerClass = InsurerNumberClass(insurer.c_str());
    char digit = benefit[0];
    if (insurerClass == kInsurerEmployee || insurerClass == kInsurerRetiree) digit = '7';
    if (ageClass == 5) digit = '8';
    else if (ageClass == 4 && digit == '8') digit = '7';
    if (digit != benefit[0]) {
      if (benefit[0] == '\0') benefit[1] = '\0';
      benefit[0] = digit;
    }
  }

  // The day and time, asked until the day is one of the month's.
  int weekday = 0;
  for (;;) {
    char answer[kAnswerSize] = "";
    NitijiDialog dialog(this, this, kVisitTimeDialogId, "日 時 分を半角スペースで区切って入れて下さい",
                        "空欄で現在の日時が入ります\n時間不問の時は 日 0 0 として下さい", answer, kAnswerSize,
                        kDayTimeHelp, kScreenX, kScreenY);
    if (dialog.Execute() != IDOK) return -1;
    VisitLetter = 0;
    VisitTimeEntry entry = ReadVisitTimeText(answer);
    if (entry.visitLetter) VisitLetter = entry.visitLetter;
    if (entry.nursingHome) NursingHome = 1;
    if (entry.feeInNonPublic) FeeInNonPublicPart = 1;
    if (entry.hasDay) {
      DayType = DayType - (VisitDate[2] - entry.day);
      VisitDate[2] = entry.day;
      VisitHour = entry.hour;
      VisitMinute = entry.minute;
    }
    DayType = ((DayType % 7) + 7) % 7;
    weekday = DayType;
    // An impossible date would reach the receipts and the claim file.
    if (VisitDate[2] >= 1 && VisitDate[2] <= DaysInMonth(VisitDate[0], VisitDate[1])) break;
  }

  // Patients of 70 and over, and the elderly programmes, need their burden.
  {
    DateYmd visit{VisitDate[0], VisitDate[1], VisitDate[2]};
    std::string insurer(header.InsurerNumber());
    size_t at = 0;
    long payer = ReadDigits(header.FirstPayer(), at);
    bool elderly = YearsSince(header.BirthDate(), visit) >= 70 && InsurerNumberClass(insurer.c_str()) != kInsurerUnknown;
    bool elderlyProgramme = payer >= 41000000 && payer < 43000000;
    if ((elderly || elderlyProgramme) && sjis::FindChar(header.Benefit(), '(') == std::string_view::npos)
      (void)AskBurdenRatio(this, Chart, StreamLength, StoreChart::kNo);  // stored with the visit
  }

  // The month's marks are worked out at its first visit, also where the
  // month header was written before it (a patient registered for the month,
  // a chart carried into it): an infant's package is decided there.
  const int block = newMonthHeader ? StreamLength : visit_stream::LastMonthBlock(Chart.recordText, StreamLength);
  const bool firstVisitOfMonth =
      newMonthHeader || !std::memchr(Chart.recordText + block, '!', static_cast<size_t>(StreamLength - block));
  if (firstVisitOfMonth) {
    ComprehensiveFlag = 0;
    HomeComprehensive = 0;
    if (NursingHome == 1) ComprehensiveFlag = '2';
    DateYmd visit{VisitDate[0], VisitDate[1], VisitDate[2]};
    int age = YearsSince(header.BirthDate(), visit);
    if (ConstPoints("JCKF", LateElderly) > 0 && age >= 0 && age < 3) ComprehensiveFlag = '1';
    if (ComprehensiveCancel != 0) ComprehensiveFlag = HomeComprehensive = '0';
    if (ComprehensiveFlag != 0) PutSpareMark(header, '*', ComprehensiveFlag);
    if (HomeComprehensive != 0) PutSpareMark(header, '+', HomeComprehensive);
  }

  VisitClass visitClass = ClassifyVisitTime(LoadConsultationHours(), weekday, VisitDate[1], VisitDate[2], VisitHour,
                                            VisitMinute, &TableOfKind('k'));
  DayType = visitClass.dayType;
  TimeClass = visitClass.timeClass;
  if (!visitClass.holidayText.empty()) holidayText = visitClass.holidayText;

  std::string opener = "!" + std::to_string(VisitDate[2]) + " " + std::to_string(VisitHour) + " " +
                       std::to_string(VisitMinute) + " ";
  if (PublicExpenseMode == kPublicExpenseVisit) opener += "#K";
  if (!AppendToRecordText(Chart, StreamLength, opener)) {
    ShowLineCapacityMessage();
    return -1;
  }

  if (newMonthHeader) AskChronicPainFee();
  if (ComprehensiveFlag == '8' && ManagementExcluded == 0) ManagementExcluded = 1;
  DateYmd visit{VisitDate[0], VisitDate[1], VisitDate[2]};
  DateYmd today{Today.year, Today.month, Today.day};
  AgeClass = static_cast<unsigned char>(ClassifyAge(Chart.header, visit, today));
  return 0;
}

// The chronic pain management fee of a patient marked for it: asked once a
// month; its guidance group is found among the month's, or made.
void DwWindowCl::AskChronicPainFee() {
  WritableChartHeader header(Chart);
  std::string_view spare = header.Text(HeaderLine::SpareFlags);
  size_t mark = spare.find("*8");
  if (mark == std::string_view::npos) return;
  if (MessageBox(this, "慢性疼痛疾患管理料算定しますか？", "", MB_YESNO) != IDYES) {
    header.Slot(HeaderLine::SpareFlags)[mark] = '\0';
    return;
  }
  ComprehensiveFlag = '8';

  int ordinal = 0, points = 0;
  int groups = CountPointers('a', Chart.pointers);
  for (int n = 1; n <= groups && ordinal == 0; ++n) {
    int line = FindPointer('a', n, Chart.pointers);
    if (line < 0 || line + 1 >= kRecordLineCount || !std::strstr(Chart.recordLines[line], kChronicPain)) continue;
    ordinal = n;
    points = SummaryPoints(Chart.recordLines[line + 1]);
  }
  if (ordinal == 0) {
    int line = CountUsedLines(Chart.recordLines);
    int entry = 0;
    while (entry < kPointerCount && Chart.pointers[entry][0] != ' ' && Chart.pointers[entry][0] != '\0') ++entry;
    if (groups < 0 || entry >= kPointerCount || CheckLineCapacity(line + 1) != 0) return;  // no room: no fee
    ordinal = groups + 1;
    const ItemTable& guidance = TableOfKind('a');
    int record = FindTableItem(kChronicPainFee, guidance, LateElderly, 0);
    if (record >= 0) {
      const std::string_view text =
          ItemRecord::OfTable(guidance.Record(record)).Tail(ItemRecord::kGuidancePointsColumn);
      size_t at = text.find_first_not_of(' ');
      points = at == std::string_view::npos ? 0 : static_cast<int>(ReadDigits(text, at));
    }
    (void)sjis::CopyBounded(Chart.recordLines[line], kRecordLineWidth, kChronicPainFee);
    std::snprintf(Chart.recordLines[line + 1], kRecordLineWidth, " %d", points);
    std::snprintf(Chart.pointers[entry], kPointerWidth, "a%d", line);
  }
  std::string item = "#a" + std::to_string(ordinal) + ":" + std::to_string(points);
  if (!AppendToRecordText(Chart, StreamLength, item)) {
    ShowLineCapacityMessage();
    return;
  }
  if (EntryList) {
    EntryList->AddString(("a" + std::to_string(ordinal) + "  " + kChronicPainFee).c_str());
    EntryList->AddString(("               " + std::to_string(points) + "  点").c_str());
  }
}

void DwWindowCl::AskTelephoneRevisit() {
  if (MessageBox(this, "電話再診ですか。", "", MB_YESNO) == IDYES) ++TelephoneRevisits;
}
