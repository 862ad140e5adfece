#!/usr/bin/env bash
# Installs what building and running needs, builds Trasolin and opens its
# window. Where no window can open (no display, or one that cannot be reached)
# it says so and converts the example log with the batch converter instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run

# the release build, without tests or benchmarks (scripts/release.sh shares it)
cmake --preset release-linux > /dev/null
cmake --build --preset release-linux -j "$(nproc)"

convert_example() {
    shopt -s nullglob nocaseglob
    local logs=(examples/*.csv)
    if ((${#logs[@]} == 0)); then
        echo "There is no example log (examples/*.csv) to convert instead either."
        exit 0
    fi
    echo "Converting the example log with trasolin-convert instead; the track goes beside it:"
    build-release/tools/trasolin-convert "${logs[@]}"
    exit
}

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open."
    convert_example
fi

# Qt aborts when it cannot connect to the display. Its messages are held back
# to tell that case from the window's own failures, whose messages then show.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
{ build-release/ui/trasolin || status=$?; } 2>"$errors"
if ((status != 0)) && grep -q 'could not connect to display' "$errors"; then
    echo "The display ${DISPLAY:-$WAYLAND_DISPLAY} cannot be opened, so the window cannot open."
    convert_example
fi
cat "$errors" >&2
exit $status
