#!/usr/bin/env bash
# Stores the further labour-accident demo charts, those of the claim file
# (see store_charts.sh).
# Usage:
#   make_labour_claim_charts.sh PATH/TO/mok-script
exec "$(dirname "$0")/store_charts.sh" "$1" labour_claim_charts.mks "e/e2 e/e3" "e:2"
