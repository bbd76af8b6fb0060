// What a saved registration does to the charts. The registration is
// compared with the header the change read: a new person starts a new chart;
// a chart of another year gets a number of this year; a new insurer or a
// new category gets a new number, and when the insurance changed in the
// middle of a month, the visits before the change stay in the old chart and
// those from it on go to the new one. A public payer, card symbol or number
// that changed after the month's first visit is noted as a remark instead.
#include "admin/registration_fields.h"
#include "admin/registration_journal.h"
#include "admin/registration_month.h"
#include "admin/registration_window.h"
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/insurance_number.h"
#include "core/one_line_question.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kErrorCaption[] = "エラー";

// What the change of the month did to the registration's text: the month
// as it stands goes back into the record text, ended as the registration
// keeps it in memory (0x1A, no end marker).
void PutMonth(ChartBuffers& chart, const std::string& month) {
  std::memcpy(chart.recordText, month.data(), month.size());
  chart.recordText[month.size()] = kEofByte;
}

bool IsEmptyLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// The days of the visits from the first given on, as the clerk reads them
// ("20日、25日").
std::string VisitDays(const std::vector<registration::MonthVisit>& visits, size_t first) {
  std::string days;
  for (size_t i = first; i < visits.size(); ++i) days += (days.empty() ? "" : "、") + std::to_string(visits[i].day) + "日";
  return days;
}

}  // namespace

int ChwWindowCl::SaveRegistration() {
  GetToday(Today);
  int category = ValidateRegistration(Chart.header);
  for (;;) {
    // The check has shown why; the registration goes back to the dialog.
    while (category < kRegistrationAccidentNoCategory) {
      Entry.faultField = registration::FaultFieldOfRegistration(category, Chart.header);
      if (RunDialog() != IDOK) return -1;
      category = ValidateRegistration(Chart.header);
    }
    if (category < 0) return -1;
    // Whatever does not end in a store leaves the chart as the dialog left
    // it: the month, the record lines and the number untouched.
    auto before = std::make_unique<ChartBuffers>(Chart);
    Finished finished = SaveAs(category);
    if (finished == Finished::kStored) return 0;
    std::memcpy(&Chart, before.get(), sizeof Chart);
    if (finished == Finished::kCancelled) return -1;
    // The own work folder did not take the chart: the registration is
    // offered again rather than lost.
    if (RunDialog() != IDOK) return -1;
    category = ValidateRegistration(Chart.header);
  }
}

