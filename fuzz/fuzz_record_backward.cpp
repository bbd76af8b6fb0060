// The backward reader of the record text (the visit that ends at a position,
// as the point sums and the fee computation read it) on arbitrary bytes, at
// every position where a visit, an item or the text may end: it reads only
// before the position and reports a visit that lies inside it.
#include "core/chart_buffers.h"
#include "record/visit_record_stream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace visit_stream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A record text never outgrows its buffer. A copy of exactly the bytes
  // taken, so a read past them shows under the address sanitizer.
  if (size > static_cast<size_t>(kRecordTextSize)) size = kRecordTextSize;
  std::vector<char> text(data, data + size);
  for (size_t end = 0; end <= size; ++end) {
    if (end < size && std::strchr("!?#\x04\x1A", text[end]) == nullptr) continue;
    StreamVisit visit;
    StreamResult read = ReadVisitEndingAt(text.data(), end, visit);
    if (read.offset > end || (read.ok() && visit.offset + visit.length > end)) {
      std::fprintf(stderr, "a visit read before %zu lies outside it\n", end);
      std::abort();
    }
  }
  return 0;
}
