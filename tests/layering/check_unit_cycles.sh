#!/usr/bin/env bash
# No circle of units: a header with its source file is one unit, and no two
# units of the program include each other, directly or through others. A
# lower unit takes what it needs through its own header or a callback. The
# platform's window classes stand outside the check: a framework's classes
# may know each other. Prints one circle through each unit found on one.
# The tree checked is the project's, or the folder given.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
folders=()
for folder in resources core record entry admin receipts eclaim app; do [[ -d $folder ]] && folders+=("$folder"); done
{ find "${folders[@]}" -name '*.h' -o -name '*.cpp' | sed 's/^/unit:/'
  grep -rHE '^#include "[a-z_]+/' "${folders[@]}" --include='*.h' --include='*.cpp' || true; } |
  awk '
    # path/name.cpp or path/name.h: path/name
    function unit(path) { sub(/\.(h|cpp)$/, "", path); return path }
    # Whether target is reached from v, leaving the way in path.
    function reaches(v, target,   i) {
      if (v == target) { path = target; return 1 }
      if (seen[v] == stamp) return 0
      seen[v] = stamp
      for (i = 1; i <= degree[v]; i++)
        if (reaches(next_unit[v, i], target)) { path = v " -> " path; return 1 }
      return 0
    }
    /^unit:/ { u = unit(substr($0, 6)); units[u] = 1; next }
    {
      colon = index($0, ":")
      from = unit(substr($0, 1, colon - 1))
      to = substr($0, colon + 1); sub(/^#include "/, "", to); sub(/".*/, "", to); to = unit(to)
      if (from == to || (from, to) in edge) next
      edge[from, to] = 1
      next_unit[from, ++degree[from]] = to
    }
    END {
      for (u in units) {
        if (u in on_circle) continue
        stamp++
        for (i = 1; i <= degree[u]; i++) {
          if (next_unit[u, i] == u || !(next_unit[u, i] in units)) continue
          if (reaches(next_unit[u, i], u)) {
            print "circle: " u " -> " path
            n = split(path, way, " -> ")
            for (j = 1; j <= n; j++) on_circle[way[j]] = 1
            bad = 1
            break
          }
        }
      }
      if (bad) { print "units include each other"; exit 1 }
      print "no circle of units"
    }'
