#!/usr/bin/env bash
# Installs what is missing, builds, lays out the demo clinic in a scratch
# folder and starts the program there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure-program.sh
# Only the program it runs: the tests, benchmarks and fuzz targets are
# scripts/test.sh's business (it builds the same program in the same folder,
# configured alike, and reuses this).
cmake --build build -j "$(nproc)" --target mok

clinic=${MOK_DEMO_FOLDER:-$(mktemp -d "${TMPDIR:-/tmp}/mok-demo.XXXXXX")}
scripts/lay-out-demo.sh "$clinic"
echo "Demo clinic in $clinic"
cd "$clinic"
exec "$OLDPWD/build/app/mok"
