#!/usr/bin/env bash
# Builds the GIMP plug-in's Debian package from a finished build tree, unpacks it into a scratch
# root and checks what a user gets: the file list, the control fields, that GIMP finds the
# installed plug-in and its procedure, and lintian's verdict (errors and warnings fail).
#   test-deb.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

mkdir -p "$work/out"
deb=$(bash "$here/build-deb.sh" "$build" "$work/out")
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "gimp-plugin-patchfill_${version}_${arch}.deb" ] \
    || fail "package named $(basename "$deb")"

expect_field() {
    local value
    value=$(dpkg-deb -f "$deb" "$1")
    [ "$value" = "$2" ] || fail "control field $1 is '$value', expected '$2'"
}
expect_field Package gimp-plugin-patchfill
expect_field Architecture "$arch"
expect_field Section graphics
depends=$(dpkg-deb -f "$deb" Depends | sed 's/, /\n/g')
for pattern in '^gimp \(>= 2\.10\)$' '^libgimp2\.0 \(>= ' '^libgegl-0\.4-0 \(>= ' \
               '^libqt5core5a \(>= ' '^libopencv-core[0-9]+ \(>= ' '^libc6 \(>= '; do
    grep -Eq "$pattern" <<< "$depends" || fail "Depends lacks $pattern: $(dpkg-deb -f "$deb" Depends)"
done
# The program's own package is not needed: the plug-in carries the fill.
grep -Eq '^patchfill( |$)' <<< "$depends" && fail "Depends names the program's package"

# Exactly these files: GIMP 2.10 runs a plug-in from a folder of the same name.
root=$work/root
dpkg-deb -x "$deb" "$root"
printf '%s\n' usr/lib/gimp/2.0/plug-ins/patchfill-gimp/patchfill-gimp \
    usr/share/doc/gimp-plugin-patchfill/changelog.gz \
    usr/share/doc/gimp-plugin-patchfill/copyright | sort > "$work/expected"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) > "$work/actual"
diff -u "$work/expected" "$work/actual" >&2 || fail "the package's files differ from the list above"
head -n 1 "$here/changelog" | grep -q "^gimp-plugin-patchfill ($version) " \
    || fail "the changelog does not start with version $version"

# GIMP, with a private profile whose plug-in path is the unpacked folder, registers the
# installed plug-in's procedure.
if command -v gimp-console-2.10 > /dev/null; then
    mkdir -p "$work/profile" "$work/home"
    echo "(plug-in-path \"\${gimp_plug_in_dir}/plug-ins:$root/usr/lib/gimp/2.0/plug-ins\")" \
        > "$work/profile/gimprc"
    GIMP2_DIRECTORY=$work/profile HOME=$work/home timeout 120 gimp-console-2.10 -i -d -f \
        --batch-interpreter plug-in-script-fu-eval \
        -b '(gimp-message (if (= (car (gimp-procedural-db-proc-exists "plug-in-patchfill"))
                                 TRUE) "procedure-found" "procedure-missing"))' \
        -b '(gimp-quit 0)' > "$work/gimp.log" 2>&1 || true
    if ! grep -q procedure-found "$work/gimp.log"; then
        cat "$work/gimp.log" >&2
        fail "GIMP does not find plug-in-patchfill"
    fi
else
    echo "gimp-console-2.10 is not installed: not checked that GIMP finds the plug-in"
fi

if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1; then
    fail "lintian reports errors or warnings"
fi
echo "lintian says:"
cat "$work/lintian.log"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed for $(basename "$deb")" >&2
    exit 1
fi
echo "$(basename "$deb"): all checks passed"
