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

}  // namespace

SerialReceiver::~SerialReceiver() { Stop(); }

SerialReceiver::Start SerialReceiver::Open(const std::string& portName) {
  Stop();
  auto opened = std::make_shared<std::promise<bool>>();
  std::future<bool> result = opened->get_future();
  // The port is opened on the thread that works it.
  bool started = thread_.Start([this, portName, opened] {
    bool ok = port_.Open(portName);
    opened->set_value(ok);
    if (ok) Run();
    port_.Close();
  });
  if (!started) return Start::kNoThread;
  if (!result.get()) {
    thread_.Join();
    return Start::kPortNotOpened;
  }
  running_ = true;
  return Start::kRunning;
}

void SerialReceiver::Stop() {
  if (!running_) return;
  port_.Cancel();
  thread_.Join();
  running_ = false;
}

unsigned long SerialReceiver::Handled() const {
  std::lock_guard<std::mutex> guard(lock_);
  return handled_;
}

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

void SerialReceiver::Run() {
  while (TakeBurst()) {
  }
}

bool SerialReceiver::DrainUntilSilent() {
  for (;;) {
    switch (port_.WaitForData(kInterCharacterMs)) {
      case SerialPort::Wait::kCancelled: return false;
      case SerialPort::Wait::kData: {
        std::string dropped;
        if (!port_.ReadAvailable(dropped)) port_.ClearError();
        break;
      }
      case SerialPort::Wait::kTimedOut:
      case SerialPort::Wait::kFailed: return true;
    }
  }
}

bool SerialReceiver::TakeBurst() {
  SerialPort::Wait wait = port_.WaitForData(-1);
  if (wait == SerialPort::Wait::kCancelled) return false;
  if (wait != SerialPort::Wait::kData) {
    port_.ClearError();
    return true;
  }
  std::string burst;
  if (!port_.ReadAvailable(burst)) {
    port_.ClearError();
    return true;
  }
  // "abc" may come in more than one piece on a slow line.
  Burst kind = ClassifyBurst(burst);
  while (kind == Burst::kIncomplete) {
    wait = port_.WaitForData(kInterCharacterMs);
    if (wait == SerialPort::Wait::kCancelled) return false;
    if (wait != SerialPort::Wait::kData || !port_.ReadAvailable(burst)) break;
    kind = ClassifyBurst(burst);
  }
  if (kind != Burst::kHandshake) {
    // Whatever else comes in the same burst is dropped with it.
    bool goOn = kind == Burst::kIncomplete || DrainUntilSilent();
    MarkHandled();
    return goOn;
  }
  if (!port_.Write(TwoByteNumber(ChartCounterSum(Settings.wpath[0], ChartHedMessages::kQuiet)))) port_.ClearError();
  bool goOn = TakeTransmission();
  MarkHandled();
  return goOn;
}

bool SerialReceiver::TakeTransmission() {
  SerialFrameReader reader;
  // The data may take as long as it likes to begin.
  int limit = -1;
  while (!reader.Whole()) {
    SerialPort::Wait wait = port_.WaitForData(limit);
    if (wait == SerialPort::Wait::kCancelled) return false;
    if (wait == SerialPort::Wait::kTimedOut) break;
    std::string bytes;
    if (wait == SerialPort::Wait::kFailed || !port_.ReadAvailable(bytes)) {
      port_.ClearError();
      continue;
    }
    reader.Feed(bytes);
    limit = kInterCharacterMs;
  }
  long answer = 0;
  if (reader.Answer(answer) && !port_.Write(TwoByteNumber(answer))) port_.ClearError();
  if (reader.End() != SerialFrameReader::Ending::kWhole) return true;

  ReceivedStore stored = StoreReceivedFrame(reader.Data());
  MessageBeep(MB_OK);
  AddReceived(stored.listText);
  if (MainClient) MainClient->RequestRepaint(true);
  return true;
}

bool StartSerialLink(TWindow* owner) {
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
