#!/usr/bin/env bash
# Stores the claim demo charts (see store_charts.sh).
# Usage:
#   make_claim_charts.sh PATH/TO/mok-script
exec "$(dirname "$0")/store_charts.sh" "$1" claim_charts.mks "b/b2 b/b3 b/b4 a/a2 a/a3 j/j1 h/h1 c/c2 c/c3 d/d2"
