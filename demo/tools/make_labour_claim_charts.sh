#!/usr/bin/env bash
# Stores the further labour-accident demo charts (those of the claim file)
# through the program itself and keeps them, with chart.hed, in demo/. The charts
# are made in a scratch clinic laid out from demo/ without them; demo/
# changes only when the whole script passed.
# Usage:
#   make_labour_claim_charts.sh PATH/TO/mok-script
set -euo pipefail
runner=$1
demo="$(cd "$(dirname "$0")/.." && pwd)"
charts="e/e2 e/e3"
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-labour-charts.XXXXXX")
trap 'rm -rf "$clinic"' EXIT
"$demo/../scripts/lay-out-demo.sh" "$clinic" >/dev/null
for chart in $charts; do
  mkdir -p "$clinic/$(dirname "$chart")"
  rm -f "$clinic/$chart"
done
# The counters start where they stood before these charts, so the script
# gives the same charts whenever it runs.
LC_ALL=C sed -i 's/^e\\e[0-9]*\r$/e\\e2\r/' "$clinic/chart.hed"
(cd "$clinic" && QT_QPA_PLATFORM=offscreen "$runner" "$demo/tools/labour_claim_charts.mks")
for chart in $charts; do
  mkdir -p "$demo/$(dirname "$chart")"
  cp "$clinic/$chart" "$demo/$chart"
done
cp "$clinic/chart.hed" "$demo/chart.hed"
