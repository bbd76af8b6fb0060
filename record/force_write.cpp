#include "record/force_write.h"

#include "core/chart_buffers.h"
#include "core/chart_store.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "record/dw_window.h"
#include "record/record_lines.h"
#include "record/right_list.h"
#include "record/visit_record_stream.h"

#include <cstring>

ForcedTextResult JoinForcedRecordText(const std::vector<std::string>& lines, std::string& text) {
  text.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line;
    for (char c : lines[i])
      if (c != '\r' && c != '\n') line.push_back(c);
    // What the box shows beyond what is read would be lost without a word.
    if (line.size() > static_cast<size_t>(kForcedLineBytes) ||
        (i >= static_cast<size_t>(kForcedLineCount) && !line.empty()))
      return ForcedTextResult::kTooLong;
    text += line;
  }
  if (!text.empty() && text.back() == '!') text.back() = visit_stream::kEndMarker;
  if (text.size() + 1 > static_cast<size_t>(kRecordTextSize)) return ForcedTextResult::kTooLong;
  if (!text.empty() && text[0] == '@') return ForcedTextResult::kUnreadable;
  return ForcedTextResult::kOk;
}

void DwWindowCl::CmForceWrite() {
  if (!ControlsBuilt) return;
  if (RefuseUnstorableText(*this)) return;
  if (MessageBox(this, "ht表示の内容を強制書込みしますか", "ht編集", MB_YESNO) != IDYES) return;

  // Every line whole, so that one longer than is read is seen.
  std::vector<std::string> lines;
  std::vector<char> line(kRecordTextSize + 2);
  for (int i = 0; i < HtEdit->GetNumLines(); ++i)
    if (HtEdit->GetLine(line.data(), static_cast<int>(line.size()), i)) lines.emplace_back(line.data());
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

  // Checked before anything is stored: a text that does not read back, or
  // whose items break the rules, would be stored in every work folder
  // before anyone saw the message.
  char checked[kRecordTextSize];
  std::memset(checked, ' ', sizeof checked);
  std::memcpy(checked, text.data(), text.size());
  checked[text.size()] = kEofByte;
  if (!RecordTextStorable(this, checked, Chart.header)) return;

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
