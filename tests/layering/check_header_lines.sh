#!/usr/bin/env bash
# A chart's header lines are read and written through the ChartHeader view
# (core/chart_header.h), which alone knows which line holds which field; the
# chart file's reader and writer (core/chart_file.cpp) lay the lines out.
# Prints every place elsewhere that names a header line by its number: a
# header array indexed by a number or a constant, a pointer moved along it,
# a number turned into a HeaderLine, or a line picked by a variable outside a
# walk over every line.
set -euo pipefail
cd "$(dirname "$0")/../.."
folders=()
for folder in core record entry admin receipts eclaim app; do [[ -d $folder ]] && folders+=("$folder"); done
allowed='^(core/chart_header\.h|core/chart_file\.cpp):'
# the header array: a chart's (chart.header) or a parameter holding one
array='(^|[^A-Za-z0-9_])header'
patterns=(
  "${array}[[:space:]]*\[[[:space:]]*[0-9]"                                # header[0]
  "${array}[[:space:]]*\+[[:space:]]*[0-9]"                                # header + 2
  "${array}[[:space:]]*\[[[:space:]]*[a-z][A-Za-z0-9_]*[[:space:]]*\]"      # header[n], header[kLine]
  'static_cast<[[:space:]]*HeaderLine[[:space:]]*>'                        # a number made a line
  '\(HeaderLine\)'
)
declaration='char[[:space:]]+\(?\*?[[:space:]]*header[[:space:]]*\)?\['
walk='for[[:space:]]*\(.*<[[:space:]]*kHeader(File)?Lines'
bad=0
for pattern in "${patterns[@]}"; do
  while IFS= read -r hit; do
    [[ $hit =~ $allowed ]] && continue
    code=${hit#*:*:}
    [[ $code =~ $declaration ]] && continue
    [[ $code =~ $walk ]] && continue
    [[ $code =~ ^[[:space:]]*// ]] && continue
    echo "$hit"
    bad=1
  done < <(grep -rnE "$pattern" "${folders[@]}" --include='*.h' --include='*.cpp' || true)
done
if (( bad )); then
  echo "header lines named by number outside the ChartHeader view"
  exit 1
fi
echo "header lines are read through the ChartHeader view"
