#!/usr/bin/env bash
# Runs one end-to-end script: a fresh copy of the demo clinic in a scratch
# folder, the real program started there by mok-script.
set -euo pipefail
runner=$1
script=$2
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-e2e.XXXXXX")
# Qt's per-user runtime folder: a private one for the run (mktemp makes it
# mode 0700) where the caller has none, so that Qt has no warning to give.
runtime=
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/mok-runtime.XXXXXX")
  export XDG_RUNTIME_DIR=$runtime
fi
trap 'rm -rf "$clinic" ${runtime:+"$runtime"}' EXIT
"$(dirname "$0")/../../scripts/lay-out-demo.sh" "$clinic" >/dev/null
cd "$clinic"
"$runner" "$script"
