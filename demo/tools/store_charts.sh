#!/usr/bin/env bash
# Stores demo charts through the program itself and keeps them, with
# chart.hed, in demo/. The charts are made in a scratch clinic laid out from
# demo/ without them; demo/ changes only when the whole script passed.
# Usage:
#   store_charts.sh PATH/TO/mok-script SCRIPT.mks "FOLDER/CHART ..." ["LETTER:COUNTER ..."]
# Each counter given is set in chart.hed first, where it stood before these
# charts, so the script gives the same charts whenever it runs.
set -euo pipefail
runner=$1
script=$2
charts=$3
counters=${4:-}
demo="$(cd "$(dirname "$0")/.." && pwd)"
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-demo-charts.XXXXXX")
trap 'rm -rf "$clinic"' EXIT
"$demo/../scripts/lay-out-demo.sh" "$clinic" >/dev/null
for chart in $charts; do
  mkdir -p "$clinic/$(dirname "$chart")"
  rm -f "$clinic/$chart"
done
for counter in $counters; do
  letter=${counter%%:*}
  LC_ALL=C sed -i "s/^${letter}\\\\${letter}[0-9]*\r\$/${letter}\\\\${letter}${counter#*:}\r/" "$clinic/chart.hed"
done
(cd "$clinic" && QT_QPA_PLATFORM=offscreen "$runner" "$demo/tools/$script")
for chart in $charts; do
  mkdir -p "$demo/$(dirname "$chart")"
  cp "$clinic/$chart" "$demo/$chart"
done
cp "$clinic/chart.hed" "$demo/chart.hed"
