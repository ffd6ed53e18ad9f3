#!/usr/bin/env bash
# Whether two builds of patchfill-cli fill alike: with a seed, the same picture, mask, guide lines
# and donor area must give the same JPEG file, byte for byte, and a PNG of the same pixels.
#
#   bench/same-pixels.sh REFERENCE_CLI [CLI]
#
# CLI defaults to build/app/cli/patchfill-cli. The pictures are Debian's EveningGlow wallpaper
# (plasma-workspace-wallpapers) at 2560 x 1600 and scaled to 4000 x 2250, each with an upright
# object-shaped hole, filled plain, with two guide lines across the hole, and with a donor area
# beside it, all with --seed 7. Prints one line per case and exits non-zero when any differs.
# To check a change against the code before it, build the older commit in a worktree:
#   git worktree add /tmp/ref COMMIT && cmake -S /tmp/ref -B /tmp/ref/build -DCMAKE_BUILD_TYPE=Release
#   cmake --build /tmp/ref/build -j2 --target patchfill-cli
#   bench/same-pixels.sh /tmp/ref/build/app/cli/patchfill-cli
set -euo pipefail

reference=${1:?usage: $0 REFERENCE_CLI [CLI]}
top=$(cd "$(dirname "$0")/.." && pwd)
cli=${2:-$top/build/app/cli/patchfill-cli}
photo=/usr/share/wallpapers/EveningGlow/contents/images/2560x1600.jpg
[ -f "$photo" ] || { echo "install plasma-workspace-wallpapers for $photo" >&2; exit 2; }
command -v convert >/dev/null && command -v compare >/dev/null ||
    { echo "ImageMagick (convert, compare) is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differ=0
for size in 2560x1600 4000x2250; do
    w=${size%x*} h=${size#*x}
    picture=$work/picture-$size.png
    convert "$photo" -resize "${size}!" "$picture"
    # An upright blob a twelfth of the width, a third of the height, in the middle; the donor
    # area a band to its right; two guide lines across the hole.
    convert -size "$size" xc:black -fill white \
        -draw "ellipse $((w / 2)),$((h / 2)) $((w / 24)),$((h / 6)) 0,360" "$work/mask-$size.png"
    convert -size "$size" xc:black -fill white \
        -draw "rectangle $((w / 2 + w / 12)),$((h / 4)) $((w / 2 + w / 4)),$((h * 3 / 4))" \
        "$work/donor-$size.png"
    printf '[[%d, %d, %d, %d], [%d, %d, %d, %d]]\n' \
        $((w / 3)) $((h / 2 - h / 20)) $((w * 2 / 3)) $((h / 2 + h / 20)) \
        $((w / 2 - w / 20)) $((h / 4)) $((w / 2 + w / 20)) $((h * 3 / 4)) >"$work/guides-$size.json"
    for kind in plain guides donor; do
        extra=()
        [ "$kind" = guides ] && extra=(--guides "$work/guides-$size.json")
        [ "$kind" = donor ] && extra=(--donor "$work/donor-$size.png")
        for out in jpg png; do
            "$reference" --quiet --seed 7 "${extra[@]}" "$picture" "$work/mask-$size.png" \
                "$work/reference.$out"
            "$cli" --quiet --seed 7 "${extra[@]}" "$picture" "$work/mask-$size.png" \
                "$work/new.$out"
            if [ "$out" = jpg ]; then
                cmp -s "$work/reference.jpg" "$work/new.jpg" && verdict="same bytes" ||
                    { verdict="DIFFERENT BYTES"; differ=1; }
            else
                pixels=$(compare -metric AE "$work/reference.png" "$work/new.png" null: 2>&1 || true)
                [ "$pixels" = 0 ] && verdict="same pixels" ||
                    { verdict="$pixels PIXELS DIFFER"; differ=1; }
            fi
            printf '%-10s %-7s %-4s %s\n' "$size" "$kind" "$out" "$verdict"
        done
    done
done
exit $differ
