#!/usr/bin/env bash
# Makes every release file in dist/, from release builds of this checkout:
#   trasolin-VERSION-windows-x86_64.zip   the Windows programs, README and LICENSE
#   trasolin-VERSION-setup.exe            the Windows installer (NSIS), per user
#   trasolin_VERSION_ARCH.deb             the Debian package
#   SHA256SUMS                            of the three
# VERSION is the CMake project version.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh release
top=$PWD
jobs=$(nproc)

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRASOLIN_UI=qt \
  -DTRASOLIN_TESTS=OFF -DTRASOLIN_BENCH=OFF > /dev/null
cmake --build build-release -j "$jobs" --target trasolin trasolin-convert
cmake -S . -B build-release-mingw -G Ninja --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DTRASOLIN_TESTS=OFF -DTRASOLIN_BENCH=OFF > /dev/null
cmake --build build-release-mingw -j "$jobs" --target trasolin trasolin-convert

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
arch=$(dpkg --print-architecture)
zip_name=trasolin-$version-windows-x86_64.zip
setup_name=trasolin-$version-setup.exe
deb_name=trasolin_${version}_$arch.deb
stage=$top/build-release/stage
rm -rf dist "$stage"
mkdir -p dist "$stage"

# Windows: README and LICENSE as text files for Notepad, with CR LF line ends.
texts=$stage/windows-texts
mkdir -p "$texts"
sed 's/\r*$/\r/' README.md > "$texts/README.txt"
sed 's/\r*$/\r/' LICENSE > "$texts/LICENSE.txt"
programs=$top/build-release-mingw
zip -q -X -j "dist/$zip_name" "$programs/ui/trasolin.exe" "$programs/tools/trasolin-convert.exe" \
  "$texts/README.txt" "$texts/LICENSE.txt"

mkdir -p "$stage/windows-programs"
cp "$programs/ui/trasolin.exe" "$programs/tools/trasolin-convert.exe" "$stage/windows-programs/"
makensis -V2 -DVERSION="$version" -DPROGRAMS="$stage/windows-programs" -DTEXTS="$texts" \
  -DICON="$top/ui/resources/trasolin.ico" -DOUTFILE="$top/dist/$setup_name" pkg/windows/trasolin.nsi

# Debian: the installed tree, with the documentation Debian asks for.
root=$stage/deb
DESTDIR=$root cmake --install build-release --prefix /usr > /dev/null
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
