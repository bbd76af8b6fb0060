// The number book's lines on arbitrary bytes, in four parts split at a line
// "--8<--": the search index "kensak04", a pack of the archive month 0410
// (p\p100), the book "bangobo04.txt" and the chart names typed one a line.
// The book is built from the index and the pack, charts typed by name are
// added to it (archived ones looked up in the pack), and the year rolls over
// into "bangobo05.txt". Every line these write is one line of at most 52
// bytes that never ends in half a character.
#include "admin/number_book_build.h"
#include "core/one_line_question.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/files.h"
#include "platform/sjis.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::deque<std::string> g_answers;

int Answer(TWindow*, const OneLineQuestion& question, char* buffer) {
  if (g_answers.empty() || question.maxLength <= 0) return IDCANCEL;
  (void)sjis::CopyBounded(buffer, static_cast<size_t>(question.maxLength), g_answers.front());
  g_answers.pop_front();
  return IDOK;
}

// A NUL that the old book held stays where it was; the line is not walked
// past it.
void CheckLine(std::string_view line) {
  if (line.size() > 52) __builtin_trap();
  if (line.find('\0') == std::string_view::npos && sjis::SafeCutLength(line, line.size()) != line.size())
    __builtin_trap();
}

// A book file as written: "bangobo" and lines, each ended by CR LF.
void CheckBook(const std::string& path) {
  std::string book;
  if (!files::ReadFile(path, book)) return;
  if (book.rfind("bangobo\r\n", 0) != 0) __builtin_trap();
  for (size_t at = 0; at < book.size();) {
    const size_t end = book.find("\r\n", at);
    if (end == std::string::npos) __builtin_trap();
    CheckLine(std::string_view(book).substr(at, end - at));
    at = end + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const std::string here = [] {
    std::error_code ec;
    std::filesystem::create_directories(clinic.folder() + "0410/p", ec);
    std::filesystem::current_path(clinic.folder(), ec);
    (void)SetOneLineAsker(Answer);
    return clinic.folder();
  }();

  const std::vector<std::string_view> parts =
      InputParts(std::string_view(reinterpret_cast<const char*>(data), size), 4);
  std::error_code ec;
  std::filesystem::remove(here + "bangobo05.txt", ec);
  std::filesystem::remove(here + "banerr.txt", ec);
  if (!WriteInputFile(here + "kensak04", parts[0]) || !WriteInputFile(here + "0410/p/p100", parts[1]) ||
      !WriteInputFile(here + "bangobo04.txt", parts[2]))
    return 0;

  for (long number : {100L, 123L, 150L, static_cast<long>(size % 4000)}) {
    std::string chart;
    if (FindArchivedChart("0410", 'p', number, chart) == ArchivedChart::kFound &&
        chart.find('\x03') != std::string::npos)
      __builtin_trap();
  }
  size_t at = 0;
  for (int n = 0; n < 50 && at < parts[2].size(); ++n) {
    const size_t end = parts[2].find('\n', at);
    std::string_view line = parts[2].substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? parts[2].size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    CheckLine(RolledBookLine(line, "04"));
    const std::string built = BuiltBookLine(line, line.substr(line.size() / 2), line.substr(line.size() / 3), line);
    if (built.size() != 52) __builtin_trap();
    CheckLine(built);
  }

  g_answers = {"04"};
  BuildNumberBook(nullptr);
  CheckBook(here + "bangobo04.txt");

  if (!WriteInputFile(here + "bangobo04.txt", parts[2])) return 0;
  g_answers = {"04"};
  at = 0;
  for (int n = 0; n < 6 && at < parts[3].size(); ++n) {
    const size_t end = parts[3].find('\n', at);
    std::string name(parts[3].substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? parts[3].size() : end + 1;
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (!name.empty() && name.find('\0') == std::string::npos) g_answers.push_back(name);
  }
  AddToNumberBook(nullptr);
  CheckBook(here + "bangobo04.txt");

  if (!WriteInputFile(here + "bangobo04.txt", parts[2])) return 0;
  g_answers = {"04", "05"};
  RollNumberBookYear(nullptr);
  CheckBook(here + "bangobo05.txt");
  g_answers.clear();
  return 0;
}
