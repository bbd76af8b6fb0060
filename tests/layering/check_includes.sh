#!/usr/bin/env bash
# The folders' include order: a file includes its own folder and the folders
# below it, never one above. A folder split into rooms (receipts/) ranks each
# room on its own; rooms of one level stand beside each other and include
# neither the other. Prints each include that breaks the order.
# One grep reads every file and one awk judges every include, so the check
# takes the same few processes however many files there are.
# The tree checked is the project's, or the folder given (the check's own
# test gives it a small tree that breaks the order).
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
# Lowest first; names in one word joined by "+" share a level.
order=(platform resources core record entry admin receipts/engine receipts/runs+receipts/tallies receipts/windows
       eclaim app)
folders=()
for level in "${order[@]}"; do
  for name in ${level//+/ }; do
    top=${name%%/*}
    [[ -d $top && " ${folders[*]} " != *" $top "* ]] && folders+=("$top")
  done
done
{ grep -rHE '^#include "[a-z_]+/' "${folders[@]}" --include='*.h' --include='*.cpp' || true; } |
  awk -v order="${order[*]}" '
    BEGIN {
      n = split(order, levels, " ")
      for (i = 1; i <= n; i++) {
        m = split(levels[i], names, "+")
        for (j = 1; j <= m; j++) {
          rank[names[j]] = i
          if (split(names[j], parts, "/") > 1) split_up[parts[1]] = 1
        }
      }
    }
    # The room of a path: its first two folders when they are ranked, else its first.
    function room(path,   parts) {
      split(path, parts, "/")
      if ((parts[1] "/" parts[2]) in rank) return parts[1] "/" parts[2]
      return parts[1]
    }
    {
      # folder/file.cpp:#include "other/name.h"
      colon = index($0, ":")
      file = substr($0, 1, colon - 1)
      included = substr($0, colon + 1); sub(/^#include "/, "", included); sub(/".*/, "", included)
      from = room(file); to = room(included)
      # A file of a folder in rooms belongs in one of them.
      if (from in split_up) { if (!(file in roomless)) printf "%s stands in no room of %s/\n", file, from; roomless[file] = 1; bad = 1; next }
      if (!(to in rank) || !(from in rank) || to == from) next
      if (rank[to] > rank[from]) {
        printf "%s includes %s/, a room above %s/\n", file, to, from
        bad = 1
      } else if (rank[to] == rank[from]) {
        printf "%s includes %s/, a room beside %s/\n", file, to, from
        bad = 1
      }
    }
    END {
      if (bad) { print "include order broken"; exit 1 }
      printf "include order kept:"; for (i = 1; i <= n; i++) printf " %s", levels[i]; print ""
    }'
