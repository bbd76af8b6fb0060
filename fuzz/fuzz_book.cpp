// The number book's reader and its line deletion on arbitrary bytes: every
// line listed names a chart without a fault, and deleting it takes out one
// stretch of the file and nothing else.
#include "platform/files.h"
#include "record/number_book.h"
#include "fuzz/quiet_modals.h"
#include "tests/common/temp_folder.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  static TempFolder scratch;  // removed again when the run ends
  static const std::string path = scratch.path() + "/bangobo26.txt";
  const std::string book(reinterpret_cast<const char*>(data), size);
  if (!WriteExactFile(path, book)) return 0;
  std::vector<std::string> lines;
  if (!ReadNumberBookList(path, lines)) return 0;
  for (const std::string& line : lines) {
    if (line.size() > static_cast<size_t>(kBookListWidth)) __builtin_trap();
    (void)ChartNameOfBookLine(line, "25", "26");
  }
  if (lines.empty()) return 0;
  const std::string& chosen = lines[size % lines.size()];
  if (DeleteNumberBookLine(path, chosen, 0) != BookDeletion::kDeleted) return 0;
  std::string after;
  if (!files::ReadFile(path, after) || after.size() >= book.size()) __builtin_trap();
  // What is left is the book with one stretch taken out.
  size_t head = 0;
  while (head < after.size() && after[head] == book[head]) ++head;
  if (book.compare(book.size() - (after.size() - head), std::string::npos, after, head, std::string::npos) != 0)
    __builtin_trap();
  return 0;
}
