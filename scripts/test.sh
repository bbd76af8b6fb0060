#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer; then
# the tests of the threaded paths (the work threads, the background queue,
# the monthly and claim runs on their threads) under ThreadSanitizer, which
# builds only the three test programs that hold them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The normal build is the program the demo's command builds, in its folder
# and configured by the same script, with the tests beside it. Every build
# keeps only the line tables of the debug information, enough for a
# sanitizer's stack traces. The benchmarks are built in the normal build
# alone; they run no test.
scripts/configure-program.sh
cmake --build build -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOK_SANITIZE=ON -DMOK_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1"
cmake --build build-asan -j "$jobs"

echo "== sanitizer build =="
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs")

echo "== normal build =="
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOK_SANITIZE_THREAD=ON \
  -DMOK_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
cmake --build build-tsan -j "$jobs" --target test_platform test_receipts test_eclaim

echo "== thread sanitizer build (threaded tests) =="
threaded='^(ForEachOnThreads|BackgroundQueue|SjisConverter|FrameFixture|ModalDriver|ModalFrame|Files|MonthlyRunTest|ClaimRun|ClaimWindow|LabourClaimTest|KokuhoBooksTest|DemoMonthBooks|InstitutionCodeClaim)\.'
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/../tests/tsan.supp" \
   ctest --output-on-failure -j "$jobs" -R "$threaded")
