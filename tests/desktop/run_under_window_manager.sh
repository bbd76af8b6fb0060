#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb, 1024x768) under a
# reparenting window manager (openbox), as the program runs on a desktop,
# and takes both down afterwards. Either failing to start fails the run,
# saying which: a machine without them never passes it silently.
#
#   run_under_window_manager.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

program=$1
shift

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAILED: $tool is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/mok-desktop.XXXXXX")
xvfb_pid=
openbox_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The server takes a free display number and writes it to the pipe once it
# takes clients; a server that cannot start closes the pipe unwritten.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
read -r -t 60 display <"$work/display"
if [ -z "$display" ]; then
  echo "FAILED: the X server (Xvfb) did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"

# openbox reads no settings of the user's: its own defaults, as a new
# user's desktop has them.
XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
# The window manager has taken the screen once it names itself on the root
# window (_NET_SUPPORTING_WM_CHECK); looked at until then, at most 60 s.
deadline=$((SECONDS + 60))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ! kill -0 "$openbox_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAILED: the window manager (openbox) did not take the screen $DISPLAY:" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
  sleep 0.05
done

# In the background, so that a stop (ctest's timeout) takes it down too.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program" "$@" &
program_pid=$!
wait "$program_pid"
status=$?
program_pid=
exit "$status"
