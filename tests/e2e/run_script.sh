#!/usr/bin/env bash
# Runs one end-to-end script: a fresh copy of the demo clinic in a scratch
# folder, the real program started there by mok-script.
set -euo pipefail
runner=$1
demo=$2
script=$3
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-e2e.XXXXXX")
trap 'rm -rf "$clinic"' EXIT
cp -r "$demo/." "$clinic/"
rm -rf "$clinic/tools"
cd "$clinic"
"$runner" "$script"
