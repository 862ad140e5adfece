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

# converts a copy of the example log with CONVERTER [wine-run], checks its report
converts() { # description, command...
    local what=$1 out dir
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

# starts the Windows program PROGRAM, waits for its window "Trasolin" on the
# Wine screen, takes its screenshot as SHOT, and closes it
shows_window() { # description, program, shot
    local what=$1 pid display id=
    "$wine_run" "$2" > /dev/null 2>&1 &
    pid=$!
    for _ in $(seq 300); do
        display=$(cat "$TRASOLIN_WINEPREFIX.session/display" 2>/dev/null)
        [[ -n $display ]] &&
            id=$(xwininfo -display "$display" -root -tree 2>/dev/null | awk '/"Trasolin": \(/ && $0 !~ /1x1\+/ { print $1; exit }')
        [[ -n $id ]] && break
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $id ]]; then
        fail "$what shows no window"
    else
        sleep 1 # drawn
        kill -0 $pid 2>/dev/null || fail "$what ended by itself"
        import -display "$display" -window "$id" "$3" && pass "$what shows its window ($3)"
    fi
    DISPLAY=$display wine taskkill /im "$(basename "$2")" > /dev/null 2>&1
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then
        fail "$what does not close"
        kill $pid
    fi
    wait $pid 2>/dev/null
}

# --- SHA256SUMS
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS match" || fail "SHA256SUMS do not match"
[[ $(wc -l < "$dist/SHA256SUMS") == 3 ]] || fail "SHA256SUMS does not list the three files"

# --- the zip
listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[[ $listing == "LICENSE.txt README.txt trasolin-convert.exe trasolin.exe " ]] ||
    fail "the zip holds: $listing"
unzipped=$work/zip
unzip -q "$zip" -d "$unzipped"
for text in README.txt LICENSE.txt; do
    lines=$(wc -l < "$unzipped/$text")
    crlf=$(grep -c $'\r$' "$unzipped/$text")
    ((lines > 10 && crlf == lines)) || fail "$text: $crlf of $lines lines end in CR LF"
done
grep -q 'MIT License' "$unzipped/LICENSE.txt" || fail "LICENSE.txt names no MIT licence"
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
lintian_out=$(lintian --fail-on error "$deb" 2>&1)
status=$?
lintian_out=$(grep -v 'running with root privileges' <<<"$lintian_out")
((status == 0)) && pass "lintian: ${lintian_out:-no tag}" || fail "lintian: $lintian_out"

root=$work/root
dpkg-deb -x "$deb" "$root"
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
said=$("$root/usr/bin/trasolin-convert" --version)
[[ $said == "trasolin-convert $version" ]] && pass "trasolin-convert --version: $said" ||
    fail "trasolin-convert --version says \"$said\", not the package's version $version"

((failed == 0)) && echo "release files checked"
exit $failed
