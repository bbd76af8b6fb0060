// The visit record reader on arbitrary bytes: a text it accepts is written
// back byte for byte.
#include "record/visit_record_stream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace visit_stream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  VisitRecord record;
  StreamResult read = ReadVisitRecord(text, size, record);
  if (!read.ok()) return 0;
  std::string written;
  bool same = WriteVisitRecord(record, written) && written.size() < size &&
              written.compare(0, std::string::npos, text, written.size()) == 0 && text[written.size()] == '\x1A';
  if (!same) {
    std::fprintf(stderr, "an accepted record text does not write back the same\n");
    std::abort();
  }
  return 0;
}
