#!/usr/bin/env bash
# Makes every release file in dist/, from release builds of this checkout:
#   trasolin-VERSION-windows-x86_64.zip   the Windows programs, their guide and LICENSE
#   trasolin-VERSION-setup.exe            the Windows installer (NSIS), per user
#   trasolin_VERSION_ARCH.deb             the Debian package
#   SHA256SUMS                            of the three
# VERSION is the CMake project version.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh release
top=$PWD
jobs=$(nproc)

# Debian's hardening flags (fortified calls, stack protection, full RELRO, bind
# now) for the Linux programs; the build type chooses the optimisation, and the
# programs are stripped, so dpkg-buildflags' -O2 and -g are left out.
hardening() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-O2 -g" dpkg-buildflags --get "$1"
}
cmake --preset release-linux -DCMAKE_CXX_FLAGS="$(hardening CPPFLAGS) $(hardening CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(hardening LDFLAGS)" > /dev/null
cmake --build --preset release-linux -j "$jobs"
cmake --preset release-mingw > /dev/null
cmake --build --preset release-mingw -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
arch=$(dpkg --print-architecture)
zip_name=trasolin-$version-windows-x86_64.zip
setup_name=trasolin-$version-setup.exe
deb_name=trasolin_${version}_$arch.deb
stage=$top/build-release/stage
rm -rf dist "$stage"
mkdir -p dist "$stage"

# Windows: the programs with the users' guide and LICENSE, in the folder the zip
# unpacks into. The texts are for Notepad, with CR LF line ends; the guide, which
# holds Polish letters, in UTF-8 with a byte-order mark, without which Notepad
# takes it for the ANSI code page.
folder=$stage/zip/trasolin-$version
mkdir -p "$folder"
programs=$top/build-release-mingw
cp "$programs/ui/trasolin.exe" "$programs/tools/trasolin-convert.exe" "$folder/"
{ printf '\xEF\xBB\xBF'; sed -e "s/@VERSION@/$version/g" -e 's/\r*$/\r/' pkg/windows/README.txt; } > "$folder/README.txt"
sed 's/\r*$/\r/' LICENSE > "$folder/LICENSE.txt"
(cd "$stage/zip" && zip -q -X -r "$top/dist/$zip_name" "trasolin-$version")

makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$folder" \
  -DICON="$top/ui/resources/trasolin.ico" -DOUTFILE="$top/dist/$setup_name" pkg/windows/trasolin.nsi

# Debian: the installed tree, with the documentation Debian asks for.
root=$stage/deb
DESTDIR=$root cmake --install build-release --prefix /usr > /dev/null
# the compiler's version notes, which -s leaves in
for program in "$root"/usr/bin/*; do objcopy --remove-section=.comment "$program"; done
gzip -9n "$root"/usr/share/man/man1/*.1
doc=$root/usr/share/doc/trasolin
mkdir -p "$doc"
sed "s/@VERSION@/$version/" pkg/linux/copyright > "$doc/copyright"
sed "s/@VERSION@/$version/" pkg/linux/changelog | gzip -9n > "$doc/changelog.gz"
# Depends: the libraries the programs link, as the Debian packages that hold them
mkdir -p "$stage/shlibdeps/debian"
printf 'Source: trasolin\n\nPackage: trasolin\nArchitecture: any\n' > "$stage/shlibdeps/debian/control"
depends=$(cd "$stage/shlibdeps" && dpkg-shlibdeps -O "$root/usr/bin/trasolin" "$root/usr/bin/trasolin-convert" |
  sed -n 's/^shlibs:Depends=//p')
mkdir -p "$root/DEBIAN"
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@DEPENDS@/$depends/" \
    -e "s/@INSTALLED_SIZE@/$(du -sk --exclude=DEBIAN "$root" | cut -f1)/" pkg/linux/control > "$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum > DEBIAN/md5sums)
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root"/usr/bin/*
dpkg-deb --root-owner-group -Zxz --build "$root" "dist/$deb_name" > /dev/null

(cd dist && sha256sum "$zip_name" "$setup_name" "$deb_name" > SHA256SUMS)
echo "Release files in dist/:"
(cd dist && ls -l "$zip_name" "$setup_name" "$deb_name" SHA256SUMS | awk '{ printf "  %-40s %9d bytes\n", $9, $5 }')
