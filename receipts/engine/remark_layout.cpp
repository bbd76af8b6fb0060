// Which remark lines the receipt's remark rows print, and what is left for
// continuation sheets. A group of lines is never split across the receipt
// and its continuation: a group that does not fit the rows left goes whole
// to the next sheet.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "platform/sjis.h"
#include "receipts/engine/remark_writer.h"

#include <cstring>
#include <string_view>

namespace {

bool LineContains(const char* line, std::string_view part) {
  return sjis::Contains(std::string_view(line, strnlen(line, kRemarkLineWidth)), part);
}

// True when a line from first on holds text: the rest is worth a sheet.
bool TextRemains(const Remarks& r, int first) {
  for (int i = first; i >= 0 && i < r.Count && i < kRemarkLineCount; ++i)
    if (!RemarkWriter::IsEmptyLine(r.Lines[i])) return true;
  return false;
}

}  // namespace

int ReceiptEngine::LayoutRemarkRows() {
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  Remarks& r = s.RemarkText;
  if (s.OptionH) return 0;
  const int count = r.Count < kRemarkLineCount ? r.Count : kRemarkLineCount;
  int diseaseRows = 0;
  if (!r.PendingSheets && LineContains(r.Lines[1], "病名")) {
    // The diseases that did not fit their fields head the remarks, up to
    // their closing rule of "･".
    for (int i = 1; i < count; ++i) {
      if (LineContains(r.Lines[i], "\xA5\xA5\xA5")) {
        r.RowsPrinted = i + 1;
        diseaseRows = i;
        break;
      }
    }
  }
  int heads = 0;
  for (int i = r.RowsPrinted; i < count; ++i)
    if (RemarkWriter::IsGroupHead(r.Lines[i])) ++heads;
  if (heads == 0 && !r.PendingSheets && diseaseRows == 0) return 0;

  int rows = 0;
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i)
    if (page.FieldTable[i].FieldCode == 'R' && page.FieldTable[i].FieldOption == 0) ++rows;
  // Blank rows spread between the groups when the rows leave room.
  int each = (rows - count) / (heads + 1);
  int before = 0;
  if (each > 0) {
    before = ((rows - count) % (heads + 1)) / 2 + each;
  } else {
    each = 0;
  }
  int placed = 0;
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
    FieldDescriptor& f = page.FieldTable[i];
    if (f.FieldCode != 'R' || f.FieldOption != r.Sheet || f.FieldNumber == 0) continue;
    if (f.FieldNumber <= diseaseRows) {
      ++f.FieldUses;
      ++placed;
      continue;
    }
    if (r.RowsPrinted >= count) break;
    if (RemarkWriter::IsGroupHead(r.Lines[r.RowsPrinted]) && before > 0) {
      --before;
      continue;
    }
    int block = 0;
    while (r.RowsPrinted + block < count && !RemarkWriter::IsEmptyLine(r.Lines[r.RowsPrinted + block])) ++block;
    if (block > rows - placed - 1) break;
    ++f.FieldUses;
    ++r.RowsPrinted;
    ++placed;
    before = each;
  }
  // Lines without text print nothing behind their code.
  for (int i = 1; i < count; ++i) {
    char* line = r.Lines[i];
    const std::string_view text(line, strnlen(line, kRemarkLineWidth));
    if (text.size() > 4 && text.find_first_not_of(' ', kRemarkTextColumn) == std::string_view::npos) {
      r.Touch(i);
      line[4] = '\0';
    }
  }
  r.PendingSheets = TextRemains(r, r.RowsPrinted) ? 1 : 0;
  if (r.PendingSheets) {
    // The sheet that goes on shows the section its first line belongs to.
    int next = r.RowsPrinted;
    while (next < count && RemarkWriter::IsEmptyLine(r.Lines[next])) ++next;
    if (next < count && !RemarkWriter::IsGroupHead(r.Lines[next])) {
      for (int up = next - 1; up >= 1; --up) {
        if (RemarkWriter::IsGroupHead(r.Lines[up])) {
          r.Touch(next);
          r.Lines[next][0] = r.Lines[up][0];
          r.Lines[next][1] = r.Lines[up][1];
          break;
        }
      }
    }
  }
  if (s.Form.RosaiReceipt) ++r.Sheet;
  return 0;
}

ReceiptEngine::ContinuationLines ReceiptEngine::TakeContinuationLines() {
  ReceiptState& s = state_;
  Remarks& r = s.RemarkText;
  ContinuationLines sheet;
  int rows = 0;
  for (int i = 0; i < page_->FieldCount && i < kMaxTemplateFields; ++i)
    if (page_->FieldTable[i].FieldCode == 'R' && page_->FieldTable[i].FieldOption == 0) ++rows;
  const int count = r.Count < kRemarkLineCount ? r.Count : kRemarkLineCount;
  if (rows == 0) {
    // A form without remark rows would never use up the remarks.
    if (TextRemains(r, r.RowsPrinted))
      Report(ChartHeader(s.Chart).NameCaption() + " の摘要が続紙に入りません（摘要欄のない様式です）。");
    r.PendingSheets = 0;
    return sheet;
  }
  for (int k = 0; k < rows && r.RowsPrinted < count; ++k) sheet.lines.push_back(r.RowsPrinted++);
  sheet.morePending = TextRemains(r, r.RowsPrinted);
  r.PendingSheets = sheet.morePending ? 1 : 0;
  return sheet;
}
