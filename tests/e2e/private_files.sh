#!/usr/bin/env bash
# Runs end-to-end scripts under the usual umask 022, each in a fresh copy of
# the demo clinic, and checks what the program leaves there: every file and
# folder it made is for the owner and the clinic's group only (0660, 0770),
# and every file and folder the copy held keeps the mode it had.
set -euo pipefail
runner=$1
shift
umask 022
failed=0
for script in "$@"; do
  name=$(basename "$script")
  clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-e2e.XXXXXX")
  "$(dirname "$0")/../../scripts/lay-out-demo.sh" "$clinic" >/dev/null
  (cd "$clinic" && find . -mindepth 1 -printf '%p\t%m\t%y\n') >"$clinic.before"
  if ! (cd "$clinic" && "$runner" "$script" >"$clinic.out" 2>&1); then
    echo "$name: the script failed"
    cat "$clinic.out"
    failed=1
  fi
  (cd "$clinic" && find . -mindepth 1 -printf '%p\t%m\t%y\n') >"$clinic.after"
  # What the script's own steps make is the script's: the folders its
  # "copy" steps make on the way and the pictures of "screenshot".
  awk '$1 == "copy" { path = $3 } $1 == "screenshot" { print "./" $2 } $1 == "copy" && path !~ /^[$\/]/ {
         gsub(/\\/, "/", path); while (sub(/\/[^\/]*$/, "", path)) print "./" path }' "$script" >"$clinic.script"
  if ! awk -F'\t' -v script="$name" '
      FILENAME ~ /\.script$/ { theirs[$0] = 1; next }
      FILENAME ~ /\.before$/ { before[$1] = $2; next }
      $1 in theirs { next }
      $1 in before {
        if (before[$1] != $2) { print script ": " $1 " changed its mode from " before[$1] " to " $2; bad = 1 }
        next
      }
      { made++; want = $3 == "d" ? "770" : "660"
        if ($2 != want) { print script ": " $1 " was made with mode " $2 ", not " want; bad = 1 } }
      END { print script ": " made + 0 " files and folders made"; exit bad }' "$clinic.script" "$clinic.before" "$clinic.after"; then
    failed=1
  fi
  rm -rf "$clinic" "$clinic.script" "$clinic.before" "$clinic.after" "$clinic.out"
done
exit $failed
