#!/usr/bin/env bash
# The folders' include order: a file includes its own folder and the folders
# below it, never one above. Prints each include that breaks the order.
# One grep reads every file and one awk judges every include, so the check
# takes the same few processes however many files there are.
set -euo pipefail
cd "$(dirname "$0")/../.."
order=(platform resources core record entry admin receipts eclaim app)
folders=()
for folder in "${order[@]}"; do [[ -d $folder ]] && folders+=("$folder"); done
{ grep -rHE '^#include "[a-z_]+/' "${folders[@]}" --include='*.h' --include='*.cpp' || true; } |
  awk -v order="${order[*]}" '
    BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
    {
      # folder/file.cpp:#include "other/name.h"
      colon = index($0, ":")
      file = substr($0, 1, colon - 1)
      folder = file; sub(/\/.*/, "", folder)
      included = substr($0, colon + 1); sub(/^#include "/, "", included); sub(/\/.*/, "", included)
      if ((included in rank) && rank[included] > rank[folder]) {
        printf "%s includes %s/, a folder above %s/\n", file, included, folder
        bad = 1
      }
    }
    END {
      if (bad) { print "include order broken"; exit 1 }
      printf "include order kept:"; for (i = 1; i <= n; i++) printf " %s", names[i]; print ""
    }'
