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

put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"' '#include "platform/modal.h"'
put platform/modal.h '#pragma once'
expect pass "an engine that reaches the user through the modal seam" check_engine_windows.sh
put core/pick_list_dialogs.h '#pragma once' 'extern char PickedLine[123];'
put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"' '#include "core/pick_list_dialogs.h"'
expect fail "the engine including a dialog header" check_engine_windows.sh
put core/picker.h '#pragma once' 'class Picker : public SyohDialog {};'
put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"' '#include "core/picker.h"'
expect fail "the engine including a header that declares a dialog" check_engine_windows.sh
put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"' '#include "platform/window.h"'
expect fail "the engine including the window framework" check_engine_windows.sh
put receipts/engine/engine.cpp '#include "receipts/engine/engine.h"'

put core/item_record.h '#pragma once' 'class ItemRecord {' '  static constexpr size_t kPointsColumn = 33;' '};'
put record/fees.cpp '#include "core/item_record.h"' \
    'long Points(const char* r) { return ItemRecord::OfTable(r).Number(ItemRecord::kPointsColumn); }'
expect pass "item columns read through the view" check_item_columns.sh
put record/fees.cpp 'constexpr int kPointsColumn = 33;'
expect fail "a local constant of an item column" check_item_columns.sh
put record/fees.cpp 'constexpr size_t kLetters = ItemRecord::kPointsColumn;'
expect fail "a local alias of the view's column" check_item_columns.sh
put record/fees.cpp 'long p = std::atol(table.Record(i) + 33);'
expect fail "a bare offset into a table record" check_item_columns.sh
put record/fees.cpp 'char t = table.records[i][30];'
expect fail "a table record indexed by a bare column" check_item_columns.sh
rm "$tree/record/fees.cpp"
