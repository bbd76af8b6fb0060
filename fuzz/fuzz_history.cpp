// The history window's examination table "xdata.csv" and the reference
// ranges of "nval" (split at a line "--8<--") on arbitrary bytes: the table
// read and drawn, every column chosen and its bar graph drawn against its
// range, on k1 of the demo clinic.
#include "admin/history_window.h"
#include "admin/history_year.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/application.h"
#include "platform/files.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kSplit = "\n--8<--\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The window draws into pictures, which need the application.
  static TApplication* app = new TApplication("fuzz_history");
  (void)app;
  static FuzzClinic clinic;
  static HistWindowCl* client = [] {
    std::error_code ec;
    std::filesystem::create_directories(clinic.folder() + "k", ec);
    std::filesystem::copy_file(MOK_DEMO "/k/k1", clinic.folder() + "k/k1", ec);
    return new HistWindowCl("k1");
  }();
  static std::unique_ptr<HistWindow> frame = [] {
    auto f = std::make_unique<HistWindow>(nullptr, client);
    (void)f->Create();
    return f;
  }();

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find(kSplit);
  const std::string_view table = text.substr(0, split);
  const std::string_view nval = split == std::string_view::npos ? std::string_view() : text.substr(split + kSplit.size());

  const ExamTable read = ReadExamTable(table);
  if (read.rows.size() > 31) __builtin_trap();
  for (const auto& row : read.rows)
    if (row.size() > 50) __builtin_trap();
  for (const auto& row : read.rows)
    for (const std::string& item : row) {
      const ReferenceRange range = ReadReferenceRange(nval, item, item.size() % 2);
      (void)range;
      break;
    }

  if (!WriteInputFile(clinic.folder() + "xdata.csv", table) || !WriteInputFile(clinic.folder() + "nval", nval)) return 0;
  if (!client->DrawGraphs()) return 0;
  // A column chosen by a click, then every column's graph.
  const std::vector<int> edges = client->ColumnEdges();
  if (edges.size() > 2) client->EvLButtonDown(0, TPoint{edges[1 + size % (edges.size() - 2)], 40});
  for (size_t c = 0; c + 1 < edges.size() && c < 12; ++c) client->DrawItemGraph(static_cast<int>(c));
  client->EvLButtonDown(0, TPoint{0, 0});
  (void)client->LeaveView();
  (void)frame;
  return 0;
}
