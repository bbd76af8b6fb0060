// The table window's readers on arbitrary bytes, the first byte choosing
// which: the master yak.csv, a table held against the master (code check
// and fee revision), a manuscript built into a table, rows typed one by one,
// bb.csv and zz.csv (split at a line "--8<--") built into diag.ref, and the
// lines of a standing order. Whatever the window builds must load again as
// the daily record reads it: every row fits its record, holds only Shift-JIS
// and passes the loader's check of its numbers.
#include "admin/reference_table_build.h"
#include "admin/table_fee_revision.h"
#include "admin/table_standing_order.h"
#include "core/reference_tables.h"
#include "core/table_file.h"
#include "core/table_values.h"
#include "fuzz/quiet_modals.h"
#include "platform/files.h"
#include "platform/sjis.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kSplit = "\n--8<--\n";
const char kKinds[] = "pmctixwahoe";

const std::vector<MasterItem>& Master() {
  static const std::vector<MasterItem> master = [] {
    std::string text;
    std::vector<MasterItem> items;
    int bad = 0;
    if (files::ReadFile(MOK_FIXTURES "/masters/yak.csv", text)) (void)ParseYakCsv(text, items, &bad);
    return items;
  }();
  return master;
}

// A row as the window stores it: within its record, whole characters of
// Shift-JIS, and numbers the loader reads as they stand.
void CheckRow(const std::string& row, int width, char letter) {
  if (row.size() > static_cast<size_t>(width - 1)) __builtin_trap();
  if (FirstByteBeyondShiftJis(row) != std::string_view::npos) __builtin_trap();
  if (row.find_first_of("\r\n\x1A") != std::string::npos) __builtin_trap();
  if (!TableLineValuesOk(letter, row)) __builtin_trap();
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  TableLines each(text);
  std::string_view line;
  while (each.Next(line)) lines.emplace_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const char letter = kKinds[size % (sizeof kKinds - 1)];
  const int width = size % 2 ? kWideRecordWidth : kItemRecordWidth;

  switch (data[0] % 6) {
    case 0: {  // yak.csv
      std::vector<MasterItem> items;
      int bad = 0;
      const int n = ParseYakCsv(text, items, &bad);
      if (n >= 0 ? static_cast<size_t>(n) != items.size() : bad < 1) __builtin_trap();
      for (const MasterItem& m : items)
        if (m.price.size() > kMasterPriceLimit || FirstByteBeyondShiftJis(m.name) != std::string_view::npos)
          __builtin_trap();
      break;
    }
    case 1: {  // a table held against the master
      (void)CodeCheckLines(text, Master());
      std::vector<std::string> report, revised;
      FeeRevisionLines(text, "treat.yak", Master(), report, revised);
      (void)ReportFileName(text.substr(0, text.find('\n')), ".rev");
      break;
    }
    case 2: {  // a manuscript
      std::vector<std::string> rows;
      bool answer = false;
      const ReplaceQuestion replace = [&answer] { return answer = !answer; };
      if (BuildItemTable(nullptr, text, "m.txt", "treat.yak", letter, width, Master(), replace, rows)) {
        if (rows.empty() || rows.size() > static_cast<size_t>(kItemTableRows)) __builtin_trap();
        for (size_t i = 1; i < rows.size(); ++i) CheckRow(rows[i], width, letter);
      }
      break;
    }
    case 3: {  // rows typed one by one into a table
      std::vector<std::string> rows{HeaderRow("treat.yak", width)};
      for (const std::string& line : Lines(text)) {
        std::string row;
        if (FormatRow(line, Master(), width, letter, row) != RowError::kNone) continue;
        CheckRow(row, width, letter);
        (void)InsertRow(rows, row, line.size() % 2);
      }
      break;
    }
    case 4: {  // bb.csv and zz.csv
      const size_t split = text.find(kSplit);
      const std::string_view bb = text.substr(0, split);
      const std::string_view zz = split == std::string_view::npos ? std::string_view() : text.substr(split + kSplit.size());
      std::string out, message;
      if (!BuildDiagRefText(bb, zz, out, message)) {
        if (message.empty()) __builtin_trap();
        break;
      }
      for (const std::string& line : Lines(out)) {
        if (line.size() > static_cast<size_t>(kItemRecordWidth - 1)) __builtin_trap();
        if (sjis::SafeCutLength(line, line.size()) != line.size()) __builtin_trap();
      }
      break;
    }
    case 5: {  // a standing order's lines
      const std::vector<std::string> lines = Lines(text);
      const std::vector<std::string> block = StandingOrderBlock(letter, lines, static_cast<double>(size) / 7.0);
      const int counts[kStandingOrderFiles] = {static_cast<int>(size % 500), static_cast<int>(text.size() % 499), 1};
      const int file = ChooseStandingOrderFile(static_cast<int>(block.size()), counts);
      if (file < -1 || file >= kStandingOrderFiles) __builtin_trap();
      const std::string name = lines.empty() ? std::string() : lines[0];
      const std::string row = StandingOrderNameRow(name, file < 0 ? 0 : file, static_cast<int>(size % 600), width);
      if (!row.empty()) CheckRow(row, width, letter);
      break;
    }
  }
  return 0;
}
