#!/usr/bin/env bash
# Builds the Debian package from a finished build tree, unpacks it into a scratch root and checks
# what a user gets: the file list, the control fields, the desktop integration, that the
# installed program starts, and lintian's verdict (errors and warnings fail, the rest is printed).
#   test-package.sh <build folder> with-cli|without-cli
set -euo pipefail
build=$(cd "$1" && pwd)
cli=$2
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The package, in a folder of its own so that a package made by scripts/package.sh stays.
if ! (cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: cpack made no single package: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "patchfill_${version}_amd64.deb" ] || fail "package named $(basename "$deb")"

# Control fields.
expect_field() {
    local value
    value=$(dpkg-deb -f "$deb" "$1")
    [ "$value" = "$2" ] || fail "control field $1 is '$value', expected '$2'"
}
expect_field Package patchfill
expect_field Architecture amd64
expect_field Section graphics
expect_field Homepage https://www.example.com/
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer field"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no Description field"
# Libraries found by dpkg-shlibdeps carry a minimum version; the image plug-ins and Qt's own
# translations are named.
depends=$(dpkg-deb -f "$deb" Depends | sed 's/, /\n/g')
for pattern in '^qt5-image-formats-plugins$' '^kimageformat-plugins$' '^libqt5svg5( |$)' \
               '^qttranslations5-l10n$' \
               '^libqt5widgets5 \(>= ' '^libqt5gui5 \(>= ' '^libexiv2-[0-9]+ \(>= ' \
               '^libopencv-core[0-9]+ \(>= ' '^libopencv-imgproc[0-9]+ \(>= ' \
               '^libstdc\+\+6 \(>= ' '^libc6 \(>= '; do
    grep -Eq "$pattern" <<< "$depends" || fail "Depends lacks $pattern: $(dpkg-deb -f "$deb" Depends)"
done

# The release named in the metadata and the changelog is the package's.
grep -q "<release version=\"$version\"" "$src/packaging/com.example.Patchfill.metainfo.xml" \
    || fail "the metainfo has no release $version"
head -n 1 "$src/packaging/changelog" | grep -q "^patchfill ($version) " \
    || fail "the changelog does not start with version $version"

