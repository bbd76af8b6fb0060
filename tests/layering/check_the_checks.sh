#!/usr/bin/env bash
# The layering checks catch what they are for: each runs on a small tree
# that keeps its rule and on one that breaks it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# put file line...: writes the file of the tree with those lines.
put() { local file=$tree/$1; shift; mkdir -p "$(dirname "$file")"; printf '%s\n' "$@" > "$file"; }
# expect pass|fail what check: runs the check on the tree.
expect() {
  local want=$1 what=$2 check=$3 out
  if out=$("$here/$check" "$tree" 2>&1); then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    printf 'FAIL: %s: %s should %s, it did %s:\n%s\n' "$check" "$what" "$want" "$got" "$out"
    exit 1
  fi
  printf 'ok: %s: %s\n' "$check" "$what"
}

put core/table.h '#pragma once'
put receipts/engine/engine.h '#pragma once' '#include "core/table.h"'
put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"'
put receipts/runs/run.h '#include "receipts/engine/engine.h"'
put receipts/tallies/book.h '#include "receipts/engine/engine.h"'
put receipts/windows/window.h '#include "receipts/runs/run.h"' '#include "receipts/tallies/book.h"'
put receipts/windows/window.cpp '#include "receipts/windows/window.h"'
expect pass "rooms in order" check_includes.sh
expect pass "units in order" check_unit_cycles.sh

put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"' '#include "receipts/windows/window.h"'
expect fail "the engine room including the window room" check_includes.sh
expect fail "the engine unit including the window unit that includes it" check_unit_cycles.sh
put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"'

put receipts/runs/run.cpp '#include "receipts/tallies/book.h"'
expect fail "a room including the room beside it" check_includes.sh
rm "$tree/receipts/runs/run.cpp"

put receipts/stray.h '#include "core/table.h"'
expect fail "a file of receipts/ in no room" check_includes.sh
rm "$tree/receipts/stray.h"

put core/table.cpp '#include "core/table.h"' '#include "receipts/engine/engine.h"'
expect fail "the core including the engine" check_includes.sh
put core/table.cpp '#include "core/table.h"' '#include "core/other.h"'
put core/other.h '#pragma once'
put core/other.cpp '#include "core/other.h"' '#include "core/table.h"'
expect fail "two units of one folder including each other" check_unit_cycles.sh
