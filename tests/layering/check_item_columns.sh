#!/usr/bin/env bash
# An item table's line (and a chart's group line, which keeps its columns)
# is read through the ItemRecord view (core/item_record.h), which alone names
# its columns. Prints every place elsewhere that brings back a copy of them:
#   - a constant of a column: a constexpr whose name ends in Column,
#     Columns, End or Begin with a value from 20 to 41 (the columns the item
#     readers take apart), a table of such columns, or a constant whose value
#     is one of the view's own constants or the record's width (a local
#     alias);
#   - a bare offset from 20 to 41 into a table record: std::atoi/atol of a
#     pointer plus such a number, a table's Record(i) or records[i] plus or
#     indexed by one.
# Other kinds of record name their own columns; they are listed here by file
# and name, so that a newcomer adding one says which record it belongs to.
# The tree checked is the project's, or the folder given.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
folders=()
for folder in core record entry admin receipts eclaim app; do [[ -d $folder ]] && folders+=("$folder"); done
(( ${#folders[@]} )) || { echo "no source folders"; exit 1; }
allowed_files='^core/item_record\.h:'
# file:name of the constants of other record kinds
other_kinds=(
  'core/disease_record.h:kKindColumn'           # a chart's disease line
  'core/disease_record.h:kStartColumn'
  'core/reference_tables.h:kDiseaseCodeColumn'  # the disease name list
  'admin/reference_table_build.cpp:kDiagCodeColumn'
  'record/visit_time.cpp:kHolidayDateColumn'    # the month table's holidays
  'record/number_book.h:kBookOlderColumn'       # a line of the number book
  'receipts/windows/tally_window.cpp:kPaintFromColumn'  # a tally row on the screen
)
name='k[A-Za-z0-9_]*'
column='(2[0-9]|3[0-9]|4[01])'
patterns=(
  "constexpr[^=(]*[^A-Za-z0-9_]${name}(Column|Columns|End|Begin)[[:space:]]*=[[:space:]]*${column}([^0-9]|$)"
  "constexpr[^=(]*[^A-Za-z0-9_]${name}(Column|Columns)[[:space:]]*\\[[^]]*\\][[:space:]]*=[[:space:]]*\\{[[:space:]]*${column}"
  'constexpr[^=(]*=[[:space:]]*(ItemRecord::k|kItemRecordWidth)'
  "std::ato[il][[:space:]]*\\([^()]*\\+[[:space:]]*${column}[[:space:]]*\\)"
  "Record\\([^()]*\\)[[:space:]]*(\\+[[:space:]]*${column}([^0-9]|$)|\\[[[:space:]]*${column}[[:space:]]*\\])"
  "records\\[[^]]*\\][[:space:]]*(\\+[[:space:]]*${column}([^0-9]|$)|\\[[[:space:]]*${column}[[:space:]]*\\])"
)
bad=0
for pattern in "${patterns[@]}"; do
  while IFS= read -r hit; do
    [[ $hit =~ $allowed_files ]] && continue
    file=${hit%%:*}
    code=${hit#*:*:}
    [[ $code =~ ^[[:space:]]*// ]] && continue
    other=0
    for kind in "${other_kinds[@]}"; do
      [[ $file == "${kind%%:*}" && $code =~ [^A-Za-z0-9_]${kind#*:}[^A-Za-z0-9_] ]] && other=1
    done
    (( other )) && continue
    echo "$hit"
    bad=1
  done < <(grep -rnE "$pattern" "${folders[@]}" --include='*.h' --include='*.cpp' || true)
done
if (( bad )); then
  echo "item columns named outside the ItemRecord view"
  exit 1
fi
echo "item columns are read through the ItemRecord view"
