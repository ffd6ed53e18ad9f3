#!/bin/bash
# The launcher and the software-centre metadata offer Patchfill for exactly the picture types it
# opens: every image type of a suffix that `patchfill-cli --help` lists (the program's one list
# of readable formats, as far as the installed plug-ins read them) is offered, and no type is
# offered whose files the program refuses (PostScript, SVG, TGA and the like). Types are compared
# as the system's MIME database knows them, aliases resolved.
# Usage: check-mime-types.sh DESKTOP-FILE METAINFO-FILE PATCHFILL-CLI
set -euo pipefail

desktop=$1
metainfo=$2
cli=$3
mime=/usr/share/mime

fail() {
    echo "check-mime-types: $*" >&2
    exit 1
}

[ -f "$mime/globs2" ] || fail "no MIME database in $mime"

# The canonical name of a type: what the alias list gives it, or the name itself.
canonical() {
    local target
    target=$(awk -v t="$1" '$1 == t { print $2; exit }' "$mime/aliases")
    echo "${target:-$1}"
}

suffixes=$(QT_QPA_PLATFORM=offscreen "$cli" --help 2>/dev/null \
    | sed -n 's/.*plug-ins read them: \(.*\)\.$/\1/p' | tr -d ' ' | tr ',' '\n' | sed 's/^\.//')
[ -n "$suffixes" ] || fail "patchfill-cli --help lists no picture types"

# The image types of the readable suffixes, as the database's globs name them.
expected=$(for suffix in $suffixes; do
    awk -F: -v glob="*.$suffix" 'tolower($3) == glob && $2 ~ /^image\// { print $2 }' \
        "$mime/globs2"
done | while read -r type; do canonical "$type"; done | sort -u)

desktop_types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort -u)
metainfo_types=$(sed -n 's|^ *<mediatype>\(.*\)</mediatype>$|\1|p' "$metainfo" | sort -u)
diff -u <(echo "$desktop_types") <(echo "$metainfo_types") >&2 \
    || fail "the launcher's MimeType and the metadata's mediatype entries differ"

offered=$(for type in $desktop_types; do canonical "$type"; done | sort -u)
missing=$(comm -23 <(echo "$expected") <(echo "$offered"))
extra=$(comm -13 <(echo "$expected") <(echo "$offered"))
[ -z "$missing" ] || fail "types Patchfill opens but the launcher does not offer:" $missing
[ -z "$extra" ] || fail "types the launcher offers but Patchfill does not open:" $extra
echo "check-mime-types: $(echo "$offered" | wc -l) types, as the program reads them"
