// A pseudo-terminal pair: the far end of a serial line for the link's tests
// and for mok-script. The program opens the slave's path as its port; the
// test writes and reads the master as the sending machine would.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class PseudoTerminal {
public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const { return master_ >= 0; }
  // The device the program opens as its port.
  const std::string& SlavePath() const { return slavePath_; }

  bool Write(std::string_view bytes);
  // Reads exactly n bytes, waiting at most limit in all; false (with what
  // came in out) when they did not all come.
  bool ReadExactly(size_t n, std::string& out, std::chrono::milliseconds limit);
  // Whether a byte is waiting to be read right now.
  bool HasInput();

private:
  int master_ = -1;
  int slave_ = -1;  // kept open so that the master never sees the line hang up
  std::string slavePath_;
};
