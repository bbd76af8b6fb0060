#include "admin/table_standing_order.h"

#include "admin/reference_table_build.h"
#include "core/item_record.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "core/table_file.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kOrderFileLines = 501;
constexpr int kBlockWidth = 40;
constexpr int kDrugLineWidth = 41;

void Tell(TWindow* owner, const char* text) { MessageBox(owner, text, "", MB_OK); }

// The file the loader reads as table y, f or g; the order files' own names
// when the list names none.
std::string OrderFileName(int n) {
  const char letters[kStandingOrderFiles] = {'y', 'f', 'g'};
  const char* entry = YakList[letters[n] - 'a' + 1];
  std::string name(entry, ::strnlen(entry, kYakEntryWidth));
  return name.empty() ? "promise" + std::to_string(n) + ".prm" : name;
}

}  // namespace

std::vector<std::string> StandingOrderBlock(char kind, const std::vector<std::string>& lines, double priceSum) {
  std::vector<std::string> block;
  bool drugs = std::strchr("pcsmvq", kind) != nullptr && kind != '\0';
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == ' ') break;
    std::string text = sjis::Cut(line, drugs ? kDrugLineWidth : kBlockWidth - 1);
    block.push_back(text);
  }
  if (drugs) {
    char price[64];
    std::snprintf(price, sizeof price, "%lf", priceSum);
    std::string text(price);
    size_t dot = text.find('.');
    if (dot != std::string::npos && dot + 3 < text.size()) text.resize(dot + 3);
    block.push_back(" " + text);
  } else {
    std::string end = " *";
    end.resize(kBlockWidth, ' ');
    block.push_back(end);
  }
  return block;
}

int ChooseStandingOrderFile(int blockLines, const int counts[kStandingOrderFiles]) {
  for (int n = 0; n < kStandingOrderFiles; ++n)
    if (blockLines + counts[n] <= kOrderFileLines) return n;
  return -1;
}

std::string StandingOrderNameRow(const std::string& name, int file, int line, int width) {
  char half[256];
  ToHalfWidth(sjis::Cut(name, sizeof half - 1).c_str(), half, sizeof half, false);
  std::string text(half);
  if (text.empty() || text.size() > size_t(ItemRecord::kNameEnd) || text.find(' ') != std::string::npos) return "";
  // Nor a name the table loader would refuse the whole table for.
  if (FirstByteBeyondShiftJis(text) != std::string::npos) return "";
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return "";
  char row[64];
  std::snprintf(row, sizeof row, "%-30s%10d", text.c_str(), line);
  row[ItemRecord::kTypeColumn] = 'y';
  row[ItemRecord::kClassColumn] = static_cast<char>('0' + file);
  std::string out(row);
  if (width == kWideRecordWidth) out += "          ";
  return out;
}

int StoreStandingOrder(TWindow* owner, char kind, const std::vector<std::string>& block) {
  const char letters[kStandingOrderFiles] = {'y', 'f', 'g'};
  int counts[kStandingOrderFiles];
  for (int n = 0; n < kStandingOrderFiles; ++n) counts[n] = TableOfKind(letters[n]).count;
  int itemLines = static_cast<int>(block.size());
  int file = ChooseStandingOrderFile(itemLines, counts);
  if (file < 0) {
    Tell(owner, "書き込む余地がありません。");
    return 0;
  }
  // The block begins at the end row of the chosen table.
  int line = counts[file] > 0 ? counts[file] - 1 : 0;
  char name[kStandingOrderNameLimit + 1] = "";
  if (AskOneLine(owner, OneLineQuestion{"約束処方の名前を入れて下さい。", "", kStandingOrderNameLimit + 1, 0}, name) !=
      IDOK)
    return -1;
  std::string nameRow = StandingOrderNameRow(name, file, line, RecordWidth);
  if (nameRow.empty()) {
    Tell(owner, "約束処方の名前は半角30字までで、空白は入れられません。");
    return -1;
  }
  // The kind's table must take the name row before the block is written.
  const char* entry = YakList[kind - 'a' + 1];
  std::string tableName(entry, ::strnlen(entry, kYakEntryWidth));
  std::string bytes;
  if (tableName.empty() || !files::ReadFile(std::string(Settings.wpath[0]) + tableName, bytes)) {
    std::string text = tableName + " ファイルがありません。";
    Tell(owner, text.c_str());
    return -1;
  }
  std::vector<std::string> rows;
  TableLines lines(TableTextBody(bytes));
  std::string_view l;
  while (lines.Next(l)) rows.emplace_back(l);
  if (rows.size() > size_t(kItemTableRows) || InsertRow(rows, nameRow, true) == 0) {
    Tell(owner, "行数がオーバーして入りません。");
    return -1;
  }
  std::string text;
  for (const std::string& b : block) text += b + "\r\n";
  // The own folder first: a name row must never point at lines that were
  // not written there. A final end byte would hide the appended lines.
  for (int i = 0; i < WorkFolderCount(); ++i) {
    std::string path = std::string(Settings.wpath[i]) + OrderFileName(file);
    (void)files::StripTrailingEofByte(path);
    if (!files::AppendToFile(path, text)) {
      Tell(owner, "promise.prm に送信書き込みできませんでした。");
      if (i == 0) return -1;
    }
  }
  if (InsertRow(rows, nameRow, false) < 0) {
    // The same row stands there already; the appended block is read again.
    FreeReferenceTables();
    (void)LoadReferenceTables(owner, TableList::Read);
    return 0;
  }
  if (!StoreItemTable(owner, rows, RecordWidth, "元ファイル送信書き込みできませんでした。")) return -1;
  return 0;
}
