/*
 * Runs a serial line on a worker thread that another thread can stop. The body given to
 * WorkerThread opens the port, then loops over WaitForData and ReadAvailable or calls Write.
 * WaitForData polls the device together with an eventfd that Cancel signals, so a wait without a
 * time limit can still be ended.
 */
#include "platform/serial_port.h"

#include "platform/sjis.h"

#include <QSerialPort>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// How long a line in trouble rests before it is asked again.
constexpr int kFailurePauseMs = 1000;
// Limits each wait in Write, not the whole call: a long text may take longer while bytes keep
// going out.
constexpr int kWriteLimitMs = 2000;

class BodyThread : public QThread {
public:
  explicit BodyThread(std::function<void()> body) : body_(std::move(body)) {}

protected:
  // A QThread (not a plain thread) because the port's Qt object must live
  // on a thread that Qt knows.
  void run() override { body_(); }

private:
  std::function<void()> body_;
};

}  // namespace

struct SerialPort::Impl {
  std::unique_ptr<QSerialPort> port;
  int cancelFd = -1;
};

// Nonblocking, so that the read in Open returns at once when no cancel is pending.
SerialPort::SerialPort() : impl_(new Impl) { impl_->cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

SerialPort::~SerialPort() {
  Close();
  if (impl_->cancelFd >= 0) ::close(impl_->cancelFd);
}

bool SerialPort::Open(std::string_view name) {
  Close();
  // A port opened again after a stop starts without the old cancel.
  uint64_t pending = 0;
  (void)!::read(impl_->cancelFd, &pending, sizeof pending);
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(sjis::ToQString(SerialDevicePath(name)));
  if (!port->open(QIODevice::ReadWrite)) return false;
  bool set = port->setBaudRate(QSerialPort::Baud4800) && port->setDataBits(QSerialPort::Data8) &&
             port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::OneStop) &&
             port->setFlowControl(QSerialPort::NoFlowControl);
  // The local port closes itself here, and impl_->port stays empty, so later calls fail instead of
  // using a half-configured line.
  if (!set) return false;
  impl_->port = std::move(port);
  return true;
}

void SerialPort::Close() {
  if (impl_->port) impl_->port->close();
  impl_->port.reset();
}

SerialPort::Wait SerialPort::WaitForData(int timeoutMs) {
  QSerialPort* port = impl_->port.get();
  auto cancelled = [this] {
    struct pollfd p{impl_->cancelFd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  };
  if (cancelled()) return Wait::kCancelled;
  if (!port) return Wait::kFailed;
  // Bytes already in Qt's buffer no longer make the device readable, so poll alone would miss
  // them.
  if (port->bytesAvailable() > 0) return Wait::kData;
  struct pollfd fds[2] = {{int(port->handle()), POLLIN, 0}, {impl_->cancelFd, POLLIN, 0}};
  int r;
  do {
    r = ::poll(fds, 2, timeoutMs < 0 ? -1 : timeoutMs);
  } while (r < 0 && errno == EINTR);
  // A cancel wins over data that arrived with it. The eventfd is not read here, so later waits are
  // cancelled too, until Open empties it.
  if (fds[1].revents & POLLIN) return Wait::kCancelled;
  if (r == 0) return Wait::kTimedOut;
  // The bytes are taken into the port's own buffer at once.
  if (r > 0 && (fds[0].revents & POLLIN) && port->waitForReadyRead(0)) return Wait::kData;
  if (port->bytesAvailable() > 0) return Wait::kData;
  // The failure pause waits on the cancel descriptor instead of sleeping, so Cancel cuts it short.
  struct pollfd rest{impl_->cancelFd, POLLIN, 0};
  if (::poll(&rest, 1, kFailurePauseMs) > 0) return Wait::kCancelled;
  return Wait::kFailed;
}

bool SerialPort::ReadAvailable(std::string& out) {
  if (!impl_->port) return false;
  QByteArray bytes = impl_->port->readAll();
  // Bytes that came in before an error are still handed over; the error is reported only when
  // there are none.
  if (impl_->port->error() != QSerialPort::NoError && bytes.isEmpty()) return false;
  out.append(bytes.constData(), size_t(bytes.size()));
  return true;
}

bool SerialPort::Write(std::string_view bytes) {
  QSerialPort* port = impl_->port.get();
  if (!port) return false;
  if (port->write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) return false;
  while (port->bytesToWrite() > 0)
    if (!port->waitForBytesWritten(kWriteLimitMs)) return false;
  return true;
}

void SerialPort::ClearError() {
  if (impl_->port) impl_->port->clearError();
}

void SerialPort::Cancel() {
  uint64_t one = 1;
  if (impl_->cancelFd >= 0) (void)!::write(impl_->cancelFd, &one, sizeof one);
}

std::string SerialDevicePath(std::string_view name) {
  if (name.size() > 3 && (name[0] == 'C' || name[0] == 'c') && (name[1] == 'O' || name[1] == 'o') &&
      (name[2] == 'M' || name[2] == 'm')) {
    std::string digits(name.substr(3));
    char* end = nullptr;
    long n = std::strtol(digits.c_str(), &end, 10);
    // "COM3" gives /dev/ttyS2; "COM0", "COM100" and "COM1x" fail the test and are returned
    // unchanged as paths.
    if (end && *end == '\0' && n >= 1 && n <= 99) return "/dev/ttyS" + std::to_string(n - 1);
  }
  return std::string(name);
}

struct WorkerThread::Impl {
  std::unique_ptr<BodyThread> thread;
};

WorkerThread::WorkerThread() : impl_(new Impl) {}

WorkerThread::~WorkerThread() { Join(); }

bool WorkerThread::Start(std::function<void()> body) {
  // Destroying a QThread that still runs is fatal, so an earlier body must have returned before
  // its thread is replaced.
  Join();
  impl_->thread = std::make_unique<BodyThread>(std::move(body));
  impl_->thread->start();
  // A thread that could not be made is neither running nor finished.
  if (!impl_->thread->isRunning() && !impl_->thread->isFinished()) {
    impl_->thread.reset();
    return false;
  }
  return true;
}

void WorkerThread::Join() {
  // Waits without limit and does not stop the body: a body sitting in WaitForData needs
  // SerialPort::Cancel first.
  if (impl_->thread) impl_->thread->wait();
  impl_->thread.reset();
}
