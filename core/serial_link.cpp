/*
 * Receives transmissions on a thread of its own and answers their sender. The thread opens the
 * port and then repeats one round: wait for a burst, answer the handshake, gather the data with a
 * SerialFrameReader, store a whole frame and send back its count. A cancelled wait is what ends
 * the rounds. The thread raises handled_ under lock_, the same lock under which Handled and
 * WaitForHandled read it; running_ is written only by Open and Stop, outside that lock.
 */
#include "core/serial_link.h"

#include "core/chart_hed.h"
#include "core/mok_client.h"
#include "core/program_state.h"
#include "core/received_list.h"
#include "core/serial_frame.h"
#include "core/serial_store.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/modal.h"

#include <future>
#include <memory>

namespace {

std::unique_ptr<SerialReceiver> g_link;

// The port as the answer loop's line.
class PortLine : public SerialLine {
public:
  explicit PortLine(SerialPort& port) : port_(port) {}
  SerialPort::Wait WaitForData(int timeoutMs) override { return port_.WaitForData(timeoutMs); }
  bool ReadAvailable(std::string& out) override { return port_.ReadAvailable(out); }
  bool Write(std::string_view bytes) override { return port_.Write(bytes); }
  void ClearError() override { port_.ClearError(); }

private:
  SerialPort& port_;
};

class AnswerLoop {
public:
  // Both references are kept, so the line and the function must outlive the loop.
  AnswerLoop(SerialLine& line, const std::function<void()>& handled) : line_(line), handled_(handled) {}

  // One burst while idle; false when the loop is to stop.
  bool TakeBurst();

private:
  bool TakeTransmission();
  // Reads and drops bytes until the line has been silent for a while.
  bool DrainUntilSilent();
  void Answer(long value) {
    if (!line_.Write(TwoByteNumber(value))) line_.ClearError();
  }

  void MarkHandled() {
    if (handled_) handled_();
  }

  SerialLine& line_;
  const std::function<void()>& handled_;
};

// False only for a cancelled wait. Each piece that arrives starts the silence anew, and a failed
// wait ends the drain just as silence does.
bool AnswerLoop::DrainUntilSilent() {
  for (;;) {
    switch (line_.WaitForData(kInterCharacterMs)) {
      case SerialPort::Wait::kCancelled: return false;
      case SerialPort::Wait::kData: {
        std::string dropped;
        if (!line_.ReadAvailable(dropped)) line_.ClearError();
        break;
      }
      case SerialPort::Wait::kTimedOut:
      case SerialPort::Wait::kFailed: return true;
    }
  }
}

bool AnswerLoop::TakeBurst() {
  SerialPort::Wait wait = line_.WaitForData(-1);
  if (wait == SerialPort::Wait::kCancelled) return false;
  if (wait != SerialPort::Wait::kData) {
    line_.ClearError();
    return true;
  }
  std::string burst;
  if (!line_.ReadAvailable(burst)) {
    line_.ClearError();
    return true;
  }
  // "abc" may come in more than one piece on a slow line.
  Burst kind = ClassifyBurst(burst);
  while (kind == Burst::kIncomplete) {
    wait = line_.WaitForData(kInterCharacterMs);
    if (wait == SerialPort::Wait::kCancelled) return false;
    if (wait != SerialPort::Wait::kData || !line_.ReadAvailable(burst)) break;
    kind = ClassifyBurst(burst);
  }
  if (kind != Burst::kHandshake) {
    // Whatever else comes in the same burst is dropped with it.
    bool goOn = kind == Burst::kIncomplete || DrainUntilSilent();
    MarkHandled();
    return goOn;
  }
  Answer(ChartCounterSum(Settings.wpath[0], ChartHedMessages::kQuiet));
  bool goOn = TakeTransmission();
  MarkHandled();
  return goOn;
}

bool AnswerLoop::TakeTransmission() {
  SerialFrameReader reader;
  // The data may take as long as it likes to begin.
  int limit = -1;
  // The time limit starts with the first bytes read; a failed wait or read leaves it as it was. A
  // timeout leaves the reader unfinished, and End then tells how far it came.
  while (!reader.Whole()) {
    SerialPort::Wait wait = line_.WaitForData(limit);
    if (wait == SerialPort::Wait::kCancelled) return false;
    if (wait == SerialPort::Wait::kTimedOut) break;
    std::string bytes;
    if (wait == SerialPort::Wait::kFailed || !line_.ReadAvailable(bytes)) {
      line_.ClearError();
      continue;
    }
    // Feed's count of bytes taken is not used: what follows the end of the frame in this piece is
    // dropped.
    reader.Feed(bytes);
    limit = kInterCharacterMs;
  }
  long answer = 0;
  bool answered = reader.Answer(answer);
  if (reader.End() != SerialFrameReader::Ending::kWhole) {
    if (answered) Answer(answer);
    return true;
  }
  // Stored before it is answered: the sender's own count goes back only for
  // data that is kept here.
  ReceivedStore stored = StoreReceivedFrame(reader.Data());
  Answer(stored.stored ? answer : kRefusedAnswer);
  MessageBeep(MB_OK);
  AddReceived(stored.listText);
  if (MainClient) MainClient->RequestRepaint(true);
  return true;
}

}  // namespace

