#!/usr/bin/env bash
# Real readers take trasolin-convert's other outputs: gpsbabel and GDAL's LIBKML
# driver (GDAL's older KML driver skipped) read a timed track with the log's
# points and times, LIBKML reads the msl track and the KMZ, gpsbabel and GDAL's
# GPX driver read the GPX, and xmllint validates the GPX and the OGC-namespace
# KML against their schemas; expat reads a data column's name back.
#   export_readers_test.sh TRASOLIN_CONVERT EXAMPLE_LOG SCHEMA_DIR
set -euo pipefail
convert=$1
example=$2
schemas=$3
source "$(dirname "$0")/check.sh"

cp "$example" "$work/flight.csv"
cd "$work"
# the kept records' times as gpsbabel's unicsv writes them, from the log's Date and Time
awk -F';' 'NR > 1 && $3 != "0.000000" { gsub("-", "/", $1); printf "%s,%s\n", $1, $2 }' flight.csv > times.txt
expected=$(wc -l < times.txt)

"$convert" --timed flight.csv > /dev/null
gpsbabel -t -i kml -f flight.KML -o unicsv -F points.csv
check "gpsbabel: a timed point per kept record" "$expected" $(($(wc -l < points.csv) - 1))
check "gpsbabel: the log's times" "$(cat times.txt)" "$(tail -n +2 points.csv | tr -d '\r' | awk -F, '{ print $(NF - 1) "," $NF }')"

geometry() { # file: the LIBKML driver's geometry line
  ogrinfo --config GDAL_SKIP KML -ro -al -q "$1" | grep -E '^\s+LINESTRING' || true
}
points() { sed -E 's/^[^(]*\(//; s/\).*$//' <<< "$1" | tr ',' '\n' | grep -c .; }
timed=$(geometry flight.KML)
check "LIBKML: the timed track's points" "$expected" "$(points "$timed")"
check "LIBKML: the timed track's begin" "$(head -1 times.txt | tr -d ' ')+00" \
  "$(ogrinfo --config GDAL_SKIP KML -ro -al -q flight.KML | sed -nE 's/^\s+begin \(DateTime\) = //p' | tr ' ' ',')"

"$convert" --altitude msl flight.csv > /dev/null
msl=$(geometry flight.KML)
check "LIBKML: the msl track's points" "$expected" "$(points "$msl")"
check "LIBKML: absolute altitude" "absolute" \
  "$(ogrinfo --config GDAL_SKIP KML -ro -al -q flight.KML | sed -nE 's/^\s+altitudeMode \(String\) = //p')"
first_msl=$(awk -F';' 'NR > 1 && $3 != "0.000000" { print $6; exit }' flight.csv)
check "LIBKML: the first point at Alt_MSL" "$first_msl" "$(sed -E 's/^[^(]*\(//; s/,.*$//' <<< "$msl" | cut -d' ' -f3)"

for options in "" "--timed"; do
  "$convert" $options --format kmz flight.csv > /dev/null
  check "LIBKML: the KMZ's points ($options)" "$expected" "$(points "$(geometry flight.KMZ)")"
  check "unzip: doc.kml alone" "doc.kml" "$(unzip -Z1 flight.KMZ)"
  unzip -tq flight.KMZ > /dev/null && check "unzip: the KMZ tests sound ($options)" 0 0
done

"$convert" --format gpx flight.csv > /dev/null
gpsbabel -t -i gpx -f flight.GPX -o unicsv -F gpx.csv
check "gpsbabel: a GPX point per kept record" "$expected" $(($(wc -l < gpx.csv) - 1))
check "gpsbabel: the GPX's times" "$(cat times.txt)" "$(tail -n +2 gpx.csv | tr -d '\r' | awk -F, '{ print $(NF - 1) "," $NF }')"
check "GDAL's GPX driver: the points" "$expected" \
  "$(ogrinfo -ro -q flight.GPX track_points | grep -c '^  POINT')"
check "GDAL's GPX driver: satellites and HDOP" 2 \
  "$(ogrinfo -ro -q flight.GPX track_points | grep -m2 -E '^\s+(sat|hdop) ' | wc -l)"

# a column's name as the timed track's data reads back, a TAB in it included
printf 'Date;Time;Latitude;Longitude;Sat\tUsed\r\n2024-06-15;10:00:00;52.1;21.0;7\r\n' > tabbed.csv
"$convert" --timed tabbed.csv > /dev/null
check "expat: a TAB in a data column's name" "['Sat\tUsed', 'Sat\tUsed']" "$(python3 -c '
import sys, xml.etree.ElementTree as tree
gx = "{http://www.google.com/kml/ext/2.2}"
root = tree.parse(sys.argv[1]).getroot()
print([e.get("name") for e in root.iter() if e.tag in (gx + "SimpleArrayField", gx + "SimpleArrayData")])
' tabbed.KML)"

