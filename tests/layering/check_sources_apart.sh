#!/usr/bin/env bash
# Every source of the build is compiled on its own: no compile takes several
# files of the tree at once (a batch, CMake's unity build), where one file's
# helper could silently take the place of another file's overload. Reads the
# build folder's compile_commands.json and prints each compile of a batch.
set -euo pipefail
build=${1:?the build folder}
commands=$build/compile_commands.json
[[ -f $commands ]] || { echo "no $commands"; exit 1; }
bad=0
while IFS= read -r input; do
  case $input in
    */Unity/unity_*) echo "compiled as a batch: $input"; bad=1 ;;
  esac
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$commands")
exit $bad
