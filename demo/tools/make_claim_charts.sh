#!/usr/bin/env bash
# Stores the claim demo charts (b2, b3) through the program itself and keeps
# them, with the raised counter of chart.hed, in demo/. Usage:
#   make_claim_charts.sh PATH/TO/mok-script
set -euo pipefail
runner=$1
demo="$(cd "$(dirname "$0")/.." && pwd)"
clinic=$(mktemp -d "${TMPDIR:-/tmp}/mok-claim-charts.XXXXXX")
trap 'rm -rf "$clinic"' EXIT
rm -f "$demo/b/b2" "$demo/b/b3"
"$demo/../scripts/lay-out-demo.sh" "$clinic" >/dev/null
(cd "$clinic" && QT_QPA_PLATFORM=offscreen "$runner" "$demo/tools/claim_charts.mks")
cp "$clinic/b/b2" "$clinic/b/b3" "$demo/b/"
cp "$clinic/chart.hed" "$demo/chart.hed"
