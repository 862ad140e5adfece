#!/usr/bin/env bash
# Checks the release files that scripts/release.sh made, as their users meet them:
# the zip's programs run under Wine; the installer installs silently under Wine,
# its programs work and its uninstaller leaves nothing behind; the Debian
# package holds what it should, passes lintian, and its converter works from a
# scratch root. Screenshots of the windows go to SHOTS.
#   release_test.sh DIST SHOTS
set -uo pipefail
dist=$(cd "$1" && pwd)
mkdir -p "$2"
shots=$(cd "$2" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
wine_run=$top/cmake/wine-run

version=$(sed -n 's/^trasolin-\(.*\)-setup\.exe$/\1/p' < <(ls "$dist"))
[[ -n $version ]] || { echo "FAIL: no installer in $dist"; exit 1; }
zip=$dist/trasolin-$version-windows-x86_64.zip
setup=$dist/trasolin-$version-setup.exe
deb=$(ls "$dist"/trasolin_"$version"_*.deb)

work=$(mktemp -d)
# the Windows programs get a prefix and a screen of their own, ended at the exit
unset DISPLAY WAYLAND_DISPLAY
export TRASOLIN_WINEPREFIX=$work/wineprefix
trap '"$wine_run" --stop "$work" 2>/dev/null; rm -rf "$work"' EXIT
export WINEPREFIX=$TRASOLIN_WINEPREFIX WINEDEBUG=-all

failed=0
fail() { echo "FAIL: $*"; failed=1; }
pass() { echo "ok: $*"; }
log=$top/examples/LOG00012.CSV

# holds files and tells windows' places where Wine's tools cannot (tests/release_probe.c)
probe_exe=$work/release_probe.exe
x86_64-w64-mingw32-gcc -O2 -Wall -o "$probe_exe" "$top/tests/release_probe.c" ||
    fail "tests/release_probe.c does not build"
probe() { "$wine_run" "$probe_exe" "$@" 2>&1 | tr -d '\r'; }

# The question to close Trasolin, whose window stays above other windows, shows
# in front of it: topmost, in the foreground, and first in the Z order. (Wine's
# screen draws a question that is none of these on top all the same, only with
# an inactive caption, so its screenshot cannot tell; the window's place does.)
asks_in_front() { # description, caption, the question's first words
    local place
    place=$(probe front "$2" "$3")
    [[ $(echo $place) == "topmost foreground first" ]] && pass "$1 asks in front of Trasolin's window" ||
        fail "$1 asks, but not in front of Trasolin's window: $place"
}

# converts a copy of the example log with CONVERTER [wine-run], checks its report
# and leaves it in `out`
converts() { # description, command...
    local what=$1 dir
    shift
    dir=$(mktemp -d "$work/log.XXXX")
    cp "$log" "$dir/LOG00012.CSV"
    out=$(cd "$dir" && "$@" LOG00012.CSV 2>&1 | tr -d '\r')
    if [[ $out == "LOG00012.CSV: OK!  "*" wpis"* && -s $dir/LOG00012.KML ]] &&
        grep -q '<coordinates>' "$dir/LOG00012.KML"; then
        pass "$what converts a log: $out"
    else
        fail "$what does not convert a log: $out"
    fi
}

# starts the Windows program PROGRAM and waits for its window "Trasolin" on the
# Wine screen; sets window_pid, window_display and window_id (empty if none came)
start_window() { # program
    window_id=
    "$wine_run" "$1" > /dev/null 2>&1 &
    window_pid=$!
    for _ in $(seq 300); do
        window_display=$(cat "$TRASOLIN_WINEPREFIX.session/display" 2>/dev/null)
        [[ -n $window_display ]] &&
            window_id=$(xwininfo -display "$window_display" -root -tree 2>/dev/null |
                awk '/"Trasolin": \(/ && $0 !~ /1x1\+/ { print $1; exit }')
        [[ -n $window_id ]] && break
        kill -0 $window_pid 2>/dev/null || break
        sleep 0.1
    done
}

# closes the program start_window started
close_window() { # description, program
    DISPLAY=$window_display wine taskkill /im "$(basename "$2")" > /dev/null 2>&1
    for _ in $(seq 100); do kill -0 $window_pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $window_pid 2>/dev/null; then
        fail "$1 does not close"
        kill $window_pid
    fi
    wait $window_pid 2>/dev/null
}

# starts the Windows program PROGRAM, waits for its window, takes its screenshot
# as SHOT, and closes it
shows_window() { # description, program, shot
    start_window "$2"
    if [[ -z $window_id ]]; then
        fail "$1 shows no window"
    else
        sleep 1 # drawn
        kill -0 $window_pid 2>/dev/null || fail "$1 ended by itself"
        import -display "$window_display" -window "$window_id" "$3" && pass "$1 shows its window ($3)"
    fi
    close_window "$1" "$2"
}

# the Windows users' guide: UTF-8 with a byte-order mark, CR LF line ends, plain
# text naming the window's controls as they show
is_windows_guide() { # file
    local lines crlf
    [[ $(head -c3 "$1" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "$1 starts without a UTF-8 byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$1" > /dev/null 2>&1 || fail "$1 is not UTF-8"
    lines=$(wc -l < "$1")
    crlf=$(grep -c $'\r$' "$1")
    ((lines > 10 && crlf == lines)) || fail "$1: $crlf of $lines lines end in CR LF"
    for name in Otwórz Płasko Konwertuj Zamknij trasolin-convert.exe LICENSE.txt "trasolin-$version"; do
        grep -q -- "$name" "$1" || fail "$1 does not mention $name"
    done
    # no Markdown, no developers' or Linux matters
    grep -nE '\]\(|^#|```|\<apt\>|cmake|\.deb' "$1" && fail "$1 is not a guide for Windows users"
}

# --- SHA256SUMS
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS match" || fail "SHA256SUMS do not match"
[[ $(wc -l < "$dist/SHA256SUMS") == 3 ]] || fail "SHA256SUMS does not list the three files"

# --- the zip: one folder, trasolin-VERSION
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
top_folder=trasolin-$version
expected_listing="$top_folder/ $top_folder/LICENSE.txt $top_folder/README.txt $top_folder/trasolin-convert.exe $top_folder/trasolin.exe "
[[ $listing == "$expected_listing" ]] && pass "the zip holds one folder, $top_folder" ||
    fail "the zip holds: $listing"
unzip -q "$zip" -d "$work/zip"
unzipped=$work/zip/$top_folder
is_windows_guide "$unzipped/README.txt"
lines=$(wc -l < "$unzipped/LICENSE.txt")
crlf=$(grep -c $'\r$' "$unzipped/LICENSE.txt")
((lines > 10 && crlf == lines)) || fail "LICENSE.txt: $crlf of $lines lines end in CR LF"
grep -q 'MIT License' "$unzipped/LICENSE.txt" || fail "LICENSE.txt names no MIT licence"
# the system's exploit guards: ASLR with the whole 64-bit range, and no code run from data
for program in trasolin.exe trasolin-convert.exe; do
    marks=$(x86_64-w64-mingw32-objdump -p "$unzipped/$program" | sed -n '/^DllCharacteristics/,/^[A-Z]/p')
    for mark in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw $mark <<<"$marks" || fail "$program lacks $mark"
    done
    pass "$program: $(grep -owE 'DYNAMIC_BASE|HIGH_ENTROPY_VA|NX_COMPAT' <<<"$marks" | tr '\n' ' ')"
done
help=$("$wine_run" "$unzipped/trasolin-convert.exe" --help 2>/dev/null | tr -d '\r')
[[ $help == Usage:\ trasolin-convert* ]] && pass "trasolin-convert.exe --help from the zip" ||
    fail "trasolin-convert.exe --help from the zip: $help"
converts "trasolin-convert.exe from the zip" "$wine_run" "$unzipped/trasolin-convert.exe"
said=$("$wine_run" "$unzipped/trasolin-convert.exe" --version 2>/dev/null | tr -d '\r')
[[ $said == "trasolin-convert $version" ]] && pass "trasolin-convert.exe --version: $said" ||
    fail "trasolin-convert.exe --version says \"$said\", not $version"
shows_window "trasolin.exe from the zip" "$unzipped/trasolin.exe" "$shots/release-zip-window.png"

# --- the installer, silently, per user
"$wine_run" "$setup" /S || fail "the silent install exits with $?"
profile=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData | grep -v /Public/ | head -1)
installed=$profile/Local/Programs/Trasolin
shortcut=$profile/Roaming/Microsoft/Windows/Start\ Menu/Programs/Trasolin.lnk
for file in trasolin.exe trasolin-convert.exe README.txt LICENSE.txt uninstall.exe; do
    [[ -f $installed/$file ]] || fail "not installed: $file"
done
[[ -f $shortcut ]] && pass "Start Menu shortcut" || fail "no Start Menu shortcut at $shortcut"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trasolin'
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
value() { sed -n "s/^ *$1 *REG_[A-Z_]* *//p" <<<"$entry"; }
[[ $(value DisplayName) == Trasolin ]] || fail "uninstall entry: DisplayName '$(value DisplayName)'"
[[ $(value DisplayVersion) == "$version" ]] || fail "uninstall entry: DisplayVersion '$(value DisplayVersion)'"
[[ -n $(value Publisher) ]] || fail "uninstall entry: no Publisher"
(($(value EstimatedSize) > 300)) || fail "uninstall entry: EstimatedSize '$(value EstimatedSize)' KB"
[[ $(value DisplayIcon) == *'\Trasolin\trasolin.exe,0' ]] || fail "uninstall entry: DisplayIcon '$(value DisplayIcon)'"
[[ $(value QuietUninstallString) == *'uninstall.exe" /S' ]] ||
    fail "uninstall entry: QuietUninstallString '$(value QuietUninstallString)'"
[[ -n $entry ]] && pass "uninstall entry: $(value DisplayName) $(value DisplayVersion), $(value Publisher)"
converts "the installed trasolin-convert.exe" "$wine_run" "$installed/trasolin-convert.exe"
shows_window "the installed trasolin.exe" "$installed/trasolin.exe" "$shots/release-installed-window.png"
is_windows_guide "$installed/README.txt"

# While a Trasolin program runs, the silent installer and uninstaller fail and
# change nothing. _?= has the uninstaller run in place, not from a copy of
# itself, so that its exit code is its own.
installation() { # what a user has of the installation: files, shortcut, entry
    (cd "$installed" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum)
    ls -l "$shortcut" 2>&1
    wine reg query "$key" 2>&1
}
install_folder=$(winepath -w "$installed" 2>/dev/null | tr -d '\r')
refuses_while() { # what runs
    local before status
    before=$(installation)
    "$wine_run" "$installed/uninstall.exe" /S "_?=$install_folder"
    status=$?
    ((status != 0)) || fail "the silent uninstall while $1 runs exits with 0"
    "$wine_run" "$setup" /S
    status=$?
    ((status != 0)) || fail "the silent install while $1 runs exits with 0"
    [[ $(installation) == "$before" ]] && pass "while $1 runs, the silent install and uninstall fail, changing nothing" ||
        fail "while $1 runs, the silent install or uninstall changes the installation"
}
start_window "$installed/trasolin.exe"
[[ -n $window_id ]] || fail "the installed trasolin.exe shows no window"
# off the screen's centre, where the questions come, so that their screenshots
# show both windows
DISPLAY=$window_display xdotool windowmove "$window_id" 560 500
refuses_while "trasolin.exe"

# Interactively the installer asks, in its language, for Trasolin to be closed;
# cancelled, it ends with exit code 2, having changed nothing.
asks_to_close() { # LANG, the installer's caption in that language, the question's first words, shot
    local before status id= installer
    before=$(installation)
    DISPLAY=$window_display LANG=$1 LC_ALL=$1 wine "$setup" > /dev/null 2>&1 &
    installer=$!
    for _ in $(seq 300); do
        id=$(xwininfo -display "$window_display" -root -tree 2>/dev/null |
            awk -v caption="\"$2\":" 'index($0, caption) && $0 !~ /1x1\+/ { print $1; exit }')
        [[ -n $id ]] && break
        kill -0 $installer 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $id ]]; then
        fail "the installer in $1 asks nothing while trasolin.exe runs"
        kill $installer 2>/dev/null
    else
        sleep 1 # drawn
        import -display "$window_display" -window root "$4"
        asks_in_front "the installer in $1" "$2" "$3"
        # pressed for real: a key sent to the window alone would stay down for Wine
        DISPLAY=$window_display xdotool windowfocus --sync "$id" key Escape
    fi
    wait $installer
    status=$?
    if [[ -n $id ]] && ((status == 2)) && [[ $(installation) == "$before" ]]; then
        pass "the installer in $1 asks for Trasolin to be closed ($4); cancelled, it exits with 2, changing nothing"
    else
        fail "the installer in $1, cancelled while trasolin.exe runs, exits with $status" \
            "$([[ $(installation) == "$before" ]] || echo ", changing the installation")"
    fi
}
asks_to_close C.UTF-8 "Trasolin $version Setup" "Trasolin is running" "$shots/release-installer-asks.png"
asks_to_close pl_PL.UTF-8 "Instalator Trasolin $version" "Trasolin jest uruchomiony" \
    "$shots/release-installer-asks-pl.png"
close_window "the installed trasolin.exe" "$installed/trasolin.exe"

# puts back the installation that a failing check changed, for the checks after it
reinstall() { "$wine_run" "$setup" /S > /dev/null 2>&1 || fail "the silent install exits with $?"; }

# The uninstaller checks again in the removal itself: trasolin.exe started while
# its confirm page is open has it ask, in front, for Trasolin to be closed;
# cancelled, it exits with 2, having changed nothing.
before=$(installation)
DISPLAY=$window_display wine "$installed/uninstall.exe" "_?=$install_folder" > /dev/null 2>&1 &
uninstaller=$!
for _ in $(seq 300); do
    xwininfo -display "$window_display" -root -tree 2>/dev/null | grep -q "\"Trasolin $version Uninstall" && break
    sleep 0.1
done
start_window "$installed/trasolin.exe"
# beside the uninstaller's window, which Wine's screen keeps above it
DISPLAY=$window_display xdotool windowmove "$window_id" 920 200
probe click "Trasolin $version Uninstall" "&Uninstall" > /dev/null
asked=
for _ in $(seq 30); do
    probe front "Trasolin $version Uninstall" "Trasolin is running" > /dev/null && asked=yes && break
    kill -0 $uninstaller 2>/dev/null || break
    sleep 0.5
done
if [[ -n $asked ]]; then
    sleep 1 # drawn
    import -display "$window_display" -window root "$shots/release-uninstaller-asks.png"
    asks_in_front "the uninstaller, trasolin.exe started on its confirm page," "Trasolin $version Uninstall" \
        "Trasolin is running"
    probe click "Trasolin $version Uninstall" "Cancel" > /dev/null
else
    # what is left of it: the finished page
    probe click "Trasolin $version Uninstall" "&Close" > /dev/null
fi
for _ in $(seq 100); do kill -0 $uninstaller 2>/dev/null || break; sleep 0.1; done
kill $uninstaller 2>/dev/null
wait $uninstaller
status=$?
close_window "the installed trasolin.exe" "$installed/trasolin.exe"
if [[ -n $asked ]] && ((status == 2)) && [[ $(installation) == "$before" ]]; then
    pass "trasolin.exe started on the uninstaller's confirm page: asked to close it" \
        "(release-uninstaller-asks.png); cancelled, the uninstaller exits with 2, changing nothing"
else
    fail "trasolin.exe started on the uninstaller's confirm page:" \
        "$([[ -n $asked ]] && echo "asked to close it" || echo "not asked to close it"), exit code $status" \
        "$([[ $(installation) == "$before" ]] || echo ", the installation changed")"
    [[ $(installation) == "$before" ]] || reinstall
fi
# the zip's trasolin-convert.exe, waiting for the rest of a log that comes
# through a pipe, which this shell alone holds open for writing
slow=$work/slow
mkdir "$slow"
mkfifo "$slow/LOG00012.CSV"
exec 7<>"$slow/LOG00012.CSV"
head -5 "$log" >&7
(cd "$slow" && "$wine_run" "$unzipped/trasolin-convert.exe" LOG00012.CSV > /dev/null 2>&1) 7>&- &
converter=$!
# the converter has the log open once a process other than this shell has
log_opened() {
    local fd
    for fd in /proc/[0-9]*/fd/*; do
        [[ $fd != /proc/$$/* && $(readlink "$fd" 2>/dev/null) == "$slow/LOG00012.CSV" ]] && return 0
    done
    return 1
}
for _ in $(seq 300); do log_opened && break; sleep 0.1; done
refuses_while "the zip's trasolin-convert.exe"
tail -n +6 "$log" >&7
exec 7>&-
for _ in $(seq 300); do kill -0 $converter 2>/dev/null || break; sleep 0.1; done
kill -0 $converter 2>/dev/null && fail "trasolin-convert.exe does not end at the end of its log" && kill $converter
wait $converter 2>/dev/null

# The programs go together or not at all: one that cannot be moved fails the
# silent uninstall with exit code 2, and nothing is removed, the other program
# included, so that the removal can be tried again. Under Wine even a running
# program's file can be deleted, so a program is held open here, or made
# immutable where chattr may.
uninstall_keeps() { # program, held|immutable
    local before status holder= ready=
    before=$(installation)
    if [[ $2 == held ]]; then
        rm -f "$work/hold.in"
        mkfifo "$work/hold.in"
        "$wine_run" "$probe_exe" hold "$(winepath -w "$installed/$1" 2>/dev/null)" < "$work/hold.in" > "$work/hold.out" 2>&1 &
        holder=$!
        exec 8> "$work/hold.in"
        for _ in $(seq 300); do
            ready=$(tr -d '\r' < "$work/hold.out")
            [[ -n $ready ]] && break
            sleep 0.1
        done
        [[ $ready == held ]] || fail "release_probe cannot hold $1: $ready"
    elif chattr +i "$installed/$1" 2>/dev/null; then
        ready=held
    else
        echo "skipped: an uninstall that cannot remove an immutable $1 (chattr +i needs root here)"
        return
    fi
    # without the pipe's end, which a Wine process it starts might keep
    "$wine_run" "$installed/uninstall.exe" /S "_?=$install_folder" 8>&-
    status=$?
    if [[ -n $holder ]]; then
        exec 8>&-
        for _ in $(seq 100); do kill -0 $holder 2>/dev/null || break; sleep 0.1; done
        kill -0 $holder 2>/dev/null && fail "release_probe does not let $1 go" && kill $holder
        wait $holder
    else
        chattr -i "$installed/$1"
    fi
    if [[ $ready == held ]] && ((status == 2)) && [[ $(installation) == "$before" ]]; then
        pass "$1 $2: the silent uninstall exits with 2, removing nothing"
    else
        fail "$1 $2: the silent uninstall exits with $status" \
            "$([[ $(installation) == "$before" ]] || echo ", changing the installation: $(ls "$installed" | tr '\n' ' ')")"
        [[ $(installation) == "$before" ]] || reinstall
    fi
}
uninstall_keeps trasolin.exe held
uninstall_keeps trasolin-convert.exe held
uninstall_keeps trasolin-convert.exe immutable

# A batch script that waits for the removal and gets its exit code runs the
# lines the users' guide gives (the README gives the same): with Trasolin
# running they end with 2, having changed nothing; then with 0, and nothing is
# left the moment they end.
script=$(awk '/^  set "folder=/ { on = 1 } on && /^\r?$/ { exit } on { sub(/^  /, ""); print }' "$installed/README.txt")
if [[ -z $script ]]; then
    fail "the users' guide gives no script that waits for the uninstaller"
else
    while IFS= read -r line; do
        grep -qxF "    ${line%$'\r'}" "$top/README.md" || fail "the README lacks the guide's line: ${line%$'\r'}"
    done <<<"$script"
    printf '%s\n' "$script" > "$WINEPREFIX/drive_c/uninstall-trasolin.cmd"
    guide_script() { "$wine_run" cmd /c 'C:\uninstall-trasolin.cmd' > "$work/script.out" 2>&1; }
    before=$(installation)
    start_window "$installed/trasolin.exe"
    guide_script
    status=$?
    close_window "the installed trasolin.exe" "$installed/trasolin.exe"
    if ((status == 2)) && [[ $(installation) == "$before" ]]; then
        pass "the guide's uninstall script ends with 2 while trasolin.exe runs, changing nothing"
    else
        fail "the guide's uninstall script ends with $status while trasolin.exe runs" \
            "$([[ $(installation) == "$before" ]] || echo ", changing the installation"): $(tr -d '\r' < "$work/script.out")"
        [[ $(installation) == "$before" ]] || reinstall
    fi
    guide_script
    status=$?
    left=$( (find "$installed"; ls "$shortcut"; wine reg query "$key" > /dev/null && echo "the uninstall entry") 2>/dev/null)
    if ((status == 0)) && [[ -z $left ]]; then
        pass "the guide's uninstall script ends with 0, and Trasolin is gone when it ends"
    else
        fail "the guide's uninstall script ends with $status, leaving: $left"
    fi
    reinstall
fi

# the uninstaller runs from a copy of itself in the temporary folder and
# returns at once, so its work is awaited
"$wine_run" "$installed/uninstall.exe" /S || fail "the silent uninstall exits with $?"
for _ in $(seq 300); do
    [[ ! -e $installed && ! -e $shortcut ]] && break
    sleep 0.1
done
[[ -e $installed ]] && fail "left after uninstalling: $(find "$installed")"
[[ -e $shortcut ]] && fail "the Start Menu shortcut is left after uninstalling"
wine reg query "$key" > /dev/null 2>&1 && fail "the uninstall entry is left after uninstalling"
[[ ! -e $installed && ! -e $shortcut ]] && pass "the silent uninstall leaves nothing"

# --- the Debian package
contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | LC_ALL=C sort)
expected="/usr/bin/trasolin
/usr/bin/trasolin-convert
/usr/share/applications/trasolin.desktop
/usr/share/doc/trasolin/changelog.gz
/usr/share/doc/trasolin/copyright
$(for size in 128 16 24 32 48 64; do echo "/usr/share/icons/hicolor/${size}x$size/apps/trasolin.png"; done)
/usr/share/man/man1/trasolin-convert.1.gz
/usr/share/man/man1/trasolin.1.gz
/usr/share/metainfo/io.github.trasolin.Trasolin.metainfo.xml"
[[ $contents == "$expected" ]] && pass "the package holds its $(wc -l <<<"$contents") files" ||
    fail "the package holds:"$'\n'"$contents"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* && $depends == *libqt6widgets6* ]] || fail "Depends: $depends"
[[ $(dpkg-deb -f "$deb" Recommends) == qt6-translations-l10n ]] || fail "the package does not recommend Qt's translations"
lintian_out=$(lintian -I --fail-on error "$deb" 2>&1)
status=$?
lintian_out=$(grep -v 'running with root privileges' <<<"$lintian_out")
((status == 0)) && pass "lintian -I: ${lintian_out:-no tag}" || fail "lintian: $lintian_out"
# The programs built with Debian's hardening flags, without the compiler's notes.
# lintian also names a program none of whose calls the fortified library could
# check (their sizes are known only at run time); that the flag is in force shows
# in the checked calls the programs make where a size is known.
grep -vE 'hardening-no-fortify-functions' <<<"$lintian_out" | grep -E 'hardening-|unneeded-section' &&
    fail "lintian finds the programs not hardened or not stripped"

root=$work/root
dpkg-deb -x "$deb" "$root"
fortified=$(nm -D "$root"/usr/bin/* | grep -oE ' __[a-z]+_chk' | grep -v __stack_chk | sort -u | tr -d '\n')
[[ -n $fortified ]] && pass "fortified calls:$fortified" || fail "the programs make no fortified call"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml > /dev/null &&
    pass "appstreamcli validate --no-net" || fail "appstreamcli validate: $(appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml)"
desktop-file-validate "$root/usr/share/applications/trasolin.desktop" || fail "desktop-file-validate"
for icon in "$root"/usr/share/icons/hicolor/*/apps/trasolin.png; do
    # a PNG's IHDR holds width and height as big-endian words at bytes 16 to 23
    size=$(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [[ $icon == */$size/apps/* ]] || fail "the icon $icon is $size"
done
grep -q 'Expat\|MIT' "$root/usr/share/doc/trasolin/copyright" || fail "the copyright file names no licence"
zcat "$root/usr/share/man/man1/trasolin-convert.1.gz" | grep -q '^\.SH EXIT STATUS' ||
    fail "trasolin-convert's man page gives no exit status"
converts "trasolin-convert from the package" "$root/usr/bin/trasolin-convert"
# the man page's example is the example log's
example=$(zcat "$root/usr/share/man/man1/trasolin-convert.1.gz" | grep -o '^LOG00012\.CSV: OK!  [0-9]*')
[[ $out == "$example"* ]] || fail "trasolin-convert(1) shows \"$example\" where the example log gives \"$out\""
said=$("$root/usr/bin/trasolin-convert" --version)
[[ $said == "trasolin-convert $version" ]] && pass "trasolin-convert --version: $said" ||
    fail "trasolin-convert --version says \"$said\", not the package's version $version"

((failed == 0)) && echo "release files checked"
exit $failed