ChwWindowCl::Finished ChwWindowCl::SaveAs(int category) {
  WritableChartHeader header(Chart);
  const ChartHeader old(OldHeader);
  // From here the header is compared and stored as the chart keeps it.
  if (!registration::JoinThirdPayer(header)) {
    MessageBox(nullptr, "第三公費負担者番号に間違いがあります。", kErrorCaption, MB_OK);
    return Finished::kCancelled;
  }

  // 1. What changed.
  bool newPerson = false;
  if (!IsEmptyLine(old.PatientName()) && !Entry.correctionOnly && header.PatientName() != old.PatientName()) {
    if (header.BirthDate() != old.BirthDate()) {
      newPerson = true;
    } else if (MessageBox(this, "人は変わらず字の訂正だけですか。", "訂正", MB_YESNO) == IDNO) {
      newPerson = true;
    } else {
      MessageBox(this, "後で生年月日を確かめて下さい。", "確認", MB_OK);
    }
  }
  const bool insurerChanged = header.InsurerNumber() != old.InsurerNumber();
  int publicChanged = 0;
  if (header.FirstPayer() != old.FirstPayer()) publicChanged = 1;
  if (header.SecondPayer() != old.SecondPayer()) publicChanged = 2;

  // 2. Another person: a chart of their own, with nothing of this one.
  if (newPerson) {
    header.Clear(HeaderLine::ChartName);
    BlankLines(Chart.diseases);
    BlankLines(Chart.recordLines);
    BlankLines(Chart.pointers);
    PutMonth(Chart, "");
    return FinishRegistration(category, ChartYear, true);
  }
  // 3. A chart of another year takes its number of this year.
  if (ChartFromOtherYear) return FinishRegistration(category, ChartYear, true);

  const bool categoryChanged = header.ChartName().empty() || header.ChartName()[0] != 'a' + category;
  std::string month = registration::MonthText(Chart.recordText);
  const std::string asRead = month;

  // 4. A new late-elderly or elderly-programme insurance: every visit's
  // co-payment is worked out again under the new header.
  const InsuranceCategoryCode now = InsuranceCategory(Chart.header);
  const InsuranceCategoryCode before = InsuranceCategory(OldHeader);
  if ((now == kCategoryLateElderly && before != kCategoryLateElderly) ||
      (now == kCategoryElderlyPayer && before != kCategoryElderlyPayer)) {
    PutMonth(Chart, month);
    LateElderly = now == kCategoryLateElderly ? 1 : 0;
    RecomputeCopayments();
    month = registration::MonthText(Chart.recordText);
  }

  // 5. A month without visits has nothing to split.
  if (!registration::HasVisit(month)) {
    PutMonth(Chart, month);
    return FinishRegistration(category, ChartYear, insurerChanged || categoryChanged);
  }

  // 6. The date the insurance changed, against the month's visits.
  std::string typedDate;
  long changeDate = AskChangeDate(typedDate);
  if (changeDate < 0) return Finished::kCancelled;
  long monthKey = registration::MonthKey(month, Today.year);
  // A month header without its year and month is this month's.
  if (monthKey < 0) monthKey = Today.year * 10000L + Today.month * 100L;
  std::vector<registration::MonthVisit> visits;
  visit_stream::StreamResult why;
  if (!registration::ReadVisits(month, visits, why) || visits.empty()) {
    std::string text = header.NameCaption() + "\n" + visit_stream::DescribeStreamResult(why);
    MessageBox(nullptr, text.c_str(), kErrorCaption, MB_OK);
    return Finished::kCancelled;
  }

  // 7. The insurer stays and the change came after the first visit: the
  // month stays whole, with a remark of what changed.
  if (!insurerChanged && visits.front().day + monthKey < changeDate) {
    if (month.rfind('?') > 9 && !Entry.correctionOnly) {
      std::string remark;
      if (publicChanged) {
        remark = registration::PublicPayerRemark(publicChanged, typedDate);
      } else if (header.CardSymbol() != old.CardSymbol() || header.CardNumber() != old.CardNumber()) {
        remark = registration::CardRemark(old.CardSymbol(), old.CardNumber(), header.CardSymbol(), header.CardNumber());
      }
      if (!remark.empty() && !AddMonthRemark(month, remark)) return Finished::kCancelled;
    }
    if (!categoryChanged) {
      PutMonth(Chart, month);
      return FinishRegistration(category, ChartYear, false);
    }
    changeDate = monthKey;  // the new category takes the whole month
  }

  // 8. Nothing that needs a new chart: the chart with its new header.
  if (!insurerChanged && !categoryChanged && !publicChanged) return StoreEdited(month);
  if (Entry.correctionOnly && MessageBox(this, "新番号になりますが、旧番号のままにしますか。", "", MB_YESNO) == IDYES)
    return StoreEdited(month);

  // 9. The month split at the change.
  registration::MonthSplit split = registration::SplitMonth(month, visits, monthKey, changeDate);
  std::vector<registration::MonthVisit> visitsAsRead;
  if (!registration::ReadVisits(asRead, visitsAsRead, why)) return Finished::kCancelled;
  registration::MonthSplit splitAsRead = registration::SplitMonth(asRead, visitsAsRead, monthKey, changeDate);

  if (split.before == 0) {
    // Every visit belongs to the new insurance.
    PutMonth(Chart, month);
    if (!categoryChanged) return FinishRegistration(category, ChartYear, false);
    std::unique_ptr<ChartBuffers> oldAgain = OldAgain(registration::EmptyMonth(asRead));
    if (!oldAgain) return Finished::kCancelled;
    return SplitStore(category, *oldAgain, VisitDays(visits, 0));
  }
  if (split.before == split.total) {
    // No visit under the new insurance yet: the month stays with the old
    // chart, and the new insurance is to be registered at the next visit.
    Finished finished = StoreOldAgain(asRead);
    if (finished == Finished::kStored)
      MessageBox(this,
                 "資格変更日以後の受診がないので、新しい保険は登録しませんでした。"
                 "次の受診の時に登録して下さい。",
                 "確認", MB_OK);
    return finished;
  }
  // The old chart keeps its lines as they were: the remark is the new one's.
  const auto oldBody = std::make_unique<ChartBuffers>(Chart);
  std::string later = split.later;
  std::string remark = registration::InsurerRemark(old.InsurerNumber(), header.InsurerNumber());
  if (!AddMonthRemark(later, remark)) return Finished::kCancelled;
  // The revisit of the month was taken under the old insurance.
  if (registration::HasRevisitNine(splitAsRead.earlier)) (void)header.Append(HeaderLine::SpareFlags, "c");
  std::unique_ptr<ChartBuffers> oldAgain = OldAgain(splitAsRead.earlier, oldBody.get());
  if (!oldAgain) return Finished::kCancelled;
  PutMonth(Chart, later);
  return SplitStore(category, *oldAgain, VisitDays(visits, split.before));
}

