#!/usr/bin/env bash
# Builds the Debian package of the GIMP plug-in, gimp-plugin-patchfill_<version>_<arch>.deb, from
# a finished build tree into a folder (default: the build tree). The plug-in goes where GIMP 2.10
# looks for it, in a folder of its own name under /usr/lib/gimp/2.0/plug-ins; the libraries it
# links are found by dpkg-shlibdeps, as for the program's package. Prints the package's path.
#   build-deb.sh <build folder> [output folder]
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(cd "${2:-$build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
package=gimp-plugin-patchfill
plugin=usr/lib/gimp/2.0/plug-ins/patchfill-gimp/patchfill-gimp

if [ ! -x "$build/gimp-plug-ins/patchfill-gimp/patchfill-gimp" ]; then
    echo "The GIMP plug-in was not built: install libgimp2.0-dev and configure again." >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

# The plug-in alone (it is left out of the program's package), stripped.
DESTDIR=$root cmake --install "$build" --component gimp-plugin --prefix /usr --strip > /dev/null
[ -x "$root/$plugin" ] || { echo "the plug-in was not installed as /$plugin" >&2; exit 1; }
doc=$root/usr/share/doc/$package
install -d -m 755 "$doc"
install -m 644 "$here/../copyright" "$doc/copyright"
gzip -n -9 -c "$here/changelog" > "$doc/changelog.gz"
chmod 644 "$doc/changelog.gz"
find "$root" -type d -exec chmod 755 {} +

# dpkg-shlibdeps reads the package list of a source package: a minimal one is made for it.
version=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
arch=$(dpkg --print-architecture)
mkdir -p "$work/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" \
    > "$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O -e"root/$plugin" 2> /dev/null \
             | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "dpkg-shlibdeps found no libraries" >&2; exit 1; }

install -d -m 755 "$root/DEBIAN"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat > "$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $arch
Maintainer: Norvane <packages@example.com>
Installed-Size: $size
Depends: gimp (>= 2.10), $shlibs
Section: graphics
Priority: optional
Homepage: https://www.example.com/
Description: GIMP plug-in that removes unwanted objects from photos
 Patchfill Selection (Filters > Enhance) rebuilds the selected part of the
 active layer from the rest of the picture, so that passers-by, wires, litter
 or blemishes disappear. A channel named "Donor" limits the area the fill
 copies from, and the strokes of a path named "Guides" are guide lines along
 which structures continue. The fill is Patchfill's own, run coarse to fine.
CONTROL
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) > "$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb=$out/${package}_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null
echo "$deb"