# the schemas are the repository's own copies (tests/schemas), and their imports
# local files: --nonet keeps xmllint from fetching anything
"$convert" --format gpx --utc-offset +02:00 flight.csv > /dev/null
xmllint --nonet --noout --schema "$schemas/gpx-1.1.xsd" flight.GPX 2> xmllint.txt && check "xmllint: the GPX" 0 0 \
  || check "xmllint: the GPX" valid "$(head -3 xmllint.txt)"
for options in "--altitude msl" "--altitude agl --extrude" "--timed" "--timed --altitude msl --extrude"; do
  "$convert" $options flight.csv > /dev/null
  xmllint --nonet --noout --schema "$schemas/kml22gx.xsd" flight.KML 2> xmllint.txt && check "xmllint: $options" 0 0 \
    || check "xmllint: $options" valid "$(head -3 xmllint.txt)"
done

# a coloured track in time: gpsbabel reads every run's points with their times
"$convert" --timed --color-by altitude flight.csv > /dev/null
gpsbabel -t -i kml -f flight.KML -o unicsv -F runs.csv
check "gpsbabel: the runs' points in time" "$(grep -c '<when>' flight.KML)" $(($(wc -l < runs.csv) - 1))
check "gpsbabel: the runs' times" "$(cat times.txt)" \
  "$(tail -n +2 runs.csv | tr -d '\r' | awk -F, '{ print $(NF - 1) "," $NF }' | uniq)"

# flights apart in a GPX: valid, a waypoint per mark, the tracks with their times
"$convert" --flights --format gpx flight.csv > /dev/null
xmllint --nonet --noout --schema "$schemas/gpx-1.1.xsd" flight.GPX 2> xmllint.txt && check "xmllint: the flights' GPX" 0 0 \
  || check "xmllint: the flights' GPX" valid "$(head -3 xmllint.txt)"
gpsbabel -t -i gpx -f flight.GPX -o unicsv -F flights.csv
check "gpsbabel: the flights' times" "$(cat times.txt)" "$(tail -n +2 flights.csv | tr -d '\r' | awk -F, '{ print $(NF - 1) "," $NF }')"
check "gpsbabel: a waypoint per mark" 3 "$(gpsbabel -w -i gpx -f flight.GPX -o unicsv -F - | tail -n +2 | wc -l)"

# coloured tracks and flights apart: valid, and LIBKML reads every run with its points, each
# run after a mode's first starting at the last point of the one before
colour_cases=("--color-by altitude" "--color-by altitude --altitude msl --extrude"
  "--color-by column:Speed --color-by altitude --color-range column:Speed=0:20 --format kmz"
  "--color-by climb --color-by speed --altitude msl" "--flights --color-by climb --color-by altitude --format kmz"
  "--flights --altitude agl --extrude" "--timed --flights --color-by climb --color-by altitude --altitude msl"
  "--timed --flights --format kmz")
for options in "${colour_cases[@]}"; do
  "$convert" $options flight.csv > /dev/null
  doc=flight.KML
  [[ $options == *kmz* ]] && { unzip -p flight.KMZ doc.kml > coloured.kml; doc=coloured.kml; }
  xmllint --nonet --noout --schema "$schemas/kml22gx.xsd" "$doc" 2> xmllint.txt && check "xmllint: $options" 0 0 \
    || check "xmllint: $options" valid "$(head -3 xmllint.txt)"
  file=$([[ $options == *kmz* ]] && echo flight.KMZ || echo flight.KML)
  check "LIBKML: every run ($options)" "$(grep -c '<Placemark>' "$doc")" \
    "$(ogrinfo --config GDAL_SKIP KML -ro -al -so "$file" | sed -nE 's/^Feature Count: //p' | paste -sd+ | bc)"
  modes=$(grep -o -- '--color-by' <<< "$options" | wc -l || true)
  modes=$((modes > 0 ? modes : 1))
  runs=$(grep -cE '<(LineString|gx:Track)>' "$doc")
  check "LIBKML: the runs' points, joins twice ($options)" $((modes * expected + runs - modes)) \
    "$(ogrinfo --config GDAL_SKIP KML -ro -al -q "$file" | grep -E '^\s+LINESTRING' | \
       sed -E 's/^[^(]*\(//; s/\).*$//' | tr ',' '\n' | grep -c .)"
done

finish
