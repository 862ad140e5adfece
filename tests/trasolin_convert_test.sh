#!/usr/bin/env bash
# The batch converter's command line: what it prints, where, and its exit status.
#   trasolin_convert_test.sh TRASOLIN_CONVERT PROJECT_VERSION
set -uo pipefail
convert=$1
version=$2
log_maker=$(cd "$(dirname "$0")/../bench" && pwd)/make_flight_log.py
source "$(dirname "$0")/check.sh"
cd "$work"
run() { # args...: sets out, err, status
  "$convert" "$@" > out.txt 2> err.txt
  status=$?
  out=$(cat out.txt)
  err=$(cat err.txt)
}

printf 'Time;Latitude;Longitude;Alt_AGL\r\n1;52,1;21,0;120\r\n2;0.000000;0.000000;0\r\n3;52.2;21.1;130\r\n' > good.csv
printf 'Time;Lat;Lon\r\n1;52;21\r\n' > nocolumns.csv

run good.csv
check "one log: status" 0 "$status"
check "one log: result line" "good.csv: OK!  4 wpisów" "$out"
check "one log: quiet on stderr" "" "$err"
check "flat by default" 1 "$(grep -c '<altitudeMode>clampToGround</altitudeMode>' good.KML)"
check "decimal commas become points" 1 "$(grep -c '^21\.0,52\.1,120' good.KML)"

run --relative good.csv missing.csv nocolumns.csv
check "a failure among logs: status" 1 "$status"
check "a failure among logs: the good one still converts" "good.csv: OK!  4 wpisów" "$out"
check "a failure among logs: messages" \
  "$(printf 'missing.csv: File not found\nnocolumns.csv: Brak kolumny "Latitude" w nagłówku')" "$err"
check "--relative" 1 "$(grep -c '<altitudeMode>relativeToGround</altitudeMode>' good.KML)"
check "nothing left of the failed ones" "err.txt good.KML good.csv nocolumns.csv out.txt" \
  "$(ls | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"

# An error about a data line says which line; the header's and the files' do not.
printf 'Time;Latitude;Longitude;Alt_AGL\r\n1;52,1\r\n\r\n2;52,2;21,1;120\r\n' > cut.csv
run cut.csv missing.csv
check "a line's error: status" 1 "$status"
check "a line's error: its line" \
  "$(printf 'cut.csv: line 2: List index out of bounds (2)\nmissing.csv: File not found')" "$err"
# --skip-bad-lines leaves such a record out, as a power cut's last record always is
run --skip-bad-lines cut.csv
check "--skip-bad-lines: converted, and said" \
  "0|cut.csv: OK!  4 wpisów|cut.csv: 1 damaged record skipped; the first, line 2: longitude is missing: the record is cut short" \
  "$status|$out|$err"
printf 'Time;Latitude;Longitude;Alt_AGL\r\n1;50.06&<1600;19.9;1\r\n2;52,1;21,0;120\r\n3;52.2;21\0\0\0\0' > cut.csv
run cut.csv
check "damaged records and a power cut: converted, and said" \
  "0|cut.csv: OK!  4 wpisów|cut.csv: 2 damaged records skipped; the first, line 2: latitude \"50.06&<1600\" is not a number" \
  "$status|$out|$err"
check "damaged records and a power cut: the good record drawn" "21.0,52.1,120" "$(grep -a '^21' cut.KML | tr -d '\r')"
rm -f cut.*
# the shell expands wildcards, so one left over is a name like any other
run '*.XYZ'
check "a wildcard left over: a name" "*.XYZ: File not found" "$err"

