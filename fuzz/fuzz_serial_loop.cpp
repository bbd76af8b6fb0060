// The serial link's answer loop on a line that does whatever the input says:
// each event is one byte, for bytes arriving followed by how many and the
// bytes themselves; a silence, a failed wait or a failed read; and the next
// answer failing to go out. When the events run out the line is cancelled,
// as the main frame's close does.
//
// The loop must end then, answer only in two bytes and only to a sender
// (one counter sum for each "abc", at most one count after it), store
// nothing outside the work folder, and never answer a transmission it keeps
// out with the count of its data.
#include "core/chart_hed.h"
#include "core/reference_tables.h"
#include "core/received_list.h"
#include "core/serial_frame.h"
#include "core/serial_link.h"
#include "core/settings.h"
#include "fuzz/quiet_modals.h"
#include "fuzz/serial_clinic.h"
#include "platform/files.h"
#include "tests/common/temp_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "answer loop: %s\n", what);
  std::abort();
}

// The kinds of event, from the low bits of an event byte; the high bit makes
// the next answer fail to go out.
enum Event : uint8_t { kBytes, kSilence, kWaitFails, kReadFails };
constexpr uint8_t kWriteFails = 0x80;

class ScriptedLine : public SerialLine {
public:
  explicit ScriptedLine(std::string_view events) : events_(events) {}

  SerialPort::Wait WaitForData(int timeoutMs) override {
    Check(pending_.empty(), "waits with bytes it has not read");
    for (;;) {
      if (events_.empty()) {
        cancelled_ = true;
        return SerialPort::Wait::kCancelled;
      }
      uint8_t e = static_cast<uint8_t>(events_[0]);
      events_.remove_prefix(1);
      if (e & kWriteFails) failNextWrite_ = true;
      switch (static_cast<Event>(e & 3)) {
        case kBytes: {
          size_t n = events_.empty() ? 0 : static_cast<uint8_t>(events_[0]);
          if (!events_.empty()) events_.remove_prefix(1);
          n = std::min(n, events_.size());
          pending_ = std::string(events_.substr(0, n));
          events_.remove_prefix(n);
          readFails_ = false;
          sent_ += pending_;
          return SerialPort::Wait::kData;
        }
        case kSilence:
          // A port that waits as long as it takes does not time out.
          if (timeoutMs < 0) continue;
          return SerialPort::Wait::kTimedOut;
        case kWaitFails: return SerialPort::Wait::kFailed;
        case kReadFails:
          readFails_ = true;
          return SerialPort::Wait::kData;
      }
    }
  }
  bool ReadAvailable(std::string& out) override {
    Check(!cancelled_, "reads after it was cancelled");
    if (readFails_) {
      readFails_ = false;
      return false;
    }
    out += pending_;
    pending_.clear();
    return true;
  }
  bool Write(std::string_view bytes) override {
    Check(!cancelled_, "answers after it was cancelled");
    Check(bytes.size() == 2, "an answer is not two bytes");
    answers_.emplace_back(bytes);
    if (!failNextWrite_) return true;
    failNextWrite_ = false;
    return false;
  }
  void ClearError() override {}

  bool cancelled() const { return cancelled_; }
  const std::vector<std::string>& answers() const { return answers_; }
  const std::string& sent() const { return sent_; }

private:
  std::string_view events_;
  std::string pending_;
  std::string sent_;
  std::vector<std::string> answers_;
  bool readFails_ = false;
  bool failNextWrite_ = false;
  bool cancelled_ = false;
};

size_t CountHandshakes(const std::string& sent) {
  size_t n = 0;
  for (size_t at = sent.find("abc"); at != std::string::npos; at = sent.find("abc", at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietModals quiet;
  static SerialClinic clinic;
  const std::string& work = clinic.work;
  // Written through to the disk only when a store raised a counter.
  static const std::string hed = SerialClinic::HedText();
  std::string now;
  if (!files::ReadFile(work + "chart.hed", now) || now != hed)
    Check(files::ReplaceFile(work + "chart.hed", hed), "cannot write chart.hed");
  ClearReceivedList();

  ScriptedLine line(std::string_view(reinterpret_cast<const char*>(data), size));
  unsigned long listedBefore = ReceivedAddedCount();
  RunAnswerLoop(line, nullptr);
  Check(line.cancelled(), "ended before the line was cancelled");

  // Each sender gets its counter sum and at most one count after it; each
  // count of a whole frame lists one row.
  size_t handshakes = CountHandshakes(line.sent());
  Check(line.answers().size() <= 2 * handshakes, "answered more than its senders");
  Check(ReceivedAddedCount() - listedBefore <= handshakes, "listed more than its senders sent");
  // A row that says the chart was kept out goes with an answer that is not
  // the sender's count (no counter sum of this chart.hed is the refusal).
  size_t refused = 0;
  for (const std::string& a : line.answers()) refused += a == TwoByteNumber(kRefusedAnswer);
  size_t keptOut = 0;
  for (const std::string& row : ReceivedEntries())
    keptOut += row.find("ファイル") != std::string::npos || row.find("番号重複") != std::string::npos;
  Check(refused >= keptOut, "a chart kept out was answered with its count");

  for (const auto& entry : std::filesystem::recursive_directory_iterator(clinic.scratch.path())) {
    std::string path = entry.path().string();
    Check(path.rfind(work, 0) == 0 || path + "/" == work, "stored outside the work folder");
  }
  return 0;
}
