// A small mutation driver for the fuzz targets, so they run under GCC's
// sanitizers in every test run: the seed files first, in the order of their
// paths, then a fixed number of mutated inputs from a fixed random seed, so
// every machine runs the same inputs. A longer run by hand takes another
// random seed from MOK_FUZZ_SEED and more inputs from its first argument:
//   MOK_FUZZ_SEED=7 fuzz_chart 2000000 tests/fixtures/charts
// or runs for a time instead (the count then only bounds it), and says how
// many inputs it ran:
//   MOK_FUZZ_SECONDS=60 fuzz_chart 0 tests/fixtures/charts
// An input that ends the run (an abort, a sanitizer's report) is written to
// the file MOK_FUZZ_CRASH names, to become a regression seed.
// The targets keep libFuzzer's entry point, so they can also be linked
// against libFuzzer.
#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The input being run, for the signal handler.
const uint8_t* g_input = nullptr;
size_t g_inputSize = 0;
const char* g_crashFile = nullptr;

void KeepInput(int signal) {
  int fd = ::open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    if (g_input && ::write(fd, g_input, g_inputSize) < 0) {
      // Nothing more can be done in a signal handler.
    }
    ::close(fd);
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Run(const uint8_t* data, size_t size) {
  g_input = data;
  g_inputSize = size;
  LLVMFuzzerTestOneInput(data, size);
}

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that mean something to the program's parsers.
const uint8_t kInteresting[] = {0x00, 0x03, 0x04, 0x0A, 0x0D, 0x1A, '!', '#', '$', '%', '&', '*', '?',
                                '=',  ',',  ':',  ';',  '\\', ' ', 0x81, 0x82, 0x5C, 0xFC, 0xFF, 'X'};

void Mutate(Bytes& b, std::mt19937& rng, const std::vector<Bytes>& seeds) {
  auto pick = [&rng](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
  switch (pick(7)) {
    case 0:
      if (!b.empty()) b[pick(b.size())] ^= static_cast<uint8_t>(1u << pick(8));
      break;
    case 1:
      if (!b.empty()) b[pick(b.size())] = kInteresting[pick(sizeof kInteresting)];
      break;
    case 2:
      b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), kInteresting[pick(sizeof kInteresting)]);
      break;
    case 3:
      if (!b.empty()) b.resize(pick(b.size()));
      break;
    case 4:
      if (!b.empty()) b.erase(b.begin() + static_cast<long>(pick(b.size())));
      break;
    case 5: {  // repeat a run, to make lines and sections over-long
      if (b.empty()) break;
      size_t at = pick(b.size());
      size_t len = 1 + pick(std::min<size_t>(b.size() - at, 64));
      Bytes run(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
      size_t times = 1 + pick(200);
      for (size_t i = 0; i < times && b.size() < 200000; ++i) b.insert(b.begin() + static_cast<long>(at), run.begin(), run.end());
      break;
    }
    case 6: {  // splice with another seed
      const Bytes& other = seeds[pick(seeds.size())];
      if (other.empty()) break;
      size_t from = pick(other.size());
      b.resize(pick(b.size() + 1));
      b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ITERATIONS SEED-FILE-OR-FOLDER...\n", argv[0]);
    return 2;
  }
  long iterations = std::strtol(argv[1], nullptr, 10);
  // A folder lists its files in no fixed order: sorted, every machine
  // mutates the same seeds into the same inputs.
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      std::vector<std::filesystem::path> inFolder;
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) inFolder.push_back(e.path());
      std::sort(inFolder.begin(), inFolder.end());
      files.insert(files.end(), inFolder.begin(), inFolder.end());
    } else if (std::filesystem::is_regular_file(p)) {
      files.push_back(p);
    }
  }
  std::vector<Bytes> seeds;
  for (const auto& f : files) seeds.push_back(ReadAll(f));
  if (seeds.empty()) seeds.push_back(Bytes());
  g_crashFile = std::getenv("MOK_FUZZ_CRASH");
  if (g_crashFile)
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP}) std::signal(signal, KeepInput);
  for (const Bytes& s : seeds) Run(s.data(), s.size());

  unsigned long randomSeed = 12345;
  if (const char* fromEnvironment = std::getenv("MOK_FUZZ_SEED")) randomSeed = std::strtoul(fromEnvironment, nullptr, 10);
  std::mt19937 rng(static_cast<std::mt19937::result_type>(randomSeed));
  // A run by time: as many inputs as fit (the count given, when not 0,
  // still bounds them).
  double seconds = 0;
  if (const char* fromEnvironment = std::getenv("MOK_FUZZ_SECONDS")) seconds = std::strtod(fromEnvironment, nullptr);
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  if (seconds > 0 && iterations <= 0) iterations = std::numeric_limits<long>::max();
  long i = 0;
  for (; i < iterations; ++i) {
    if (seconds > 0 && (i & 15) == 0 && std::chrono::steady_clock::now() >= until) break;
    Bytes b = seeds[i % static_cast<long>(seeds.size())];
    int rounds = 1 + static_cast<int>(rng() % 8);
    for (int r = 0; r < rounds; ++r) Mutate(b, rng, seeds);
    Run(b.data(), b.size());
  }
  std::printf("%zu seeds, %ld mutated inputs from random seed %lu: no fault\n", seeds.size(), i, randomSeed);
  return 0;
}
