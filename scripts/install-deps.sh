#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any of them is missing. Debian's archive is the only source.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev libgl-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-ocr-b
  qt6-translations-l10n  # Qt's own dialogs (printing, an edit's menu) in Japanese
  poppler-utils  # the tests turn printed PDF pages into pictures to look at
  python3  # the end-to-end runs name their long Shift-JIS work folders with it
  # the tests of the windows on a real X server under a reparenting window
  # manager (tests/desktop): the server, the window manager, xprop to see
  # it take the screen, Qt's xcb platform and the X client library
  xvfb openbox x11-utils libxcb-cursor0 libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
