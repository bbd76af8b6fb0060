#!/usr/bin/env bash
# The folders' include order: a file includes its own folder and the folders
# below it, never one above. Prints each include that breaks the order.
set -euo pipefail
cd "$(dirname "$0")/../.."
order=(platform resources core record entry admin receipts eclaim app)
rank() { local i; for i in "${!order[@]}"; do [[ ${order[$i]} == "$1" ]] && { echo "$i"; return; }; done; echo -1; }
bad=0
for folder in "${order[@]}"; do
  [[ -d $folder ]] || continue
  mine=$(rank "$folder")
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$hit")
    theirs=$(rank "$included")
    if (( theirs > mine )); then
      echo "$file includes $included/, a folder above $folder/"
      bad=1
    fi
  done < <(grep -rHE '^#include "[a-z_]+/' "$folder" --include='*.h' --include='*.cpp' || true)
done
if (( bad )); then echo "include order broken"; exit 1; fi
echo "include order kept: ${order[*]}"
