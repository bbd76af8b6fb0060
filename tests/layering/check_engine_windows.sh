#!/usr/bin/env bash
# The receipt engine (receipts/engine/) builds a receipt without a window:
# it reaches the user only through its host (receipt_host.h) and the modal
# seam (platform/modal.h), and a window or dialog clears its own state. So
# no file of the engine includes a window or dialog header. A header is one
# when
#   - its name ends in dialog.h, dialogs.h, window.h, windows.h or wdw.h;
#   - it is one of the platform's window-framework headers (listed below);
#   - or it declares a class derived from a window, frame, dialog or control
#     class: a base whose name ends in Dialog, Window, WindowCl, Wdw, Frame,
#     Gadget, or is TEdit, TListBox or TApplication.
# Prints each such include. The tree checked is the project's, or the folder
# given.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
[[ -d receipts/engine ]] || { echo "no receipts/engine"; exit 1; }
framework=' platform/window.h platform/dialog.h platform/dialog_template.h platform/frame_window.h platform/controls.h
  platform/control_widgets.h platform/control_bar.h platform/gadget.h platform/scroller.h platform/owner_draw.h
  platform/window_events.h platform/response_table.h platform/accelerator_table.h platform/application.h
  platform/qt_bridge.h'
framework=" $(echo $framework) "
named='(dialog|dialogs|window|windows|wdw)\.h$'
derived='class[[:space:]]+[A-Za-z_][A-Za-z0-9_]*([[:space:]]+final)?[[:space:]]*:[[:space:]]*public[[:space:]]+[A-Za-z_:]*(Dialog|Window|WindowCl|Wdw|Frame|Gadget|TEdit|TListBox|TApplication)([^A-Za-z0-9_]|$)'
bad=0
while IFS= read -r hit; do
  file=${hit%%:*}
  header=${hit#*:#include \"}; header=${header%%\"*}
  why=
  if [[ $header =~ $named ]]; then why="a window or dialog by its name"
  elif [[ $framework == *" $header "* ]]; then why="the platform's window framework"
  elif [[ -f $header ]] && grep -qE "$derived" "$header"; then why="it declares a window or dialog class"
  fi
  if [[ -n $why ]]; then
    echo "$file includes $header: $why"
    bad=1
  fi
done < <(grep -rHE '^#include "[a-z_]+/' receipts/engine --include='*.h' --include='*.cpp' || true)
if (( bad )); then
  echo "the receipt engine includes a window or dialog header"
  exit 1
fi
echo "the receipt engine includes no window or dialog header"
