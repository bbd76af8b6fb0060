#include "record/visit_deletion.h"

#include "core/chart_store.h"
#include "core/text_convert.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "record/dw_window.h"
#include "record/past_visits.h"
#include "record/record_lines.h"
#include "record/right_list.h"
#include "record/visit_record_stream.h"

#include <cstring>

namespace {

using visit_stream::kEndMarker;

constexpr int kFirstOpenerLimit = 13;  // the earliest the month's first visit opens
// "?" and the eight flag digits of the month header.
constexpr int kHeaderFlagsEnd = 1 + kMonthlyFlagCount;

int LastOpener(const char* text, int from, int to) {
  for (int i = from; i >= to; --i)
    if (text[i] == '!') return i;
  return -1;
}

long NumberAt(const char* text, int position, int end) {
  long value = 0;
  for (int i = position; i < end && IsDigit(text[i]); ++i) value = (value * 10 + (text[i] - '0')) % 100000000;
  return value;
}

}  // namespace

int EraseVisitInProgress(char* text, int length) {
  if (length < 0 || length + 2 > kRecordTextSize) return -1;
  int opener = LastOpener(text, length - 1, kFirstOpenerLimit);
  if (opener < 0) return -1;
  text[opener] = kEndMarker;
  text[opener + 1] = kEofByte;
  return opener;
}

int EraseEditedVisit(char* text, const PastVisitEdit& edit) {
  std::string tail = edit.keptTail;
  // A public-expense visit closed in two parts: its part outside the public
  // expense goes with it, and its flags are those of that part's closing.
  char erasedFlags[kMonthlyFlagCount];
  std::memcpy(erasedFlags, edit.oldFlags, sizeof erasedFlags);
  if (tail.size() > 2 && tail[0] == kEndMarker && tail[1] == '#' && tail[2] == 'G') {
    const size_t closing = tail.find('?');
    if (closing == std::string::npos || closing + 1 + kMonthlyFlagCount > tail.size()) return -1;
    std::memcpy(erasedFlags, tail.data() + closing + 1, sizeof erasedFlags);
    tail.erase(0, closing + 1 + kMonthlyFlagCount);
  }
  // The later visits lose what the erased visit added to the month's flags
  // (what a computation of it would have changed no longer counts).
  char before[kMonthlyFlagCount];
  std::memcpy(before, erasedFlags, sizeof before);
  FlagsBefore(text, edit.start, before);
  int differences[kMonthlyFlagCount];
  for (int i = 0; i < kMonthlyFlagCount; ++i) differences[i] = before[i] - erasedFlags[i];
  RaiseClosingFlags(tail, differences);
  if (edit.start < kFirstOpenerLimit || edit.start + tail.size() + 2 > static_cast<size_t>(kRecordTextSize))
    return kNoRoom;
  std::memcpy(text + edit.start, tail.data(), tail.size());
  const int length = edit.start + static_cast<int>(tail.size());
  text[length] = kEndMarker;
  text[length + 1] = kEofByte;
  return length;
}

LastVisitRemoval RemoveLastStoredVisit(char* text, int length) {
  LastVisitRemoval out;
  if (length <= 0 || length >= kRecordTextSize) return out;
  const int inProgress = LastOpener(text, length - 1, 0);
  const int stored = inProgress > 0 ? LastOpener(text, inProgress - 1, 0) : -1;
  if (stored < kFirstOpenerLimit) return out;
  int block = stored - 1;
  while (block > 0 && text[block] != '?') --block;
  // The visit in progress opens a month block: the visit before it is of
  // the month before, not its last stored visit.
  if (MonthBlockBeginsIn(text, stored, inProgress)) return out;
  out.removed = true;
  // The first visit of a month block after the first: as for the first
  // block, its header keeps its year and month.
  const bool monthHeader = block > 0 && text[block - 1] == kEndMarker;
  if (stored >= kLaterVisitFrom && !monthHeader) {
    out.flags.assign(text + block + 1, kMonthlyFlagCount);
    out.length = block + kHeaderFlagsEnd + 1;
    const int now = LastOpener(text, block, 0);
    for (int i = now; i >= 0 && i < block; ++i) {
      if (text[i] == ';' || text[i] == ':') out.points += NumberAt(text, i + 1, block);
      if (text[i] == 'l' && i > 0 && text[i - 1] == '#') out.copayment = NumberAt(text, i + 1, block);
    }
  } else {
    // The month header keeps its year and month, which the readers of the
    // month need; only its flags start again.
    std::memset(text + block + 1, '0', kMonthlyFlagCount);
    out.flags.assign(kMonthlyFlagCount, '0');
    out.length = stored + 1;
  }
  text[out.length - 1] = kEndMarker;
  text[out.length] = kEofByte;
  return out;
}

