#!/usr/bin/env bash
# Lays the demo clinic out in FOLDER (made when missing): the clinic's files
# without the tools that made them. A folder that already holds a clinic
# (its mok.ini) is left as it is, so its charts and counters are kept.
set -euo pipefail
folder=$1
demo="$(cd "$(dirname "$0")/../demo" && pwd)"
if [ -e "$folder/mok.ini" ]; then
  echo "A clinic is already laid out in $folder: using it as it is."
  exit 0
fi
mkdir -p "$folder"
cp -r "$demo/." "$folder/"
rm -rf "$folder/tools"
