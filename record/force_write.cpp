#include "record/force_write.h"

#include "core/chart_buffers.h"
#include "core/chart_store.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/right_list.h"
#include "record/visit_record_stream.h"

#include <cstring>

ForcedTextResult JoinForcedRecordText(const std::vector<std::string>& lines, std::string& text) {
  text.clear();
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kForcedLineCount); ++i) {
    std::string_view line = lines[i];
    line = line.substr(0, sjis::SafeCutLength(line, kForcedLineBytes));
    for (char c : line)
      if (c != '\r' && c != '\n') text.push_back(c);
  }
  if (!text.empty() && text.back() == '!') text.back() = visit_stream::kEndMarker;
  if (text.size() + 1 > static_cast<size_t>(kRecordTextSize)) return ForcedTextResult::kTooLong;
  if (!text.empty() && text[0] == '@') return ForcedTextResult::kUnreadable;
  return ForcedTextResult::kOk;
}

void DwWindowCl::CmForceWrite() {
  if (!ControlsBuilt) return;
  if (MessageBox(this, "ht表示の内容を強制書込みしますか", "ht編集", MB_YESNO) != IDYES) return;

  std::vector<std::string> lines;
  char line[kForcedLineBytes + 1];
  for (int i = 0; i < HtEdit->GetNumLines() && i < kForcedLineCount; ++i)
    if (HtEdit->GetLine(line, sizeof line, i)) lines.emplace_back(line);
  std::string text;
  switch (JoinForcedRecordText(lines, text)) {
    case ForcedTextResult::kOk: break;
    case ForcedTextResult::kTooLong:
      MessageBox(this, "ht表示の内容が長すぎて書き込めません。", "ht編集", MB_OK);
      return;
    case ForcedTextResult::kUnreadable:
      MessageBox(this, "ht表示の内容は @ で始められません。", "ht編集", MB_OK);
      return;
  }

  // Checked before anything is stored: a text whose items break the rules
  // would be stored in every work folder before anyone saw the message.
  char checked[kRecordTextSize];
  std::memcpy(checked, text.data(), text.size());
  checked[text.size()] = kEofByte;
  if (CheckRecordMarkers(checked, text.size() + 1, Chart.header) != 0) return;

  char previous[kRecordTextSize];
  std::memcpy(previous, Chart.recordText, sizeof previous);
  std::memset(Chart.recordText, ' ', sizeof Chart.recordText);
  std::memcpy(Chart.recordText, checked, text.size() + 1);
  if (SendFile(this, Chart) != kStoreOk) {
    // Nothing was stored; the window stays as it was.
    std::memcpy(Chart.recordText, previous, sizeof previous);
    return;
  }
  ComputeEnd = static_cast<int>(text.size());

  for (TEdit* box : HeaderBoxes) box->Clear();
  HtEdit->Clear();
  for (TListBox* list : {static_cast<TListBox*>(DiseaseList), HistoryList, EntryList, static_cast<TListBox*>(AutoList)})
    list->ClearList();
  OpenPatientFile();
}
