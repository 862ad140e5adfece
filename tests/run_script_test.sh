#!/usr/bin/env bash
# scripts/run.sh where no window can open: without a display, and with a
# display named that cannot be opened, it says so and converts the example log.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
failed=0
for display in "" ":4095"; do
    out=$(env -u WAYLAND_DISPLAY DISPLAY="$display" bash "$top/scripts/run.sh" 2>&1)
    status=$?
    if ((status == 0)) && grep -q 'so the window cannot open' <<<"$out" &&
        grep -q '^examples/LOG00012.CSV: OK!  [0-9]* wpisów$' <<<"$out"; then
        echo "ok: DISPLAY='$display': the example converts instead"
    else
        echo "FAIL: DISPLAY='$display': status $status:"$'\n'"$out"
        failed=1
    fi
done
exit $failed
