// "終了新" and "終了同": the computed visit becomes part of the month's text
// and the chart is stored in every work folder, with the money list and, for
// a chart carried over from an earlier year, its number of this year and its
// line in the number book. And the two statement programs, which read the
// files the computation left.
//
// A store either happens whole or leaves the window as it was: when the own
// work folder's chart could not be written, the visit stays open and
// computed, nothing is added to the money list or the number book, and the
// user can try again.
#include "core/chart_file.h"
#include "core/chart_hed.h"
#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/insurance_number.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "record/dw_window.h"
#include "record/money_list.h"
#include "record/number_book.h"
#include "record/record_display.h"
#include "record/record_lines.h"
#include "record/right_list.h"
#include "record/visit_drug_groups.h"
#include "record/visit_fees.h"
#include "record/visit_record_stream.h"
#include "resources/daily_record_ids.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kCarryFlagsQuestion[] =
    "判断料、指導料の変更を編集日以降に反映させます\nよければ「はい」やり直しは「いいえ」を押して下さい";

// Line 0 cut after its first run of digits: the chart's own place, without
// the suffix an earlier renumbering left.
std::string PlaceUpToNumber(std::string_view line0) {
  size_t at = line0.find_first_of("0123456789");
  if (at == std::string_view::npos) return std::string(line0);
  while (at < line0.size() && line0[at] >= '0' && line0[at] <= '9') ++at;
  return std::string(line0.substr(0, at));
}

// The yen of the "#l" items of the visit that opens at visitStart and ends
// before end.
int StoredCopayment(const char* text, int visitStart, int length) {
  if (visitStart < 0) return 0;
  long yen = 0;
  for (const visit_stream::StreamItem& item : ItemsBetween(text, visitStart, length))
    if (item.kind == 'l') yen += item.Yen();
  return static_cast<int>(std::min<long>(yen, 2000000000L));
}

void ShowCannotStart(TWindow* owner, int error) {
  char text[128];
  std::snprintf(text, sizeof text, "プログラムは実行できません。 ErrNo=%d", error);
  MessageBox(owner, text, ApplicationBoxCaption(), MB_OK);
}

}  // namespace

