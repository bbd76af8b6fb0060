#!/usr/bin/env bash
# Configures build/, the folder of the program the clinic runs. The demo's
# command builds the program there and the test command builds and tests that
# same program there: both configure it through this script, so neither leaves
# a setting in the folder's cache that changes how the other compiles. The
# sanitizer builds of the test command have folders of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DMOK_SANITIZE=OFF -DMOK_SANITIZE_THREAD=OFF -DMOK_BENCH=ON