# a wrong command line: its reason and where to look, not the whole usage
try_help="Try 'trasolin-convert --help'."
for wrong in "|no log given" "--bogus good.csv|unknown option --bogus" \
             "--relative --altitude msl good.csv|--relative contradicts --altitude msl" \
             "--format=kml good.csv --format kmz|--format=kml contradicts --format kmz" \
             "--jobs 0 good.csv|--jobs takes a number of logs at once, 1 or more, not \"0\"" \
             "--jobs=-2 good.csv|--jobs takes a number of logs at once, 1 or more, not \"-2\"" \
             "--jobs two good.csv|--jobs takes a number of logs at once, 1 or more, not \"two\"" \
             "--jobs 2 --jobs=3 good.csv|--jobs 2 contradicts --jobs=3" \
             "--color-by altitude --format gpx good.csv|--format gpx takes no --color-by: a GPX track has no colours"; do
  args=${wrong%%|*}
  run $args
  check "${args:-no log}: status" 2 "$status"
  check "${args:-no log}: the reason and where to look" \
    "$(printf 'trasolin-convert: %s\n%s' "${wrong#*|}" "$try_help")" "$err"
done
for help in --help -h; do
  run $help
  check "$help: status" 0 "$status"
  check "$help: usage on stdout" 1 "$(grep -c '^Usage: trasolin-convert' <<< "$out")"
  check "$help: names --" 1 "$(grep -c '^  --  ' <<< "$out")"
done
run -- --relative
check "-- ends the options" "--relative: File not found" "$err"
for option in --version -V; do
  run $option
  check "$option: the project's version" "trasolin-convert $version" "$out"
  check "$option: status" 0 "$status"
done
for option in --help --version; do
  "$convert" $option > /dev/full 2> err.txt
  check "$option, stdout full: status" 1 "$?"
  check "$option, stdout full: said on stderr" "trasolin-convert: standard output cannot be written" "$(cat err.txt)"
done

# A report that cannot be written is said once on stderr; the tracks are still written.
rm -f good.KML
cp good.csv second.csv
"$convert" good.csv second.csv > /dev/full 2> err.txt
check "stdout full: status" 1 "$?"
check "stdout full: said on stderr once" \
  "trasolin-convert: standard output cannot be written" "$(cat err.txt)"
check "stdout full: the tracks are written" "1 1" \
  "$(grep -c '^21\.1,52\.2,130' good.KML) $(grep -c '^21\.1,52\.2,130' second.KML)"

# The outputs beyond the window's track: their names, the wrong combinations
# (exit 2, saying why), and a failed run that leaves the earlier output alone.
printf 'Date;Time;Latitude;Longitude;Alt_AGL;Alt_MSL;Speed\r\n2024-01-01;01:30:00;52,1;21,0;120;300;5\r\n2024-01-01;01:30:01;52.2;21.1;;301\r\n' > timed.csv
run --timed --utc-offset=+02:00 timed.csv
check "--timed: status" 0 "$status"
check "--timed: the offset taken off" 1 "$(grep -c '<when>2023-12-31T23:30:00Z</when>' timed.KML)"
check "--timed: the short record said on stderr" \
  "timed.csv: 1 record with fewer fields than the header: their last values left empty" "$err"
run --format kmz --altitude msl --extrude timed.csv
check "--format kmz: LOG.KMZ" "0 doc.kml" "$status $(unzip -Z1 timed.KMZ)"
run --format gpx --utc-offset -01:00 timed.csv
check "--format gpx: LOG.GPX, a value starting with - after its option" "0 1" \
  "$status $(grep -c '<time>2024-01-01T02:30:00Z</time>' timed.GPX)"
for bad in "--extrude|--extrude needs a track above the ground: --altitude agl or msl" \
           "--format gpx --relative|--format gpx takes no --altitude or --relative: GPX elevations are always above sea level" \
           "--format gpx --extrude|--format gpx takes no --extrude" \
           "--utc-offset +02:00|--utc-offset needs an output that carries time: --timed, --format gpx, --flights, --color-by climb or --color-by speed" \
           "--timed --utc-offset +15:00|--utc-offset takes an offset from -14:00 to +14:00 such as +02:00, not \"+15:00\"" \
           "--altitude|--altitude takes ground, agl or msl, not \"timed.csv\"" \
           "--format=zip|--format takes kml, kmz or gpx, not \"zip\""; do
  args=${bad%%|*}
  run $args timed.csv
  check "$args: status" 2 "$status"
  check "$args: says why" "trasolin-convert: ${bad#*|}" "$(head -1 <<< "$err")"
done
cp timed.KML earlier.KML
printf 'Date;Time;Latitude;Longitude\r\n2024-01-01;01:30:00;52.1;21.0\r\n2024-13-01;01:30:01;52.2;21.1\r\n' > timed.csv
run --timed timed.csv
check "a bad date: status" 0 "$status"
check "a bad date: the record left out, its line and value said" \
  'timed.csv: 1 damaged record skipped; the first, line 3: date "2024-13-01" is not a date' "$err"
check "a bad date: the other record drawn" "1" "$(grep -c '<when>' timed.KML)"
# a GPX of a log without times says so
printf 'Latitude;Longitude\r\n52.1;21.0\r\n' > untimed.csv
run --format gpx untimed.csv
check "a GPX without times: said" "untimed.csv: no Date and Time columns: the points carry no time" "$err"
rm -f untimed.*
rm -f earlier.KML timed.*

# The output's name, as --help tells it: the file name's last three characters
# replaced, or ".KML" added to a name that has no more than three.
cp good.csv b.c && cp good.csv LOG.CS
run b.c LOG.CS
check "short names: b.c.KML and LOGKML" "0 LOGKML b.c.KML" "$status $(ls b.c.KML LOGKML | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
run --help
check "--help tells the rule" 1 "$(tr '\n' ' ' <<< "$out" | grep -c '(b.c gives b.c.KML, LOG.CS *gives LOGKML)')"
rm -f b.c* LOG.CS LOGKML

# An error about an output names it, as derived from the log typed; an output
# that would be the log itself is refused before anything is opened.
cp good.csv LOG13.CSV && mkdir LOG13.KML
cp good.csv held.csv && : > held.KML
cp good.csv FLIGHT.KML && cp good.csv FLIGHT.KMZ && cp good.csv flight.kml
# another program's lock on held.KML, as our own opens take them
python3 -c 'import fcntl, time; f = open("held.KML", "a"); fcntl.lockf(f, fcntl.LOCK_EX)
open("locked", "w").close(); time.sleep(60)' & holder=$!
for _ in {1..200}; do [[ -e locked ]] && break; sleep 0.05; done
run LOG13.CSV ./held.csv FLIGHT.KML
kill "$holder"; wait "$holder" 2> /dev/null
check "outputs' errors: status" 1 "$status"
check "outputs' errors: named" "$(printf '%s\n' 'LOG13.CSV: LOG13.KML: File access denied' \
  './held.csv: ./held.KML: I/O error 32: in use by another program' \
  'FLIGHT.KML: the output would replace the log')" "$err"
run --format kmz FLIGHT.KMZ
check "a KMZ would replace the log" "1 FLIGHT.KMZ: the output would replace the log" "$status $err"
check "the logs stay" "$(cat good.csv good.csv)" "$(cat FLIGHT.KML FLIGHT.KMZ)"
run flight.kml
check "a name that differs in case is another file here" "0 flight.KML" "$status $(ls flight.KML)"
rm -rf LOG13.* held.* FLIGHT.* flight.* locked

# Nothing from the log, a file name or the command line drives the terminal:
# its control bytes and bytes of no UTF-8 character show in hex.
printf 'Date;Time;Latitude;Longitude\r\n2024-01-01;\e[2J\xC2\x9B\xFF;52.1;21.0\r\n' > $'esc\eł.csv'
run --timed $'esc\eł.csv' $'new\nline.csv'
check "the log's bytes in a message, the log's name" \
  "$(printf '%s\n' 'esc\x1Bł.csv: 1 damaged record skipped; the first, line 2: time "\x1B[2J\xC2\x9B\xFF" is not a time' 'new\x0Aline.csv: File not found')" "$err"
run $'--bad\r' good.csv
check "an option typed" "trasolin-convert: unknown option --bad\x0D" "$(head -1 <<< "$err")"
run --format $'k\x9B' good.csv
check "an option's value" 'trasolin-convert: --format takes kml, kmz or gpx, not "k\x9B"' "$(head -1 <<< "$err")"
rm -f esc*

# Folders as LOGs: their *.CSV files in byte order, less hidden ones and "._"
# copies, sub-folders with --recursive; a log reached twice converted once.
mkdir -p card/sub card/.hidden empty deep/sub
for log in card/LOG2.CSV card/LOG1.csv card/sub/LOG3.Csv card/.hidden/H.CSV card/.h.CSV card/._LOG1.CSV \
           deep/sub/D.CSV; do
  cp good.csv "$log"
done
echo notes > card/notes.txt
printf 'a track of before\n' > card/LOG1.KML
ok() { printf '%s: OK!  4 wpisów\n' "$@"; }
no_log() { printf '%s: no log (*.CSV) in the folder' "$1"; }
folder_cases=(
  "card|$(ok card/LOG1.csv card/LOG2.CSV)||0"
  "--recursive card|$(ok card/LOG1.csv card/LOG2.CSV card/sub/LOG3.Csv)||0"
  "deep||$(no_log deep)|1"
  "--recursive deep|$(ok deep/sub/D.CSV)||0"
  "--recursive empty card/sub|$(ok card/sub/LOG3.Csv)|$(no_log empty)|1"
  "card/LOG2.CSV ./card|$(ok card/LOG2.CSV ./card/LOG1.csv)||0"
  "--recursive card/sub card|$(ok card/sub/LOG3.Csv card/LOG1.csv card/LOG2.CSV)||0"
  "--jobs 2 card card/.h.CSV|$(ok card/LOG1.csv card/LOG2.CSV card/.h.CSV)||0"
)
for case in "${folder_cases[@]}"; do
  IFS='|' read -r -d '' args expected_out expected_err expected_status < <(printf '%s' "$case")
  run $args
  check "$args: reported" "$expected_status|$expected_out|$expected_err" "$status|$out|$err"
done
check "folders: only the logs' outputs written" \
  "card/._LOG1.CSV card/.h.CSV card/.h.KML card/.hidden/H.CSV card/LOG1.KML card/LOG1.csv card/LOG2.CSV card/LOG2.KML card/notes.txt card/sub/LOG3.Csv card/sub/LOG3.KML" \
  "$(find card -type f | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
check "folders: the earlier track replaced" 1 "$(grep -c '^21\.1,52\.2,130' card/LOG1.KML)"
rm -rf card empty deep

# Logs side by side: the same tracks and the same report, byte for byte, as one
# at a time; logs of the same output (x.CSV, x.csv) in their order, the later
# track staying.
mkdir many
python3 "$log_maker" 60000 many/A.CSV
printf 'Time;Latitude;Longitude;Alt_AGL\r\n1;52,1\r\n\r\n2;52,2;21,1;120\r\n' > many/B.CSV
printf 'Time;Latitude;Longitude;Alt_AGL\r\n1;50.06&<1600;19.9;1\r\n2;52,1;21,0;120\r\n' > many/C.CSV
cp nocolumns.csv many/D.CSV
python3 "$log_maker" 3000 many/x.CSV
cp good.csv many/x.csv
cp good.csv many/y.CSV
for jobs in 1 2 3; do
  run --jobs $jobs many
  check "--jobs $jobs: status" 1 "$status"
  cp out.txt "out$jobs.txt" && cp err.txt "err$jobs.txt"
  (cd many && md5sum *.KML) > "tracks$jobs.txt"
done
check "logs of the same output: the later one's track stays" 1 "$(grep -c '^21\.1,52\.2,130' many/x.KML)"
for jobs in 2 3; do
  check "--jobs $jobs: as --jobs 1" "same" \
    "$(cmp -s out1.txt "out$jobs.txt" && cmp -s err1.txt "err$jobs.txt" && cmp -s tracks1.txt "tracks$jobs.txt" && echo same)"
done
names() { cut -d: -f1 "$1" | tr '\n' ' ' | sed 's/ $//'; }
check "--jobs 1: the logs reported in order" \
  "many/A.CSV many/C.CSV many/x.CSV many/x.csv many/y.CSV|many/B.CSV many/C.CSV many/D.CSV" \
  "$(names out1.txt)|$(names err1.txt)"
rm -rf many out?.txt err?.txt tracks?.txt

# The example telemetry log, with the command the README gives for it.
cp "$(dirname "$log_maker")/../examples/telemetry/TELEMETRY.CSV" .
run --column position=GPS --column agl=GAlt --column "msl=Alt(m)" --altitude msl --timed TELEMETRY.CSV
check "the telemetry example converts" "TELEMETRY.CSV: OK!  601 wpisów|" "$out|$err"
check "the telemetry example: its heights above the sea" 1 \
  "$(grep -c '<gx:coord>19.937612 50.061500 219.1</gx:coord>' TELEMETRY.KML)"
rm -f TELEMETRY.*
finish
