#!/usr/bin/env bash
# Real KML readers take our tracks: GDAL's ogrinfo sees one line string with a
# point per kept record, gpsbabel reads the same points as a track; ogrinfo
# reads a coloured track's runs, each starting where the one before ends.
#   kml_readers_test.sh TRASOLIN_CONVERT EXAMPLE_LOG
set -euo pipefail
convert=$1
example=$2
source "$(dirname "$0")/check.sh"

cp "$example" "$work/flight.csv"
# every record but the header and those without a fix (latitude and longitude 0.000000)
records=$(($(wc -l < "$work/flight.csv") - 1))
nofix=$(grep -c ';0\.000000;0\.000000;' "$work/flight.csv" || true)
expected=$((records - nofix))

for mode in flat relative; do
  args=()
  [[ $mode == relative ]] && args=(--relative)
  "$convert" "${args[@]}" "$work/flight.csv" > /dev/null
  track="$work/flight.KML"

  geometry=$(ogrinfo -ro -al -q "$track" | grep -E '^\s+LINESTRING' || true)
  check "ogrinfo: one line string ($mode)" 1 "$(grep -c LINESTRING <<< "$geometry")"
  points=$(sed -E 's/^[^(]*\(//; s/\).*$//' <<< "$geometry" | tr ',' '\n' | grep -c .)
  check "ogrinfo: a point per kept record ($mode)" "$expected" "$points"
  check "ogrinfo: 3D points ($mode)" 1 "$(grep -c 'LINESTRING Z' <<< "$geometry")"
  mode_name=$([[ $mode == flat ]] && echo clampToGround || echo relativeToGround)
  check "ogrinfo: altitude mode ($mode)" "$mode_name" \
    "$(ogrinfo -ro -al -q "$track" | sed -nE 's/^\s+altitudeMode \(String\) = //p')"

  gpsbabel -t -i kml -f "$track" -o unicsv -F "$work/points.csv"
  check "gpsbabel: a track point per kept record ($mode)" "$expected" $(($(wc -l < "$work/points.csv") - 1))
  first=$(awk -F';' 'NR > 1 && $3 != "0.000000" { printf "%.6f,%.6f", $3, $4; exit }' "$work/flight.csv")
  check "gpsbabel: first point ($mode)" "$first" "$(sed -n 2p "$work/points.csv" | cut -d, -f2,3)"
done

# a log without altitude gives two-value tuples, still one readable line string
cut -d';' -f1-4 "$example" > "$work/flat2d.csv"
"$convert" "$work/flat2d.csv" > /dev/null
geometry=$(ogrinfo -ro -al -q "$work/flat2d.KML" | grep -E '^\s+LINESTRING' || true)
check "ogrinfo: 2D line string without Alt_AGL" 1 "$(grep -c 'LINESTRING (' <<< "$geometry")"

"$convert" --color-by altitude --relative "$work/flight.csv" > /dev/null
lines=$(ogrinfo -ro -al -q "$work/flight.KML" | grep -E '^\s+LINESTRING' | sed -E 's/^[^(]*\(//; s/\).*$//')
check "ogrinfo: a line string per run" "$(grep -c '<Placemark>' "$work/flight.KML")" "$(grep -c . <<< "$lines")"
joins=$(awk -F, 'NR > 1 { split($1, first, " "); if (first[1] " " first[2] " " first[3] != last) bad++ }
  { n = split($NF, p, " "); last = p[n - 2] " " p[n - 1] " " p[n] } END { print bad + 0 }' <<< "$lines")
check "ogrinfo: each run from the last point of the one before" 0 "$joins"
check "ogrinfo: the runs hold every kept record" "$expected" \
  $(($(tr ',' '\n' <<< "$lines" | grep -c .) - $(grep -c . <<< "$lines") + 1))

finish
