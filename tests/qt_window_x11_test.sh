#!/usr/bin/env bash
# The Qt window on a real X11 screen under a window manager (Xvfb and openbox):
# it is centred with its frame counted, and screenshots of it and of its error
# box go to SHOT_DIR for a person to look at.
# Usage: qt_window_x11_test.sh TRASOLIN SHOT_DIR
set -euo pipefail
program=$1
shots=$2
work=$(mktemp -d)
pids=()
cleanup() {
    # the program first, then the window manager, then the screen
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$work/display")
unset QT_QPA_PLATFORM
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE= # the dialog is found by its English title
# openbox runs its start-up command once it manages the screen
openbox --sm-disable --startup "touch $work/openbox.ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -f $work/openbox.ready ]] && break; sleep 0.1; done
[[ -f $work/openbox.ready ]] || { echo "FAIL: openbox did not start"; cat "$work/openbox.log"; exit 1; }

"$program" >"$work/trasolin.log" 2>&1 &
pids+=($!)
# The visible windows named NAME, one a line, once there are at least COUNT of
# them; none after ten seconds.
windows_named() {
    local found
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
        (($(grep -c . <<<"$found") >= $2)) && { echo "$found"; return; }
        sleep 0.1
    done
}
window=$(windows_named '^Trasolin$' 1 | head -1)
[[ -n $window ]] || { echo "FAIL: the window did not show"; cat "$work/trasolin.log"; xwininfo -root -tree | grep -i tras; exit 1; }

# The outer window: its client area's place less the frame the window manager
# tells. The window is placed again once the frame is known, so wait for it.
failed=1
for _ in $(seq 50); do
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\)/\1 \2 \3 \4/p') || true
    x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    if [[ -n ${top:-} ]]; then
        outer_x=$((x - left)) outer_y=$((y - top))
        want_x=$(((1280 - (268 + left + right)) / 2)) want_y=$(((1024 - (86 + top + bottom)) / 2))
        if ((outer_x == want_x && outer_y == want_y)); then failed=0; break; fi
    fi
    sleep 0.1
done
if ((failed)); then
    echo "FAIL: the frame's corner is at ${outer_x:-?},${outer_y:-?}, centred it would be at ${want_x:-?},${want_y:-?}"
    exit 1
fi
import -window root "$shots/trasolin-qt-x11.png"

# A fixed-size window: the window manager lets it be neither resized nor maximised.
allowed=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
if grep -qE '_NET_WM_ACTION_(MAXIMIZE_HORZ|MAXIMIZE_VERT|RESIZE)' <<<"$allowed"; then
    echo "FAIL: the window manager lets the window change its size: $allowed"
    exit 1
fi

# A log that does not exist, typed into the open dialog: the error box.
xdotool windowactivate --sync "$window" key alt+o
[[ -n $(windows_named '^Open$' 1) ]] || { echo "FAIL: no open dialog"; exit 1; }
sleep 0.3
xdotool type --delay 10 "$work/missing.csv"
xdotool key Return
[[ -n $(windows_named '^Trasolin$' 2) ]] || { echo "FAIL: no error box"; exit 1; }
sleep 0.5
import -window root "$shots/trasolin-qt-x11-error-box.png"
echo "screenshots in $shots: trasolin-qt-x11.png, trasolin-qt-x11-error-box.png"
