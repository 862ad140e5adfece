#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test:
# the Linux build (conversion, batch converter, Qt window), the Windows build
# cross-compiled with MinGW-w64 and tested under Wine, a sanitizer build of the
# Linux tests, the fuzz targets for a bounded time, and the release files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
stage() { printf '\n=== %s\n' "$*"; }

stage "Formatting: every C++ file as .clang-format describes it"
{ git ls-files '*.cpp' '*.h' '*.c' 2> /dev/null ||
  find conversion platform tools ui tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.c'; } |
  xargs clang-format-14 --dry-run --Werror

stage "Linux build and tests"
cmake --preset linux-qt > /dev/null
cmake --build --preset linux-qt -j "$jobs"
ctest --preset linux-qt -j "$jobs"

stage "Windows build (MinGW-w64) and its tests under Wine"
cmake --preset mingw-wine > /dev/null
cmake --build --preset mingw-wine -j "$jobs"
# the preset runs a failing test up to three times (see CMakePresets.json)
ctest --preset mingw-wine -j "$jobs"
cmake/wine-run --stop build-mingw

stage "Linux tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize > /dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

stage "Fuzz targets, a minute in all"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$jobs"
bash scripts/run-fuzz.sh build-fuzz 60

stage "Release files: made, then checked as their users meet them"
bash scripts/release.sh
bash tests/release_test.sh dist build-release
bash tests/run_script_test.sh # the run command shares the release build

echo
echo "stages: 6 passed, 0 failed"