int DwWindowCl::SaveRecord(int mode, int moneyDay) {
  // Stored: the text up to ComputeEnd, which the computation (or the
  // caller that ended the visit otherwise) has set past the visit's end.
  const int visitStart = VisitStart();
  if (ComputeEnd <= 0 || ComputeEnd <= visitStart || ComputeEnd >= kRecordTextSize) return -1;
  const int day = moneyDay >= 0 ? moneyDay : VisitDay(Chart, visitStart);
  const int carried = CarriedMonth;
  // What the store changes, to be put back when it fails.
  auto before = std::make_unique<ChartBuffers>(Chart);
  const int lengthBefore = StreamLength;
  auto restore = [&] {
    std::memcpy(Chart.header, before->header, sizeof Chart.header);
    std::memcpy(Chart.recordText, before->recordText, sizeof Chart.recordText);
    StreamLength = lengthBefore;
  };

  // 1. The computed tail becomes part of the text.
  StreamLength = ComputeEnd;

  // 3. A stored visit edited again: the later visits come back after it,
  // with the flag changes the edit made.
  const bool pastEdit = PastEditMode;
  if (pastEdit) {
    const int end = StreamLength - 1;  // the 0x04 that ends the edited visit
    std::string tail = PastEdit.keptTail;
    if (end < 0 || static_cast<size_t>(end) + tail.size() + 2 > static_cast<size_t>(kRecordTextSize)) {
      ShowLineCapacityMessage();
      restore();
      return -1;
    }
    std::memcpy(Chart.recordText + end, tail.data(), tail.size());
    Chart.recordText[end + tail.size()] = visit_stream::kEndMarker;
    Chart.recordText[end + tail.size() + 1] = kEofByte;
    if (HtEdit) ShowRecordText(*HtEdit, RecordTextView(Chart.recordText, end + static_cast<int>(tail.size()) + 1));
    if (!AskYesNo(kCarryFlagsQuestion)) {
      restore();
      Chart.recordText[end] = visit_stream::kEndMarker;
      Chart.recordText[end + 1] = kEofByte;
      StreamLength = ComputeBegin;
      VisitChanged();
      return -1;
    }
    RaiseClosingFlags(tail, PastEdit.flagDifferences);
    std::memcpy(Chart.recordText + end, tail.data(), tail.size());
    StreamLength = end + static_cast<int>(tail.size()) + 1;
  }

  // 4. A chart carried over from an earlier year takes its number of this
  // year, once.
  WritableChartHeader header(Chart);
  bool renumbered = false;
  std::string oldPlace, newName, newNumber;
  const int thisYear = Today.year != 0 ? Today.year : VisitDate[0];
  if (CarriedMonth != 0 && CarriedMonth / 100 != thisYear) {
    oldPlace = PlaceUpToNumber(header.ChartName());
    (void)header.Set(HeaderLine::ChartName, oldPlace);
    int category = ValidateRegistration(Chart.header);
    if (category < kRegistrationAccidentNoCategory) {
      restore();
      CancelVisit();
      return -1;
    }
    if (category < 0 || !ReadChartHed() || kChartHedFirstCounterLine + category >= kChartHedMaxLines) {
      restore();
      return -1;
    }
    newName = ChartHedLines[kChartHedFirstCounterLine + category];
    newNumber = newName.size() > 2 ? newName.substr(2) : std::string();
    char line0[160];
    std::snprintf(line0, sizeof line0, "%s(%02d%02d%s)#", newName.c_str(), CarriedMonth / 100 % 100, CarriedMonth % 100,
                  oldPlace.c_str());
    if (!header.Set(HeaderLine::ChartName, line0)) {
      MessageBox(this, "カルテ番号が長すぎて付け替えられません。", ApplicationBoxCaption(), MB_OK);
      restore();
      return -1;
    }
    renumbered = true;
  }

  // 5. The mark that had every co-payment of the month worked out anew.
  char* name = header.Slot(HeaderLine::ChartName);
  if (char* percent = std::strchr(name, '%')) std::memmove(percent, percent + 1, std::strlen(percent + 1) + 1);

  // 6. The next visit's opener goes over the end marker of the stored text
  // (not over the 0x04 inside a public-expense visit closed in two parts).
  int end = EndMarkerPosition(Chart.recordText, std::min(StreamLength + 1, kRecordTextSize));
  if (end < 0) end = StreamLength;
  if (end > 0 && Chart.recordText[end - 1] == ' ') --end;
  Chart.recordText[end] = visit_stream::kEndMarker;
  Chart.recordText[end + 1] = kEofByte;
  StreamLength = end;

  // 7. The chart is stored with the visit's line in the money list: the
  // line goes in once the chart is stored, and a store cut short between
  // the two is finished by the next store or start, so that a stored visit
  // is never missing from the list, nor in it twice. (2.) The line holds
  // what the visit's "#l" items hold: the amount a clerk confirmed, and both
  // parts of a visit closed in two. A visit ended without items has none.
  // A text the record's reader would refuse is never stored: the next
  // opening of the chart would fail on it.
  if (!RecordTextStorable(this, Chart.recordText, Chart.header)) {
    restore();
    return -1;
  }
  VisitTotals money = Money.Totals;
  if (moneyDay < 0) money[kCopaymentYen] = StoredCopayment(Chart.recordText, visitStart, ComputeEnd);
  // A stored visit opened again (by "前項消" or the past edit) and stored as
  // it was keeps the one line it has; the list gets no second one.
  const SharedListLine line = MoneyListLine(Chart, VisitDate[0], VisitDate[1], day, money);
  const bool listed = (StoredVisitReopened || pastEdit) && MoneyListHolds(line);
  if ((listed ? SendFile(this, Chart) : SendFile(this, Chart, line)) != kStoreOk) {
    restore();
    return -1;
  }
  SameVisitCount = 0;
  VisitStored = 1;
  // The next visit of the same patient begins where the stored text ends.
  StoredEnd = StreamLength;
  storedEndMarker_ = true;
  if (renumbered) CarriedMonth = 0;
  // A stored visit cannot be stored a second time.
  FeesComputed = 1;
  VisitChanged();
  if (pastEdit) {
    PastEditMode = false;
    PastEdit = PastVisitEdit();
    ApplyControlColours();
  }

  // 9. A renumbered chart goes into this year's number book, whichever end
  // button stored it: it is renumbered only once.
  if (renumbered && !pastEdit)
    (void)EnterInNumberBook(this, VisitDate[0], RenumberedBookLine(Chart.header, carried / 100, oldPlace), newNumber);
  if (mode == 1) return 0;

  // 10. The next patient.
  ClearVisitDisplays();
  (void)CheckRecordMarkers(Chart.recordText, sizeof Chart.recordText, Chart.header);
  (void)OpenPatientFile();
  return 0;
}

void DwWindowCl::SaveRecordSamePatient() {
  if (SaveRecord(1) != 0) return;
  ++SameVisitCount;
  VisitStored = 0;
  if (ControlsBuilt) {
    for (int box : {8, 9, 10, 11}) HeaderBoxes[box]->Clear();
    EntryList->ClearList();
    AutoList->ClearList();
  }
  (void)ShowRecord();
}

// The patient's boxes and lists, emptied for the next patient.
void DwWindowCl::ClearVisitDisplays() {
  if (!ControlsBuilt) return;
  for (TEdit* box : HeaderBoxes) box->Clear();
  HtEdit->Clear();
  for (TListBox* list : {static_cast<TListBox*>(DiseaseList), HistoryList, EntryList, static_cast<TListBox*>(AutoList)})
    list->ClearList();
  for (TEdit* box : CategoryBoxes) box->Clear();
  for (TEdit* box : FlagEdits) box->Clear();
}

void RunStatementProgram(DwWindowCl& window, StatementKind kind) {
  std::vector<std::string> args;
  std::string program = kind == StatementKind::kSimple ? "meisai.exe" : "sinmeisai.exe";
  // The detailed statement opens for editing when the box is ticked.
  if (kind == StatementKind::kSimple || !window.EditedCheck || window.EditedCheck->GetCheck() != BF_CHECKED)
    args.push_back("auto");
  int error = process::Start(program, args, "", process::Wait::No);
  if (error != 0) ShowCannotStart(&window, error);
}