// ---- the commands

void DeleteLastVisit(DwWindowCl& w) {
  // The edited visit is not the month's last: taking "the last" from the
  // working text would take it and the visit before it, and drop the later
  // visits set aside.
  if (w.PastEditMode) {
    MessageBox(&w, "終了か中止で過去編集モードを抜けてください", ApplicationBoxCaption(), MB_OK);
    return;
  }
  if (MessageBox(&w, "\n前回診療の記録を消去しますか。", "", MB_YESNO) != IDYES) return;
  LastVisitRemoval removal = RemoveLastStoredVisit(w.Chart.recordText, w.StreamLength);
  if (!removal.removed) {
    MessageBox(&w, "消す所がありません。", ApplicationBoxCaption(), MB_OK);
    return;
  }
  std::memcpy(w.MonthlyFlags, removal.flags.data(), kMonthlyFlagCount);
  // The day's money line takes the visit that is now the last.
  w.Money.Totals = VisitTotals();
  w.Money.Totals[kTotalPoints] = static_cast<int>(removal.points);
  w.Money.Totals[kCopaymentYen] = static_cast<int>(removal.copayment);
  const bool firstOfMonth = removal.length <= kLaterVisitFrom;
  w.StreamLength = removal.length;
  if (firstOfMonth) {
    for (TEdit* flag : w.FlagEdits)
      if (flag) flag->Clear();
    if (w.HistoryList) w.HistoryList->ClearList();
  } else {
    w.ShowMonthlyFlags();
    ShowHistory(w, removal.length - 1);
  }
  // The store takes the text up to here, end marker included, not what an
  // earlier computation left.
  w.ComputeEnd = w.StreamLength;
  // A store that failed has said why; the window stays with the visit
  // taken out, for the user to store again.
  if (MessageBox(&w, "この患者さんの入力を続けますか", ApplicationBoxCaption(), MB_YESNO) == IDYES) {
    if (w.SaveRecord(1) != 0) return;
    w.StreamLength = removal.length - 1;
    w.StoredEnd = w.StreamLength;
    (void)w.ShowRecord();  // a refused visit closes the window itself
  } else {
    if (w.SaveRecord(0) != 0) return;
    w.StoredEnd = removal.length - 1;
  }
}

void EraseWholeVisit(DwWindowCl& w) {
  if (MessageBox(&w, "この回の診療自体を消去しますか？", "CTRL t", MB_YESNO) != IDYES) return;
  char* text = w.Chart.recordText;
  const std::string saved(text, sizeof w.Chart.recordText);
  const int length = w.PastEditMode ? EraseEditedVisit(text, w.PastEdit) : EraseVisitInProgress(text, w.StreamLength);
  if (length == kNoRoom) {
    ShowLineCapacityMessage();
    return;
  }
  if (length < 0) {
    MessageBox(&w, "ファイル異常で消去できません", ApplicationBoxCaption(), MB_OK);
    return;
  }
  if (!RecordTextStorable(&w, text, w.Chart.header) || SendFile(&w, w.Chart) != 0) {
    // Not stored (the check or the store has said why): the visit stays
    // open as it was.
    std::memcpy(text, saved.data(), saved.size());
    return;
  }
  w.StreamLength = length;
  w.StoredEnd = length;
  if (w.PastEditMode) {
    w.PastEditMode = false;
    w.PastEdit = PastVisitEdit();
    w.ApplyControlColours();
  }
  if (w.DiseaseList) w.DiseaseList->ClearList();
  if (w.HistoryList) w.HistoryList->ClearList();
  if (w.EntryList) w.EntryList->ClearList();
  if (w.AutoList) w.AutoList->ClearList();
  if (MessageBox(&w, "この回の診療を全て消去しました\nこの患者さんの入力を続けますか", "", MB_YESNO) == IDYES)
    (void)w.ShowRecord();  // a refused visit closes the window itself
  else
    (void)w.OpenPatientFile();
}
