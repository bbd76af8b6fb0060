// What the entry dialogs' OK does with what the clerk typed into them, on a
// daily-record window over the demo clinic's tables: the drug, procedure,
// examination and imaging groups built from any rows, quantities and
// do-numbers. The first byte of the input chooses the dialog and its kind;
// the rest are its lines, one a row:
//   >CODE DAYS     a do-number (and for drugs its days)
//   =N QUANTITY    record N of the kind's table picked into the row
//   TEXT\tQUANTITY a typed row (a comment begins with "*")
//   #PART\tDIRECTIONS\tSIZE\tCOUNT\tADDITION   an imaging film block
// Each input is entered twice into a fresh visit, the first time without
// its do-numbers, so the second OK's do-numbers can name the first OK's
// groups.
//
// A refused OK leaves the chart as it was; whatever is written stays inside
// the chart's lines, pointers and record text, each ended within its width.
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/reference_tables.h"
#include "entry/drug_groups.h"
#include "entry/exam_groups.h"
#include "entry/imaging_groups.h"
#include "entry/procedure_groups.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/application.h"
#include "record/dw_window.h"
#include "record/record_lines.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "entry groups: %s\n", what);
  std::abort();
}

const char kDrugKinds[] = {'p', 's', 'c', 'm', 'v', 'q'};
const char kProcedureKinds[] = {'t', 'o', 'a', 'h', 'e'};
const char kOpener[] = "?0000000026 12!13 10 0 ";

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t end = text.find(at);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::string Field(const std::vector<std::string_view>& fields, size_t i) {
  return i < fields.size() ? std::string(fields[i]) : std::string();
}

// A row of the input: a do-number, a picked record or a typed text.
struct InputRow {
  bool isDo = false;
  bool isBlock = false;
  std::string text, quantity;
  int record = 0;
  std::vector<std::string_view> fields;
};

std::vector<InputRow> ReadRows(std::string_view input, char kind) {
  const ItemTable& table = TableOfKind(kind);
  std::vector<InputRow> rows;
  for (std::string_view line : Split(input, '\n')) {
    InputRow row;
    if (!line.empty() && line[0] == '>') {
      row.isDo = true;
      std::vector<std::string_view> words = Split(line.substr(1), ' ');
      row.text = Field(words, 0);
      row.quantity = Field(words, 1);
    } else if (!line.empty() && line[0] == '#') {
      row.isBlock = true;
      row.fields = Split(line.substr(1), '\t');
    } else if (!line.empty() && line[0] == '=' && table.count > 2) {
      std::vector<std::string_view> words = Split(line.substr(1), ' ');
      int n = std::atoi(Field(words, 0).c_str());
      row.record = 1 + (n < 0 ? -n : n) % (table.count - 2);
      const char* record = table.Record(row.record);
      row.text = std::string(record, strnlen(record, kItemRecordWidth));
      row.quantity = Field(words, 1);
    } else {
      std::vector<std::string_view> fields = Split(line, '\t');
      row.text = Field(fields, 0);
      row.quantity = Field(fields, 1);
    }
    rows.push_back(row);
  }
  return rows;
}

std::string ChartBytes(const ChartBuffers& chart, int length) {
  return std::string(&chart.recordLines[0][0], sizeof chart.recordLines) +
         std::string(&chart.pointers[0][0], sizeof chart.pointers) +
         std::string(chart.recordText, static_cast<size_t>(length));
}

template <size_t Count, size_t Width>
void CheckEnded(const char (&lines)[Count][Width], const char* what) {
  for (const auto& line : lines) Check(strnlen(line, Width) < Width, what);
}

