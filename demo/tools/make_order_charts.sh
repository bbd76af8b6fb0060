#!/usr/bin/env bash
# Stores the demo charts that show every rule of the monthly run's print
# order (see store_charts.sh).
# Usage:
#   make_order_charts.sh PATH/TO/mok-script
exec "$(dirname "$0")/store_charts.sh" "$1" order_charts.mks "k/k2 k/k3 c/c4 i/i1" "c:4 i:1 k:2"