void RunAnswerLoop(SerialLine& line, const std::function<void()>& handled) {
  AnswerLoop loop(line, handled);
  while (loop.TakeBurst()) {
  }
}

SerialReceiver::~SerialReceiver() { Stop(); }

SerialReceiver::Start SerialReceiver::Open(const std::string& portName) {
  Stop();
  // Shared with the thread, because Open may return while set_value is still finishing there.
  auto opened = std::make_shared<std::promise<bool>>();
  std::future<bool> result = opened->get_future();
  // The port is opened on the thread that works it.
  bool started = thread_.Start([this, portName, opened] {
    bool ok = port_.Open(portName);
    opened->set_value(ok);
    if (ok) {
      PortLine line(port_);
      RunAnswerLoop(line, [this] { MarkHandled(); });
    }
    port_.Close();
  });
  // Without a thread nothing would set the promise, and get would wait for ever.
  if (!started) return Start::kNoThread;
  if (!result.get()) {
    // running_ is still false here, so Stop would not join this thread.
    thread_.Join();
    return Start::kPortNotOpened;
  }
  running_ = true;
  return Start::kRunning;
}

void SerialReceiver::Stop() {
  if (!running_) return;
  // The thread may sit in a wait without a time limit, so joining before Cancel could hang. The
  // thread closes the port itself on its way out.
  port_.Cancel();
  thread_.Join();
  running_ = false;
}

unsigned long SerialReceiver::Handled() const {
  std::lock_guard<std::mutex> guard(lock_);
  return handled_;
}

// Take above from Handled before causing the event: with 3, this returns true once the count
// reaches 4, at once if it already has, and false when limit passes first.
bool SerialReceiver::WaitForHandled(unsigned long above, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> guard(lock_);
  return handledChanged_.wait_for(guard, limit, [this, above] { return handled_ > above; });
}

void SerialReceiver::MarkHandled() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    ++handled_;
  }
  handledChanged_.notify_all();
}

bool StartSerialLink(TWindow* owner) {
  // Replacing an earlier receiver destroys it, which stops its thread and closes its port before
  // Open runs.
  g_link = std::make_unique<SerialReceiver>();
  switch (g_link->Open(Settings.port)) {
    case SerialReceiver::Start::kRunning: return true;
    case SerialReceiver::Start::kPortNotOpened:
      g_link.reset();
      MessageBox(owner, "通信ポートが開けません。", ApplicationBoxCaption(), MB_OK);
      return false;
    case SerialReceiver::Start::kNoThread:
      g_link.reset();
      MessageBox(owner, "CreateThread failed", ApplicationBoxCaption(), MB_OK);
      return true;
  }
  return true;
}

void StopSerialLink() { g_link.reset(); }