void OkOnce(DwWindowCl& window, char dialog, char kind, const std::vector<InputRow>& input) {
  window.CurrentKind = kind;
  window.DialogGroupCount = CountPointers(kind, window.Chart.pointers);
  const ItemTable& table = TableOfKind(kind);
  window.CurrentTable = table.records;
  window.TableCount = table.count;
  window.ResultLines.Blank();
  const std::string before = ChartBytes(window.Chart, window.StreamLength);
  bool refused = false;
  switch (dialog) {
    case 0: {
      std::vector<DrugDoRow> doRows;
      std::vector<DrugEntryRow> rows;
      for (const InputRow& r : input) {
        if (r.isDo) doRows.push_back({r.text, r.quantity});
        else if (!r.isBlock)
          rows.push_back({r.text, r.quantity, r.record, r.record ? table.Record(r.record)[30] : '\0'});
      }
      refused = WriteDrugGroups(nullptr, window, doRows, rows) == DrugOkResult::kRefused;
      break;
    }
    case 1: {
      ProcedureEntry entry;
      for (const InputRow& r : input) {
        if (r.isDo) entry.doBoxes.push_back(r.text.substr(0, 4));
        else if (!r.isBlock) entry.rows.push_back({r.text, r.quantity, r.text[0] == '*' ? -1 : r.record});
      }
      refused = WriteProcedureGroups(window, nullptr, entry) == ProcedureOk::kRefused;
      break;
    }
    case 2: {
      ExamEntry entry;
      for (const InputRow& r : input) {
        if (r.isDo) entry.doBoxes.push_back(r.text.substr(0, 5));
        else if (!r.isBlock)
          entry.rows.push_back({r.text, r.quantity, r.record,
                                static_cast<unsigned char>(r.text[0] == '*' ? 255 : r.quantity.empty() ? 0 : 1)});
      }
      refused = WriteExamGroups(window, nullptr, entry) == ExamOk::kRefused;
      break;
    }
    default: {
      ImagingEntry entry;
      for (const InputRow& r : input) {
        if (r.isDo) {
          entry.doBoxes.push_back(r.text.substr(0, 5));
        } else if (r.isBlock && entry.blocks.size() < 3) {
          entry.blocks.push_back({Field(r.fields, 0), Field(r.fields, 1), Field(r.fields, 2), Field(r.fields, 3),
                                  Field(r.fields, 4)});
        } else if (r.isBlock) {
          entry.others.push_back({Field(r.fields, 0), Field(r.fields, 1), Field(r.fields, 2)});
        } else {
          entry.rows.push_back({r.text, r.quantity, r.text[0] == '*' ? -1 : r.record,
                                static_cast<unsigned char>(r.record % 3)});
        }
      }
      entry.together = input.size() % 2 == 1;
      refused = WriteImagingGroups(window, nullptr, entry) == ImagingOk::kRefused;
      break;
    }
  }
  const ChartBuffers& chart = window.Chart;
  Check(window.StreamLength >= 0 && window.StreamLength < kRecordTextSize, "a record text past its buffer");
  CheckEnded(chart.recordLines, "a record line without its end");
  CheckEnded(chart.pointers, "a pointer entry without its end");
  CheckEnded(chart.header, "a header line without its end");
  if (refused) Check(ChartBytes(chart, window.StreamLength) == before, "a refused OK changed the chart");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed: Qt's own globals may be gone by the time static
  // objects are, at the end of the run.
  static TApplication* app = new TApplication("fuzz_entry_groups");
  (void)app;
  static FuzzClinic clinic;
  // The demo clinic copied: the drug kinds read their other table files there.
  static const bool loaded = [] {
    std::error_code ec;
    std::filesystem::copy(MOK_DEMO, clinic.folder(), std::filesystem::copy_options::recursive, ec);
    if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) std::abort();
    return true;
  }();
  (void)loaded;
  static DwWindowCl* window = nullptr;
  static std::unique_ptr<DwWindow> frame;
  if (!window) {
    window = new DwWindowCl("fuzz");
    frame = std::make_unique<DwWindow>(nullptr, "記録", window);
  }
  if (size == 0) return 0;

  const uint8_t choice = data[0];
  char dialog = static_cast<char>(choice % 4);
  char kind = dialog == 0   ? kDrugKinds[(choice >> 2) % sizeof kDrugKinds]
              : dialog == 1 ? kProcedureKinds[(choice >> 2) % sizeof kProcedureKinds]
              : dialog == 2 ? 'i'
                            : 'x';
  std::vector<InputRow> rows = ReadRows(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), kind);

  // A fresh visit of a patient born in December 2018, begun on 13 December 2024.
  ClearChartBuffers(window->Chart);
  window->ResetForNewVisit();
  Check(WritableChartHeader(window->Chart).Set(HeaderLine::BirthDate, "h30 12 20"), "no birth date");
  std::memcpy(window->Chart.recordText, kOpener, sizeof kOpener - 1);
  window->Chart.recordText[sizeof kOpener - 1] = kEofByte;
  window->StreamLength = static_cast<int>(sizeof kOpener - 1);
  window->VisitDate[0] = 2024;
  window->VisitDate[1] = 12;
  window->VisitDate[2] = 13;
  window->ReusedGroup[0] = '\0';

  std::vector<InputRow> withoutDo;
  for (const InputRow& r : rows)
    if (!r.isDo) withoutDo.push_back(r);
  OkOnce(*window, dialog, kind, withoutDo);
  OkOnce(*window, dialog, kind, rows);
  return 0;
}
