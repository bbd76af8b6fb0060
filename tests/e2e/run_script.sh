#!/usr/bin/env bash
# Runs one end-to-end script: a fresh copy of the demo clinic in a scratch
# folder, the real program started there by mok-script.
#
# With MOK_E2E_FOLDER_BYTES=N the clinic lies in a folder whose path is N
# bytes long as the program sees it (Shift-JIS), the longest work folder the
# settings hold being 95 bytes with its final "\"; MOK_E2E_FOLDER_NAMES=sjis
# makes the folders below the scratch folder double-byte names, ascii (the
# default) plain ones.
set -euo pipefail
runner=$1
script=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mok-e2e.XXXXXX")
clinic=$scratch
if [ -n "${MOK_E2E_FOLDER_BYTES:-}" ]; then
  clinic=$(python3 - "$scratch" "$MOK_E2E_FOLDER_BYTES" "${MOK_E2E_FOLDER_NAMES:-ascii}" <<'PY'
import sys
base, want, names = sys.argv[1], int(sys.argv[2]), sys.argv[3]
# One folder below the scratch folder fills the path up to the bytes wanted.
room = want - len(base.encode("cp932")) - 1
if room < 2:
    sys.exit(f"the scratch folder {base} is already {want} bytes or longer")
if names == "sjis":
    name = "診療所" * (room // 6) + "ｶ" * (room % 6)  # two bytes each, then one
else:
    name = ("clinic" * (room // 6 + 1))[:room]
path = base + "/" + name
assert len(path.encode("cp932")) == want
print(path)
PY
)
fi
# Qt's per-user runtime folder: a private one for the run (mktemp makes it
# mode 0700) where the caller has none, so that Qt has no warning to give.
runtime=
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/mok-runtime.XXXXXX")
  export XDG_RUNTIME_DIR=$runtime
fi
trap 'rm -rf "$scratch" ${runtime:+"$runtime"}' EXIT
"$(dirname "$0")/../../scripts/lay-out-demo.sh" "$clinic" >/dev/null
cd "$clinic"
"$runner" "$script"