# Exactly these files, nothing from the build tree besides.
root=$work/root
dpkg-deb -x "$deb" "$root"
app=com.example.Patchfill
sizes=(16 22 24 32 48 64 128 256)
{
    echo usr/bin/patchfill
    if [ "$cli" = with-cli ]; then echo usr/bin/patchfill-cli; fi
    echo usr/share/applications/$app.desktop
    echo usr/share/doc/patchfill/changelog.gz
    echo usr/share/doc/patchfill/copyright
    echo usr/share/icons/hicolor/scalable/apps/$app.svg
    for size in "${sizes[@]}"; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
    done
    echo usr/share/man/man1/patchfill.1.gz
    if [ "$cli" = with-cli ]; then echo usr/share/man/man1/patchfill-cli.1.gz; fi
    (cd "$src/docs" && find manual -type f \( -name '*.html' -o -name '*.css' -o -name '*.png' \)) \
        | sed 's|^|usr/share/doc/patchfill/|'
    # The translated pages the build wrote (resources/manual/<lang>/), and in each language's
    # folder the links to the English style sheet and pictures.
    if [ -d "$build/resources/manual" ]; then
        (cd "$build/resources" && find manual -mindepth 2 -type f -name '*.html') \
            | sed 's|^|usr/share/doc/patchfill/|'
        for folder in "$build"/resources/manual/*/; do
            [ -d "$folder" ] || continue
            echo "usr/share/doc/patchfill/manual/$(basename "$folder")/manual.css"
            echo "usr/share/doc/patchfill/manual/$(basename "$folder")/pictures"
        done
    fi
    echo usr/share/metainfo/$app.metainfo.xml
} | sort > "$work/expected"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) > "$work/actual"
diff -u "$work/expected" "$work/actual" >&2 || fail "the package's files differ from the list above"

# A language whose manual is fully translated has every page po4a translates in the package, in
# that language (as HTML names it: nb, pt-BR, zh-CN), and the style sheet and pictures are found
# from its folder as a browser finds them.
doc=$root/usr/share/doc/patchfill/manual
translated=0
# The pages po4a translates (a page not listed there yet is English in every language).
pages=$(sed -n 's|^\[type: xhtml\] docs/manual/\([^ ]*\.html\) .*|\1|p' \
        "$src/resources/translations/manual/po4a.cfg")
[ -n "$pages" ] || fail "po4a.cfg lists no page of the manual"
for po in "$src"/resources/translations/manual/*.po; do
    lang=$(basename "$po" .po)
    if LC_ALL=C msgfmt --statistics -o /dev/null "$po" 2>&1 | grep -Eq 'untranslated|fuzzy'; then
        continue
    fi
    for name in $pages; do
        page=$doc/$lang/$name
        if [ ! -f "$page" ]; then
            fail "the manual in $lang lacks ${page#"$root"/}"
        elif ! grep -Eq "<html lang=\"${lang%%_*}(-[A-Za-z]+)?\"( dir=\"rtl\")?>" "$page"; then
            fail "${page#"$root"/} is not in $lang"
        else
            translated=$((translated + 1))
        fi
    done
    for picture in "$src"/docs/manual/pictures/*.png; do
        [ -f "$doc/$lang/pictures/$(basename "$picture")" ] \
            || fail "$lang/pictures lacks $(basename "$picture")"
    done
    [ -f "$doc/$lang/manual.css" ] || fail "$lang/manual.css is not the style sheet"
done
echo "translated pages of the manual checked: $translated"

for exe in usr/bin/patchfill usr/bin/patchfill-cli; do
    if [ -e "$root/$exe" ] && [ ! -x "$root/$exe" ]; then fail "$exe is not executable"; fi
done

# Each PNG is a picture of the size its folder names (width and height from the IHDR chunk).
for size in "${sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ -f "$png" ] || continue
    header=$(od -An -tu1 -N24 "$png" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
    read -r -a b <<< "$header"
    [ "${b[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || fail "$png is not a PNG"
    width=$(( (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19] ))
    height=$(( (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23] ))
    [ "${width}x${height}" = "${size}x${size}" ] || fail "$png is ${width}x${height}"
done

# The installed launcher, metadata and icon belong together as a software centre sees them.
if ! appstreamcli validate-tree --no-net "$root" > "$work/tree.log" 2>&1 \
        || grep -Eq '^[EW]: ' "$work/tree.log"; then
    cat "$work/tree.log" >&2
    fail "appstreamcli validate-tree rejects the installed files"
fi
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "desktop-file-validate"

# The launcher and the metadata offer the program for the same file types, and each is a type the
# system's MIME database knows by that name or as an alias: both validators accept a misspelt
# type, which then never matches a file.
desktop=$root/usr/share/applications/$app.desktop
metainfo=$root/usr/share/metainfo/$app.metainfo.xml
if [ -f "$desktop" ] && [ -f "$metainfo" ]; then
    desktop_types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
    metainfo_types=$(sed -n 's|^ *<mediatype>\(.*\)</mediatype>$|\1|p' "$metainfo" | sort)
    [ -n "$desktop_types" ] || fail "the launcher lists no MIME types"
    diff -u <(echo "$desktop_types") <(echo "$metainfo_types") >&2 \
        || fail "the launcher's MimeType and the metadata's mediatype entries differ"
    for type in $desktop_types; do
        [ -f "/usr/share/mime/$type.xml" ] || grep -q "^$type " /usr/share/mime/aliases \
            || fail "the MIME database does not know $type"
    done
fi

# The installed (stripped) program starts with the system's libraries: it builds its window,
# then ends with status 1 on an option it does not know.
mkdir -p "$work/home"
status=0
HOME="$work/home" XDG_CONFIG_HOME="$work/home" QT_QPA_PLATFORM=offscreen \
    timeout 60 "$root/usr/bin/patchfill" --no-such-option > "$work/run.log" 2>&1 || status=$?
if [ "$status" -ne 1 ] || ! grep -q "Unknown option" "$work/run.log"; then
    cat "$work/run.log" >&2
    fail "the installed program ended with status $status"
fi

# Lintian: errors and warnings fail the test; whatever else it says is shown.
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
