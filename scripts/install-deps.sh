#!/usr/bin/env bash
# Installs, as root with apt-get, what Trasolin needs for one of three jobs:
#   install-deps.sh run       build the Linux programs and open the window
#   install-deps.sh release   also cross-build the Windows programs and make the
#                             release files (scripts/release.sh)
#   install-deps.sh [test]    also run every test (scripts/test.sh); the default
# Packages already present are left alone, so a second run is quick.
set -euo pipefail

run=(
  # build: the compiler and the build tools
  cmake ninja-build g++ pkg-config
  # the window on Linux: Qt 6 Widgets with its platform plugins, and a font
  # close to the window's own
  qt6-base-dev qt6-qpa-plugins fonts-liberation2
  # Qt's translations of its own dialogs (the file dialog, the message box)
  qt6-translations-l10n
  # trasolin-convert's KMZ: zlib's deflate
  zlib1g-dev
)
release=(
  # the Windows programs: the MinGW-w64 cross compiler
  g++-mingw-w64-x86-64-posix mingw-w64
  # the zip, the installer (makensis), the Debian package's Depends (dpkg-shlibdeps)
  zip nsis dpkg-dev
  # zlib for the Windows programs, linked from its static libz.a
  libz-mingw-w64-dev
)
test=(
  # test and benchmark libraries
  googletest libgtest-dev libbenchmark-dev
  # the formatter the test command checks every C++ file with (Debian 12's)
  clang-format-14
  # KML readers the tests check our tracks with
  gdal-bin gpsbabel
  # xmllint, which checks our GPX and OGC KML against their schemas
  libxml2-utils
  # benchmark and test logs; the benchmark's instruction counts
  python3 valgrind
  # fuzz targets: clang with libFuzzer and the sanitizers' runtimes; libxml2,
  # which reads every track they write
  clang libclang-rt-14-dev libxml2-dev
  # checkers of the desktop entry, the AppStream metadata and the Debian package
  desktop-file-utils appstream lintian
  # Wine to run the Windows programs, tests and installer, with the X libraries
  # and the fonts its windows are drawn with; a virtual screen, the tool that
  # finds a window on it, and ImageMagick's import for the windows' screenshots
  wine wine64 fonts-wine
  # a window manager and X tools to try the window on a real X11 screen
  openbox xdotool
  libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxfixes3 libxinerama1
  xvfb x11-utils imagemagick
  # zip's reader
  unzip
)

case ${1:-test} in
  run) packages=("${run[@]}") ;;
  release) packages=("${run[@]}" "${release[@]}") ;;
  test) packages=("${run[@]}" "${release[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [run|release|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
