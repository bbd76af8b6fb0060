#!/usr/bin/env bash
# Runs one end-to-end script: a fresh copy of the demo clinic in a scratch
# folder, the real program started there by mok-script.
set -euo pipefail
runner=$1
script=$2
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-e2e.XXXXXX")
trap 'rm -rf "$clinic"' EXIT
"$(dirname "$0")/../../scripts/lay-out-demo.sh" "$clinic" >/dev/null
cd "$clinic"
"$runner" "$script"
