#!/usr/bin/env bash
# Stores the demo charts that show every rule of the monthly run's print
# order through the program itself and keeps them, with chart.hed, in demo/.
# The charts are made in a scratch clinic laid out from demo/ without them;
# demo/ changes only when the whole script passed.
# Usage:
#   make_order_charts.sh PATH/TO/mok-script
set -euo pipefail
runner=$1
demo="$(cd "$(dirname "$0")/.." && pwd)"
charts="k/k2 k/k3 c/c4 i/i1"
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-order-charts.XXXXXX")
trap 'rm -rf "$clinic"' EXIT
"$demo/../scripts/lay-out-demo.sh" "$clinic" >/dev/null
for chart in $charts; do
  mkdir -p "$clinic/$(dirname "$chart")"
  rm -f "$clinic/$chart"
done
# The counters start where they stood before these charts, so the script
# gives the same charts whenever it runs.
LC_ALL=C sed -i -e 's/^c\\c[0-9]*\r$/c\\c4\r/' -e 's/^i\\i[0-9]*\r$/i\\i1\r/' \
  -e 's/^k\\k[0-9]*\r$/k\\k2\r/' "$clinic/chart.hed"
(cd "$clinic" && QT_QPA_PLATFORM=offscreen "$runner" "$demo/tools/order_charts.mks")
for chart in $charts; do
  mkdir -p "$demo/$(dirname "$chart")"
  cp "$clinic/$chart" "$demo/$chart"
done
cp "$clinic/chart.hed" "$demo/chart.hed"
