#!/usr/bin/env bash
# Stores the labour-accident and automobile-liability demo charts (see
# store_charts.sh).
# Usage:
#   make_labour_charts.sh PATH/TO/mok-script
exec "$(dirname "$0")/store_charts.sh" "$1" labour_charts.mks "e/e1 g/g1" "e:1 g:1"