ChwWindowCl::Finished ChwWindowCl::SplitStore(int category, ChartBuffers& oldAgain, const std::string& moved) {
  registration_journal::Change change;
  change.oldPlace = std::string(ChartHeader(oldAgain).Place());
  (void)files::ReadFile(std::string(Settings.wpath[0]) + change.oldPlace, change.oldBefore);
  change.oldChart = FormatChartFile(oldAgain);
  change.moved = moved;
  split_ = &change;
  Finished finished = FinishRegistration(category, ChartYear, true);
  split_ = nullptr;
  if (finished != Finished::kStored) return finished;
  // Until the old chart is stored the moved visits stand in both charts:
  // the note stays when it cannot be, and the next start finishes it.
  if (SendFile(this, oldAgain) == kStoreOk) registration_journal::End();
  return Finished::kStored;
}

long ChwWindowCl::AskChangeDate(std::string& typed) {
  for (;;) {
    char answer[51] = "";
    OneLineQuestion question{"資格変更", "資格変更年月日を入れて下さい。", 50, 61306};
    if (AskOneLine(this, question, answer) != IDOK) return -1;
    typed = answer;
    // Read as the month header is, to a western year, so that the two
    // compare.
    DateYmd date;
    if (ParseEraDate(typed, date, Today.year, 1) > 0) return date.year * 10000L + date.month * 100L + date.day;
    std::string text = typed + " 年月日に誤りがあります。調べてください。";
    MessageBox(this, text.c_str(), kErrorCaption, MB_OK);
  }
}

bool ChwWindowCl::AddMonthRemark(std::string& month, const std::string& text) {
  // Room for the item first: a remark group without its item would be no
  // one's.
  std::string probe = month;
  if (!registration::InsertIntoLastVisit(probe, "#g999")) {
    ShowLineCapacityMessage();
    return false;
  }
  char remark[256];
  std::snprintf(remark, sizeof remark, "%s", text.c_str());
  int ordinal = AddRemarkLine(this, Chart, 0, remark, sizeof remark);
  if (ordinal < 0) return false;
  return registration::InsertIntoLastVisit(month, "#g" + std::to_string(ordinal));
}

ChwWindowCl::Finished ChwWindowCl::StoreEdited(const std::string& month) {
  if (!registration::StoredText(month, Chart.recordText)) {
    ShowLineCapacityMessage();
    return Finished::kCancelled;
  }
  return SendFile(this, Chart) == kStoreOk ? Finished::kStored : Finished::kNotStored;
}

std::unique_ptr<ChartBuffers> ChwWindowCl::OldAgain(const std::string& month, const ChartBuffers* body) {
  auto old = std::make_unique<ChartBuffers>(body ? *body : Chart);
  // Lines 24 and 25 of the old header are empty: the file keeps 0 to 23.
  std::memcpy(old->header, OldHeader, sizeof old->header);
  if (!registration::StoredText(month, old->recordText)) {
    ShowLineCapacityMessage();
    return nullptr;
  }
  return old;
}

ChwWindowCl::Finished ChwWindowCl::StoreOldAgain(const std::string& month, const ChartBuffers* body) {
  std::unique_ptr<ChartBuffers> old = OldAgain(month, body);
  if (!old) return Finished::kCancelled;
  return SendFile(this, *old) == kStoreOk ? Finished::kStored : Finished::kNotStored;
}
