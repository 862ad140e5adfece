#!/usr/bin/env bash
# The Windows programs given carry the version resource Explorer shows in their
# properties, with the project's version, and no symbols or debug information.
#   windows_version_test.sh VERSION OBJDUMP PROGRAM.exe...
set -euo pipefail
version=$1
objdump=$2
shift 2
status=0
fail() { echo "FAIL: $*"; status=1; }

for program in "$@"; do
    name=$(basename "$program")
    # the resource's strings are UTF-16; strings prints each key, then its value
    info=$(strings -el "$program")
    value() { grep -A1 -x "$1" <<<"$info" | sed -n 2p; }
    [[ $(value ProductName) == Trasolin ]] || fail "$name: ProductName is '$(value ProductName)'"
    [[ $(value FileVersion) == "$version" ]] || fail "$name: FileVersion is '$(value FileVersion)'"
    [[ $(value ProductVersion) == "$version" ]] || fail "$name: ProductVersion is '$(value ProductVersion)'"
    [[ $(value OriginalFilename) == "$name" ]] || fail "$name: OriginalFilename is '$(value OriginalFilename)'"
    [[ -n $(value FileDescription) ]] || fail "$name: no FileDescription"
    [[ $(value LegalCopyright) == *MIT* ]] || fail "$name: LegalCopyright '$(value LegalCopyright)' names no licence"

    if "$objdump" -h "$program" | grep -q '\.debug_'; then fail "$name carries debug information"; fi
    if ! "$objdump" -t "$program" | grep -q 'no symbols'; then fail "$name carries a symbol table"; fi
    echo "$name: $(value FileDescription), $(value FileVersion)"
done
exit $status
