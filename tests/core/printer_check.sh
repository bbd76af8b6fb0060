#!/usr/bin/env bash
# The printer check: the demo slip printed through a CUPS PDF queue lands where
# the PDF path puts it (within 0.2 mm), on A5 portrait and on A4 landscape.
#
#   tests/core/printer_check.sh PATH/TO/test_core
#
# It starts a print server of its own (its own folder and socket: the
# machine's printers and settings are left alone) with one queue of the
# cups-pdf driver, made like an office printer: 1,200 dots an inch and an
# unprintable margin of 3.6 mm at the left and 3.5 mm at the top. The test
# program prints the slip into a PDF file and to that queue; the backend's
# PDF is then compared with the file.
#
# Exit 0 when the slip lands, 1 when it does not, 77 (skipped) when the check
# cannot run here: it needs cups and printer-driver-cups-pdf from Debian, and
# root, because the cups-pdf backend writes files only under a server that
# runs as root.
set -euo pipefail

test_core=${1:?usage: printer_check.sh PATH/TO/test_core}
skip() {
  echo "printer check skipped: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "the cups-pdf backend works only under a print server started as root"
cupsd=$(PATH=$PATH:/usr/sbin command -v cupsd || true)
lpadmin=$(PATH=$PATH:/usr/sbin command -v lpadmin || true)
[ -n "$cupsd" ] && [ -n "$lpadmin" ] && command -v lpstat >/dev/null || skip "cups is not installed"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -x /usr/lib/cups/backend/cups-pdf ] && [ -f "$ppd" ] || skip "printer-driver-cups-pdf is not installed"
command -v pdftoppm >/dev/null || skip "poppler-utils is not installed"

# Where the backend writes: the "Out" folder of its settings for the user
# who prints.
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
out=$(sed -n 's/^Out[[:space:]]\{1,\}//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$home}
out=${out//'${USER}'/$user}

work=$(mktemp -d /tmp/mok-printer-XXXXXX)
chmod 755 "$work"  # the server's filters run as another user and read the queue's description here
name=$(basename "$work")
sock=$work/cups.sock
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -f "$out"/*"$name"-0*.pdf
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/spool" "$work/tmp" "$work/cache" "$work/state" "$work/log" "$work/ppd" "$work/$name"
chmod 1777 "$work/tmp"
cat >"$work/cupsd.conf" <<EOF
Listen $sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/cups-files.conf" <<EOF
ServerRoot $work
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Sandboxing relaxed
EOF

# The driver's description with the margins of an office printer: the
# imageable areas of A4 and A5 (in points, from the bottom left) 10.2 points
# in from the left and 10 points down from the top.
sed -e 's|^\*HWMargins: .*|*HWMargins: 10.2 10 10.2 10|' \
    -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "10.2 10 584.8 832"|' \
    -e 's|^\*ImageableArea A5/A5: .*|*ImageableArea A5/A5: "10.2 10 410.8 585"|' \
    "$ppd" >"$work/office.ppd"
grep -q '^\*ImageableArea A5/A5: "10.2 10 410.8 585"' "$work/office.ppd" || {
  echo "printer check: the cups-pdf description has no A5 paper to give margins to"
  exit 1
}

"$cupsd" -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/log/server" 2>&1 &
server_pid=$!
# The server answers on its socket once it is ready.
for _ in $(seq 300); do
  lpstat -h "$sock" -r 2>/dev/null | grep -q 'is running' && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/log/server"; exit 1; }
  sleep 0.1
done
lpstat -h "$sock" -r | grep -q 'is running'
"$lpadmin" -h "$sock" -p mokcheck -E -v cups-pdf:/ -P "$work/office.ppd" -o Resolution=1200dpi 2>/dev/null
"$lpadmin" -h "$sock" -d mokcheck

export CUPS_SERVER=$sock PRINTER=mokcheck MOK_PRINTER_CHECK=$work/$name QT_QPA_PLATFORM=offscreen
unset MOK_PRINT_PDF
"$test_core" --gtest_filter=PagePrinting.TheSlipGoesIntoAPdfAndThroughTheDefaultPrinter --gtest_brief=1

# Both jobs done, one way or the other.
for _ in $(seq 1200); do
  [ -z "$(lpstat -h "$sock" -o)" ] && break
  sleep 0.1
done
for n in 001 002; do
  made=$(ls "$out"/*"$name-$n"*.pdf 2>/dev/null | head -n 1 || true)
  if [ -z "$made" ]; then
    echo "printer check: the queue made no PDF for job $name-$n"
    lpstat -h "$sock" -W all -l -o || true
    tail -n 30 "$work/log/error_log" || true
    exit 1
  fi
  cp "$made" "$work/$name/printer$n.pdf"
done
"$test_core" --gtest_filter=PagePrinting.TheSlipThroughThePrinterLandsWhereThePdfPutsIt --gtest_brief=1
