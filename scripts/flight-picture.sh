#!/usr/bin/env bash
# Makes docs/flight-colours.png: a long flight coloured by
# `trasolin-convert --color-by altitude`, as Marble draws it on its offline
# Atlas map, with the legend that the KML's folder description holds beside it.
#   scripts/flight-picture.sh [PATH/TO/trasolin-convert]
# Without the argument (or TRASOLIN_CONVERT) it builds the converter with the
# release-linux preset, as scripts/run.sh does. Run by hand, not by the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
out=docs/flight-colours.png
converter=${1:-${TRASOLIN_CONVERT:-}}
sudo=()
((EUID == 0)) || sudo=(sudo)

# A viewer on a virtual screen, its screenshot, and a renderer for the legend's HTML.
packages=(marble xvfb openbox xdotool xclip imagemagick cutycapt libxml2-utils python3 fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ -z $converter ]]; then
    "${sudo[@]}" bash scripts/install-deps.sh run
    cmake --preset release-linux >/dev/null
    cmake --build --preset release-linux --target trasolin-convert
    converter=build-release/tools/trasolin-convert
fi
converter=$(realpath "$converter")
[[ -x $converter ]] || { echo "$converter is no program" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A touring aircraft's triangle Kraków–Opole–Radom–Kraków (about 560 km, one
# record a second at 50 m/s): a quick climb to 4200 m, a cruise between 3300 and
# 4200 m, a long descent home, so that every band from 0 m up shows. The bench
# generator's flights stay within 12 km and 800 m, a speck at the zoom Marble's
# Atlas map allows.
python3 - "$work/FLIGHT.LOG" <<'EOF'
import math, sys
turns = [(50.0777, 19.7848), (50.67, 17.92), (51.40, 21.15), (50.0777, 19.7848)]
speed = 50.0
legs = []
for a, b in zip(turns, turns[1:]):
    north = (b[0] - a[0]) * 111320.0
    east = (b[1] - a[1]) * 111320.0 * math.cos(math.radians((a[0] + b[0]) / 2))
    legs.append((a, b, math.hypot(east, north), math.degrees(math.atan2(east, north)) % 360))
n = int(sum(leg[2] for leg in legs) / speed)

def height(f):
    if f < 0.15:
        return 4200.0 * f / 0.15
    if f < 0.70:
        return 4200.0 - 900.0 * math.sin(math.pi * (f - 0.15) / 0.55)
    return 4200.0 * (1.0 - f) / 0.30

lines = ["Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Speed;Heading;VSpeed;Sats;HDOP;Vbat;Temp"]
before = 0.0
for i in range(n + 1):
    d = i * speed
    for a, b, length, heading in legs:
        if d <= length or b == turns[-1]:
            f = min(d / length, 1.0)
            break
        d -= length
    h = height(i / n)
    t = 9 * 3600 + i
    lines.append("2024-07-20;%02d:%02d:%02d;%.6f;%.6f;%.1f;%.1f;%.1f;%.1f;%.2f;11;0.9;12.50;18.0" % (
        t // 3600, t // 60 % 60, t % 60, a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f,
        h, h + 220.0, speed * 3.6, heading, h - before))
    before = h
with open(sys.argv[1], "w", newline="") as log:
    log.write("\r\n".join(lines) + "\r\n")
EOF
"$converter" --color-by altitude "$work/FLIGHT.LOG"
kml=$work/FLIGHT.KML

# A screen of its own; openbox maximises Marble without a frame.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1000x700x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
DISPLAY=:$(<"$work/display")
export DISPLAY
cat >"$work/openbox.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="*"><decor>no</decor><maximized>yes</maximized></application>
  </applications>
</openbox_config>
EOF
openbox --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)

# Marble in a home of its own, so that no earlier session's panels or view
# carry over; the overview map, the navigation and the grid would cover the
# track, the compass and the scale bar stay.
home=$work/home
mkdir -p "$home/.config" "$home/run"
chmod 700 "$home/run"
cat >"$home/.config/marblerc" <<'EOF'
[plugin_overviewmap]
visible=false

[plugin_navigation]
visible=false

[plugin_crosshairs]
visible=false

[plugin_coordinate-grid]
visible=false
EOF
# Its web engine (the info bubbles) cannot use its sandbox here. The Atlas
# map's own tiles end near this zoom. Its rivers and borders come and go from
# run to run here (Marble draws its vector layers in part); the track and the
# towns stay.
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run \
    QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox \
    marble --map earth/srtm/srtm.dgml --latlon 50.74,19.53 --distance 140 "$kml" \
    >"$work/marble.log" 2>&1 &
pids+=($!)

# The main window is named after the map theme once the theme is loaded; it is
# looked for again while it may still be replaced (search --sync can catch a
# window that is gone by the time it is read).
window=
for _ in $(seq 60); do
    sleep 1
    window=$(xdotool search --onlyvisible --name '^Atlas' 2>/dev/null | tail -n 1) || true
    [[ -n $window ]] && break
done
[[ -n $window ]] || { echo "Marble's window did not open; its messages:" >&2; cat "$work/marble.log" >&2; exit 1; }
sleep 2
xdotool windowactivate --sync "$window" key F9 # Settings > Panels > Hide All Panels

# Marble's Copy Map (Ctrl+C) gives the map as it is drawn, without the window
# around it; copied again until two copies agree, the drawing has settled.
previous=
for _ in $(seq 30); do
    sleep 2
    xdotool key --window "$window" ctrl+c
    sleep 0.5
    xclip -selection clipboard -t image/png -o >"$work/map.png" 2>/dev/null || continue
    sum=$(md5sum <"$work/map.png")
    [[ $sum == "$previous" ]] && break
    previous=$sum
done
[[ -s $work/map.png ]] || { echo "Marble gave no map" >&2; exit 1; }

# The legend: the folder's name and its description, the KML's own HTML table
# with the bands' colours, drawn by a web engine.
folder='//*[local-name()="Folder"][1]'
name=$(xmllint --xpath "string($folder/*[local-name()='name'])" "$kml")
table=$(xmllint --xpath "string($folder/*[local-name()='description'])" "$kml")
cat >"$work/legend.html" <<EOF
<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
body { font-family: "DejaVu Sans", sans-serif; font-size: 15px; margin: 16px; background: #fff; }
h1 { font-size: 17px; margin: 0 0 8px 0; }
td { padding: 3px 6px; }
p { font-size: 11px; color: #555; width: 170px; }
</style></head><body>
<h1>$name</h1>
$table
<p>The legend as the KML folder describes it. Map: Marble, Atlas theme.</p>
</body></html>
EOF
cutycapt --url="file://$work/legend.html" --out="$work/legend.png" --min-width=210 --min-height=100 \
    >/dev/null 2>&1

mkdir -p docs
convert "$work/map.png" "$work/legend.png" -background white -gravity north +append -strip "$out"
echo "wrote $out ($(identify -format '%wx%h' "$out"))"
