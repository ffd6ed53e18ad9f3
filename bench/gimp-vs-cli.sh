#!/usr/bin/env bash
# Times the GIMP plug-in's fill against a whole run of patchfill-cli on the same picture, mask and
# seed: a photograph of the shared test data scaled up with ImageMagick (into a scratch folder,
# never into the repository) with a rectangle of 4 % of it as the object. The plug-in's figure is
# the call of plug-in-patchfill in gimp-console-2.10 (reading the layer, selection and filling,
# writing the layer back as an undo step), taken by Script-Fu's clock around the call; the
# command line's is its whole run, reading the PNG and writing the result as PNG. Runs take
# turns; medians of RUNS. GIMP runs with a private profile whose plug-in path holds the build's
# plug-in.
# Environment:
#   BUILD     build folder (default: build beside this folder)
#   TESTDATA  folder of the shared test pictures (default: ../shared/testdata beside the
#             repository)
#   PHOTO     the photograph (default: generative_inpainting/case1_raw.png of TESTDATA)
#   SIZE      the scaled picture, WIDTHxHEIGHT (default: 6000x4000, 24 MP)
#   RUNS      runs of each program (default: 3)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$top/build}
testdata=${TESTDATA:-$top/../shared/testdata}
photo=${PHOTO:-$testdata/generative_inpainting/case1_raw.png}
size=${SIZE:-6000x4000}
runs=${RUNS:-3}
cli=$build/app/cli/patchfill-cli
plugins=$build/gimp-plug-ins
for tool in convert gimp-console-2.10; do
    command -v "$tool" > /dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "build patchfill-cli first" >&2; exit 1; }
[ -x "$plugins/patchfill-gimp/patchfill-gimp" ] || { echo "build patchfill-gimp first" >&2; exit 1; }
[ -f "$photo" ] || { echo "no photograph $photo" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
width=${size%x*}
height=${size#*x}
# The object: a rectangle of a fifth of the width and height, right of the middle.
x0=$((width / 2)) y0=$((height * 2 / 5))
x1=$((x0 + width / 5)) y1=$((y0 + height / 5))
convert "$photo" -resize "${size}!" -type TrueColor -depth 8 -strip "$work/picture.png"
# White with the marks as alpha: GIMP selects by a layer's alpha, patchfill-cli marks opaque white.
convert -size "$size" xc:none -fill white -draw "rectangle $x0,$y0 $((x1 - 1)),$((y1 - 1))" \
    -define png:color-type=6 "$work/mask.png"

mkdir -p "$work/profile" "$work/home"
echo "(plug-in-path \"\${gimp_plug_in_dir}/plug-ins:$plugins\")" > "$work/profile/gimprc"
gimp_fill() {
    GIMP2_DIRECTORY=$work/profile HOME=$work/home timeout 900 gimp-console-2.10 -i -d -f \
        --batch-interpreter plug-in-script-fu-eval -b "
(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"$work/picture.png\" \"picture.png\")))
       (layer (car (gimp-image-get-active-layer image)))
       (marks (car (gimp-file-load-layer RUN-NONINTERACTIVE image \"$work/mask.png\"))))
  (gimp-image-insert-layer image marks 0 -1)
  (gimp-image-select-item image CHANNEL-OP-REPLACE marks)
  (gimp-image-remove-layer image marks)
  (gimp-image-set-active-layer image layer)
  (let ((start (gettimeofday)))
    (plug-in-patchfill RUN-NONINTERACTIVE image layer 1)
    (let ((end (gettimeofday)))
      (gimp-message (string-append \"plug-in-microseconds \" (number->string
          (+ (* 1000000 (- (car end) (car start))) (- (cadr end) (cadr start)))))))))" \
        -b '(gimp-quit 0)' 2>&1 | sed -n 's/.*plug-in-microseconds \([0-9]*\).*/\1/p'
}
cli_run() {
    local start end
    start=$(date +%s%N)
    "$cli" --quiet --seed 1 "$work/picture.png" "$work/mask.png" "$work/cli.png"
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] / 1e6 }'
}

gimp_fill > /dev/null   # GIMP registers the plug-ins of a new profile on its first start
plugin_times=() cli_times=()
for ((i = 0; i < runs; ++i)); do
    t=$(gimp_fill)
    [ -n "$t" ] || { echo "the plug-in did not run" >&2; exit 1; }
    plugin_times+=("$t")
    cli_times+=("$(cli_run)")
done
echo "picture: $(basename "$photo") scaled to $size, object ${x0},${y0} to ${x1},${y1}, seed 1"
echo "plug-in fill, s:      $(printf '%s\n' "${plugin_times[@]}" | median) (runs: ${plugin_times[*]} us)"
echo "patchfill-cli run, s: $(printf '%s\n' "${cli_times[@]}" | median) (runs: ${cli_times[*]} us)"
