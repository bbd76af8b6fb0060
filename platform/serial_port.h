// The serial line to a second machine, and the thread that works it.
//
// A SerialPort is opened, read, written and closed on one thread, the one
// WorkerThread runs; only Cancel may be called from another thread. Reads
// wait for the line with WaitForData, which a Cancel ends at once, so the
// thread can always be stopped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class SerialPort {
public:
  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the port of a setting at 4,800 baud, 8 data bits, no parity, one
  // stop bit, for this thread alone. False when it cannot be opened.
  bool Open(std::string_view name);
  void Close();

  enum class Wait { kData, kTimedOut, kCancelled, kFailed };
  // Waits until bytes have arrived, at most timeoutMs (below 0: as long as
  // it takes). kFailed comes back only after a pause, so that a line in
  // trouble is not asked again and again.
  Wait WaitForData(int timeoutMs);
  // Appends the bytes that have arrived to out; false on a read error.
  bool ReadAvailable(std::string& out);
  // Writes bytes and waits until they have gone; false when they have not.
  bool Write(std::string_view bytes);
  // Clears the error state after a failed read or write.
  void ClearError();

  // From any thread: this wait and every later one return kCancelled.
  void Cancel();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The device a port setting names: "COM1" to "COM99" are the machine's serial
// devices /dev/ttyS0, /dev/ttyS1, ...; any other name is a device path.
std::string SerialDevicePath(std::string_view name);

// A thread of its own for a SerialPort.
class WorkerThread {
public:
  WorkerThread();
  // Waits for the thread to end.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // False when no thread could be made.
  bool Start(std::function<void()> body);
  // Waits until the body has returned (at once when it never started).
  void Join();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
