// The serial link to a second machine that sends charts and closing marks.
// Opened at start-up when the setting RS232C is not 0 and stopped when the
// main frame closes.
//
// The receive thread answers each sender's "abc" with this PC's counter sum,
// reads one transmission and, when its count agrees, stores it in the own
// work folder only (core/serial_store.h), answers the position of its 0x1A,
// lists it for the main client and asks the client to repaint. A whole frame
// that is not stored (a new chart on a number taken here, a place that is no
// chart's, a chart that does not read) is answered with a count that is not
// the sender's, so the sender never takes it for delivered, and the list
// says why. A line that falls silent for a second midway gives up the
// transmission and waits for the next "abc"; nothing is stored but a whole,
// counted frame. The thread never shows a message.
#pragma once

#include "platform/serial_port.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class TWindow;

// How long the line may fall silent inside a burst or a transmission.
constexpr int kInterCharacterMs = 1000;

// What the answer loop asks of the line, as SerialPort offers it: the port
// in the program, a line of scripted events in the fuzz target.
class SerialLine {
public:
  virtual ~SerialLine() = default;
  virtual SerialPort::Wait WaitForData(int timeoutMs) = 0;
  virtual bool ReadAvailable(std::string& out) = 0;
  virtual bool Write(std::string_view bytes) = 0;
  virtual void ClearError() = 0;
};

// Answers senders on the line until a wait is cancelled. handled runs each
// time the loop goes back to waiting for a sender (after a store, a refusal,
// a cut transmission or garbage).
void RunAnswerLoop(SerialLine& line, const std::function<void()>& handled);

class SerialReceiver {
public:
  SerialReceiver() = default;
  // Stops the thread when it still runs.
  ~SerialReceiver();
  SerialReceiver(const SerialReceiver&) = delete;
  SerialReceiver& operator=(const SerialReceiver&) = delete;

  enum class Start { kRunning, kPortNotOpened, kNoThread };
  // Opens the port on a thread of its own and starts receiving there.
  [[nodiscard]] Start Open(const std::string& portName);
  // Ends a wait or a read in progress, waits for the thread to end and
  // closes the port. Nothing to do when not running.
  void Stop();
  bool Running() const { return running_; }

  // How many times the link went back to waiting for a sender (after a
  // store, a refusal, a cut transmission or garbage): an event count that
  // tests wait on instead of guessing how long the link takes.
  unsigned long Handled() const;
  bool WaitForHandled(unsigned long above, std::chrono::milliseconds limit) const;

private:
  void MarkHandled();

  SerialPort port_;
  WorkerThread thread_;
  bool running_ = false;
  mutable std::mutex lock_;
  mutable std::condition_variable handledChanged_;
  unsigned long handled_ = 0;
};

// Opens the port of the setting `port` and starts the receiver. False (the
// message shown) when the port cannot be opened: the program then ends. A
// thread that cannot be made is reported and the program runs on without
// the link.
[[nodiscard]] bool StartSerialLink(TWindow* owner);
// Stops the receiver and closes the port; nothing to do when not started.
void StopSerialLink();
