#!/usr/bin/env bash
# Stores the claim demo charts through the program itself and keeps them,
# with chart.hed, in demo/. The charts are made in a scratch clinic laid out
# from demo/ without them; demo/ changes only when the whole script passed.
# Usage:
#   make_claim_charts.sh PATH/TO/mok-script
set -euo pipefail
runner=$1
demo="$(cd "$(dirname "$0")/.." && pwd)"
charts="b/b2 b/b3 b/b4 a/a2 a/a3 j/j1 h/h1 c/c2 c/c3 d/d2"
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-claim-charts.XXXXXX")
trap 'rm -rf "$clinic"' EXIT
"$demo/../scripts/lay-out-demo.sh" "$clinic" >/dev/null
for chart in $charts; do rm -f "$clinic/$chart"; done
(cd "$clinic" && QT_QPA_PLATFORM=offscreen "$runner" "$demo/tools/claim_charts.mks")
for chart in $charts; do
  mkdir -p "$demo/$(dirname "$chart")"
  cp "$clinic/$chart" "$demo/$chart"
done
cp "$clinic/chart.hed" "$demo/chart.hed"
