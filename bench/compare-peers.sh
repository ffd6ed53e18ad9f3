#!/usr/bin/env bash
# Times patchfill-cli against two other hole-filling programs on the same pictures and masks:
# G'MIC's inpaint_matchpatch (multi-scale patch matching, the closest kind of fill) and OpenCV's
# Telea inpainting (fast diffusion, no texture), and prints the wall times and their ratios.
#
#   bench/compare-peers.sh [BUILD_DIR]
#
# BUILD_DIR (default build/) holds patchfill-cli and bench_fill; they are built there when
# missing. The cases are of three kinds, labelled in the table:
#   generated   photo-like pictures generated here (512 x 512, 2000 x 1500, 2560 x 1600,
#               4000 x 2250, 4000 x 3000 and the SIZES), each with a blob hole of 4% of its area;
#   photograph  photographs scaled to the PHOTO_SIZES (9, 24 and 48 MP), each with an object's
#               outline as its hole, 4% of its area, made by bench_fill --write-cases: the shared
#               test data's pictures with their own masks and the photographs of the Debian
#               packages plasma-workspace-wallpapers and opencv-doc with the test data's object
#               masks (the packages are installed when this runs as root, left out otherwise);
#   test data   the shared test data's pictures with their masks, as they are, read in place.
# Photographs are in by default because a camera's detail and noise cost the fill more than
# generated texture of the same size. Every program reads the same picture (a JPEG at quality 95
# but for the test data) and the same black-and-white mask and writes a JPEG at quality 95 and
# a PNG; each time is one whole command, reading and writing included. The programs and the
# output formats take turns run by run, so that the machine's other load hits them alike, and
# every time printed is the median of the runs.
#
# Environment:
#   TESTDATA    folder of the shared test pictures (default: ../shared/testdata beside the
#               repository); an empty value leaves them out
#   PER_SET     test pictures taken from each of its collections (default 2)
#   PHOTO_SIZES megapixels the photographs are scaled to (default "9 24 48"; "" leaves them out)
#   PHOTOS      photographs taken from the test data and from each package (default 1)
#   OUTPUTS     formats every program writes, each its own line (default "jpg png")
#   RUNS        runs of every command; the median wall time counts (default 1)
#   PEERS       the other programs to run: "telea" (default), "gmic telea", "gmic" or ""
#   SIZES       more generated pictures (default "6000x4000 8000x6000", 24 and 48 MP; "" none)
#   KERNELS     also runs patchfill-cli with each of these scoring kernels forced through
#               PATCHFILL_KERNELS, e.g. "scalar avx2 avx512", in the same turns, and prints a
#               line for each below its case with its ratio to the fastest of them
#   BASELINE    another build's patchfill-cli (e.g. of the code before a change), run in the
#               same turns; a line below each case gives its times and patchfill-cli's ratio
#               to it
#   KEEP        a folder to copy every result into, to look at them
#   CASES       only the cases whose names contain one of these words, e.g. "2560x1600 4000x2250"
#
# The machine's other load shows in wall times; the CPU seconds (user + system, all threads)
# are printed beside them, and patchfill-cli's and Telea's peak resident memory (the largest of
# their runs).
# G'MIC and patchfill-cli both use every core.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
testdata=${TESTDATA-$top/../shared/testdata}
per_set=${PER_SET:-2}
runs=${RUNS:-1}
peers=${PEERS-telea}
photo_sizes=${PHOTO_SIZES-9 24 48}
photos=${PHOTOS:-1}
outputs=${OUTPUTS:-jpg png}
sizes=${SIZES-6000x4000 8000x6000}
python=/usr/bin/python3   # Debian's, with its OpenCV

source "$top/scripts/common.sh"
ensure_packages python3-opencv python3-numpy time
[[ " $peers " == *" gmic "* ]] && ensure_packages gmic

# Packages the benchmark is better with but can do without: installed when this runs as root,
# otherwise named with the command that installs them, and left out.
offer_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Left out, not installed: ${missing[*]}. To include them, run as root:" >&2
        echo "  apt-get update && apt-get install ${missing[*]}" >&2
        return 0
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -q > /dev/null
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" > /dev/null \
        || echo "Could not install ${missing[*]}; their photographs are left out." >&2
}
[ -n "$photo_sizes" ] && offer_packages plasma-workspace-wallpapers opencv-doc

cli=$build/app/cli/patchfill-cli
bench_fill=$build/bench/bench_fill
targets=()
[ -x "$cli" ] || targets+=(patchfill-cli)
[ -n "$photo_sizes" ] && [ ! -x "$bench_fill" ] && targets+=(bench_fill)
if [ ${#targets[@]} -gt 0 ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" > /dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cases" "$work/out"

# ---- The cases: CASE.pic (a picture, or a link to one) and CASE-mask.png (0 or 255). ----------

"$python" - "$work/cases" $sizes <<'EOF'
import sys
import numpy as np
import cv2

def photo(w, h, rng):
    """Sky, hills, a few buildings and a road, with texture at several scales."""
    def noise(scale, amp):
        small = rng.standard_normal((h // scale + 2, w // scale + 2)).astype(np.float32)
        return cv2.resize(small, (w, h), interpolation=cv2.INTER_CUBIC)[:h, :w] * amp
    y = np.linspace(0.0, 1.0, h, dtype=np.float32)[:, None]
    x = np.linspace(0.0, 1.0, w, dtype=np.float32)[None, :]
    horizon = 0.42 + 0.04 * np.sin(x * 9.0) + noise(max(w // 16, 1), 0.01)
    sky = np.stack([235 - 70 * y + 0 * x, 200 - 60 * y + 0 * x, 150 - 40 * y + 0 * x], axis=2)
    ground = np.stack([60 + 40 * y + 0 * x, 110 + 30 * y + 0 * x, 90 + 50 * y + 0 * x], axis=2)
    texture = noise(64, 18) + noise(16, 10) + noise(4, 7) + noise(1, 5)
    img = np.where((y < horizon)[..., None], sky + noise(32, 6)[..., None],
                   ground + texture[..., None])
    base = int(h * 0.45)
    for _ in range(6):
        bx = int(rng.uniform(0, w * 0.9))
        bw = int(rng.uniform(w * 0.03, w * 0.1))
        top = base - int(rng.uniform(h * 0.08, h * 0.25))
        img[top:base, bx:bx + bw] = rng.uniform(60, 200, 3) + noise(8, 6)[top:base, bx:bx + bw, None]
    road = (np.abs((x - 0.5) - (y - 0.45) * 0.6) < 0.05 + 0.15 * (y - 0.45)) & (y > 0.45)
    img = np.where(road[..., None], np.array([90, 90, 95], np.float32) + noise(2, 8)[..., None], img)
    return np.clip(img, 0, 255).astype(np.uint8)

def blob(w, h, fraction, rng):
    """A rounded blob of about `fraction` of the picture, across the hills and the road."""
    mask = np.zeros((h, w), np.uint8)
    r = np.sqrt(fraction * w * h / np.pi) / 2.2
    cx, cy = w * 0.55, h * 0.6
    while np.count_nonzero(mask) < fraction * w * h:
        cv2.circle(mask, (int(cx), int(cy)), int(r * rng.uniform(0.6, 1.2)), 255, -1)
        cx = np.clip(cx + rng.normal(0, r * 0.6), r, w - r)
        cy = np.clip(cy + rng.normal(0, r * 0.6), r, h - r)
    mask = cv2.GaussianBlur(mask, (0, 0), r * 0.2)
    return np.where(mask > 127, 255, 0).astype(np.uint8)

folder = sys.argv[1]
sizes = [(512, 512), (2000, 1500), (2560, 1600), (4000, 2250), (4000, 3000)]
sizes += [tuple(int(n) for n in arg.split('x')) for arg in sys.argv[2:]]
for w, h in sizes:
    rng = np.random.default_rng(w * h)
    name = f"{folder}/generated-{w}x{h}"
    cv2.imwrite(name + ".pic.jpg", photo(w, h, rng), [cv2.IMWRITE_JPEG_QUALITY, 95])
    cv2.imwrite(name + "-mask.png", blob(w, h, 0.04, rng))
EOF

# The photographs, scaled, with their holes.
if [ -n "$photo_sizes" ]; then
    "$bench_fill" --write-cases "$work/cases" --sizes none --photos "$photos" \
        --photo-sizes "$(echo $photo_sizes | tr ' ' ',')" --testdata "${testdata:-/nonexistent}"
fi

# The shared test pictures: NAME.png with NAME_mask.png, caseN_raw.png with caseN_mask.png, or
# images/NAME with masks/NAME. Their masks are brought to one grey channel of 0 or 255.
if [ -n "$testdata" ] && [ -d "$testdata" ]; then
    "$python" - "$testdata" "$work/cases" "$per_set" <<'EOF'
import os, sys
import cv2

root, folder, per_set = sys.argv[1], sys.argv[2], int(sys.argv[3])
pictures = ('.png', '.jpg', '.jpeg')
for collection in sorted(os.listdir(root)):
    pairs = []
    for path, _, files in sorted(os.walk(os.path.join(root, collection))):
        for f in sorted(files):
            stem, ext = os.path.splitext(f)
            if ext.lower() not in pictures or stem.endswith('_mask'):
                continue
            picture = os.path.join(path, f)
            candidates = [os.path.join(path, stem + '_mask' + ext),
                          os.path.join(path, stem.replace('_raw', '') + '_mask' + ext),
                          os.path.join(os.path.dirname(path), 'masks', f)]
            mask = next((m for m in candidates if m != picture and os.path.isfile(m)), None)
            if mask and os.path.basename(path) != 'masks':
                pairs.append((picture, mask))
    for picture, mask in pairs[:per_set]:
        image = cv2.imread(picture, cv2.IMREAD_COLOR)
        marks = cv2.imread(mask, cv2.IMREAD_GRAYSCALE)
        if image is None or marks is None or image.shape[:2] != marks.shape[:2]:
            continue
        name = 'testdata-' + collection + '-' + os.path.splitext(os.path.basename(picture))[0]
        os.symlink(picture, os.path.join(folder, name + '.pic' + os.path.splitext(picture)[1]))
        cv2.imwrite(os.path.join(folder, name + '-mask.png'), (marks > 127).astype('uint8') * 255)
EOF
fi

# ---- Timing ---------------------------------------------------------------------------------

# Times one run of a command into wall[PROGRAM] (a list of seconds), adds its CPU seconds (user +
# system, threads and children included) to cpu[PROGRAM] and keeps its peak resident memory in
# peak[PROGRAM] (kB). A failed run, or one that writes nothing, marks the program "failed".
declare -A wall cpu peak
time_run() {
    local program=$1 output=$2
    shift 2
    [ "${wall[$program]:-}" = failed ] && return
    rm -f "$output"
    local start end
    start=$EPOCHREALTIME
    if ! /usr/bin/time -f '%e %U %S %M' -o "$work/usage" "$@" > "$work/log" 2>&1 \
            || [ ! -s "$output" ]; then
        wall[$program]=failed
        return
    fi
    end=$EPOCHREALTIME
    local seconds user system kb
    seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }')
    read -r _ user system kb < <(tail -n 1 "$work/usage")
    wall[$program]="${wall[$program]:-} $seconds"
    cpu[$program]=$(awk -v a="${cpu[$program]:-0}" -v u="$user" -v s="$system" \
        'BEGIN { printf "%.2f", a + u + s }')
    peak[$program]=$(( kb > ${peak[$program]:-0} ? kb : ${peak[$program]:-0} ))
}

# The median of a program's wall times, or "failed", or "-" when it was not run.
median() {
    local times=${wall[$1]:-}
    case $times in
        "") echo "-" ;;
        failed) echo "failed" ;;
        *) printf '%s\n' $times | sort -n | awk '{ t[NR] = $1 } END {
               printf "%.2f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }' ;;
    esac
}

# A program's CPU seconds per run.
cpu_per_run() {
    case ${wall[$1]:-} in
        "" | failed) echo "-" ;;
        *) awk -v c="${cpu[$1]}" -v r="$runs" 'BEGIN { printf "%.2f", c / r }' ;;
    esac
}

# Sets `command` to the command line of PROGRAM (pf, gmic or telea) for a picture, a mask and
# the file to write (a JPEG at quality 95, or a PNG at each program's own compression).
telea='
import sys, cv2
picture = cv2.imread(sys.argv[1], cv2.IMREAD_COLOR)
mask = cv2.imread(sys.argv[2], cv2.IMREAD_GRAYSCALE)
result = cv2.inpaint(picture, mask, 3, cv2.INPAINT_TELEA)
jpeg = sys.argv[3].endswith(".jpg")
sys.exit(0 if cv2.imwrite(sys.argv[3], result, [cv2.IMWRITE_JPEG_QUALITY, 95] if jpeg else [])
         else 1)'
command_for() {
    local quality=()
    [[ $4 == *.jpg ]] && quality=(--quality 95)
    case $1 in
        pf) command=("$cli" --quiet --seed 1 "${quality[@]}" "$2" "$3" "$4") ;;
        pf-*) command=(env "PATCHFILL_KERNELS=${1#pf-}" "$cli" --quiet --seed 1 "${quality[@]}"
                       "$2" "$3" "$4") ;;
        base) command=("$BASELINE" --quiet --seed 1 "${quality[@]}" "$2" "$3" "$4") ;;
        gmic) command=(gmic -v -1 "$2" "$3" "inpaint_matchpatch[0]" "[1]" "output[0]"
                       "$4${quality:+,95}") ;;
        telea) command=("$python" -c "$telea" "$2" "$3" "$4") ;;
    esac
}

# Below a case: every forced kernel's median, CPU seconds and peak, and how many times longer
# it took than the fastest of them.
print_kernels() {
    local format=$1 fastest="" kernels
    for kernels in ${KERNELS:-}; do
        local t
        t=$(median "pf-$kernels.$format")
        if [ "$t" != failed ] && { [ -z "$fastest" ] \
                || awk -v a="$t" -v b="$fastest" 'BEGIN { exit !(a < b) }'; }; then
            fastest=$t
        fi
    done
    for kernels in ${KERNELS:-}; do
        local t
        t=$(median "pf-$kernels.$format")
        printf '    PATCHFILL_KERNELS=%-8s wall %6s s, cpu %6s s, peak %5s MB, %s x the fastest\n' \
            "$kernels" "$t" "$(cpu_per_run "pf-$kernels.$format")" \
            "$(( ${peak[pf-$kernels.$format]:-0} / 1024 ))" "$(ratio "$t" "${fastest:-0}")"
    done
}

# Below a case: the baseline build's median, CPU seconds and peak, and patchfill-cli's time as
# a share of it.
print_baseline() {
    local format=$1
    [ -n "${BASELINE:-}" ] || return 0
    local t
    t=$(median "base.$format")
    printf '    baseline %-20s wall %6s s, cpu %6s s, peak %5s MB, patchfill-cli / baseline %s\n' \
        "$(basename "$BASELINE")" "$t" "$(cpu_per_run "base.$format")" \
        "$(( ${peak[base.$format]:-0} / 1024 ))" "$(ratio "$(median "pf.$format")" "$t")"
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        if (a == "failed" || a == "-" || b == "failed" || b <= 0) print "-"
        else printf "%.2f", a / b }'
}

echo "patchfill-cli: $cli"
[ -n "${BASELINE:-}" ] && echo "baseline: $BASELINE"
echo "peers: ${peers:-none}," \
     "G'MIC: $(dpkg-query -W -f='${Version}' gmic 2>/dev/null || echo not installed)," \
     "OpenCV: $("$python" -c 'import cv2; print(cv2.__version__)')," \
     "$(nproc) cores, median of $runs run(s), writing: $outputs"
echo
row_format='%-11s %-36s %11s %5s %4s | %9s %9s %9s | %8s %8s | %9s %9s %9s | %7s %7s\n'
printf "$row_format" kind case size hole out patchfill gmic telea gmic/pf telea/pf "pf cpu" \
    "gmic cpu" "telea cpu" "pf peak" "telea"
printf "$row_format" "" "" "" "" "" "wall s" "wall s" "wall s" "" "" s s s MB "peak MB"

declare -A verdict goals
for picture in "$work"/cases/*.pic.*; do
    name=$(basename "$picture")
    name=${name%%.pic.*}
    if [ -n "${CASES:-}" ]; then
        wanted=no
        for word in $CASES; do
            [[ $name == *"$word"* ]] && wanted=yes
        done
        [ "$wanted" = yes ] || continue
    fi
    case $name in
        generated-*) kind=generated label=${name#generated-} ;;
        photograph-*) kind=photograph label=${name#photograph-} ;;
        *) kind="test data" label=${name#testdata-} ;;
    esac
    mask=$work/cases/$name-mask.png
    read -r size hole < <("$python" -c '
import sys, cv2
m = cv2.imread(sys.argv[1], cv2.IMREAD_GRAYSCALE)
print(f"{m.shape[1]}x{m.shape[0]} {100.0 * (m > 127).mean():.1f}%")' "$mask")

    wall=() cpu=() peak=()
    for ((run = 0; run < runs; run++)); do
        for format in $outputs; do
            # (printf with no KERNELS would still print "pf-" once.)
            for program in pf ${BASELINE:+base} $peers ${KERNELS:+$(printf 'pf-%s ' $KERNELS)}; do
                output=$work/out/$name-$program.$format
                command_for "$program" "$picture" "$mask" "$output"
                time_run "$program.$format" "$output" "${command[@]}"
            done
        done
    done
    for format in $outputs; do
        t_pf=$(median "pf.$format")
        t_gmic=$(median "gmic.$format")
        t_telea=$(median "telea.$format")
        printf "$row_format" "$kind" "$label" "$size" "$hole" "$format" "$t_pf" "$t_gmic" \
            "$t_telea" "$(ratio "$t_gmic" "$t_pf")" "$(ratio "$t_telea" "$t_pf")" \
            "$(cpu_per_run "pf.$format")" "$(cpu_per_run "gmic.$format")" \
            "$(cpu_per_run "telea.$format")" "$(( ${peak[pf.$format]:-0} / 1024 ))" \
            "$(( ${peak[telea.$format]:-0} / 1024 ))"
        print_kernels "$format"
        print_baseline "$format"
    done
    # The goals are the JPEG's (or the first format's) times, on the generated pictures.
    [ "$kind" = generated ] || continue
    first=${outputs%% *}
    [[ " $outputs " == *" jpg "* ]] && first=jpg
    t_pf=$(median "pf.$first")
    t_gmic=$(median "gmic.$first")
    t_telea=$(median "telea.$first")
    case $size in
        2000x1500 | 4000x3000)
            verdict[$name]=$(awk -v g="$t_gmic" -v p="$t_pf" 'BEGIN {
                if (g == "-") print "G'"'"'MIC not run"
                else print (g != "failed" && p != "failed" && g >= 5 * p) ? "yes" : "no" }')
            ;;
        4000x2250)
            goals[$name]=$(awk -v g="$t_gmic" -v t="$t_telea" -v p="$t_pf" '
                function goal(run, met) { return run ? (met ? "yes" : "no") : "not run" }
                BEGIN {
                ok = p != "failed"
                printf "under 2.5 s: %s, at least 25 times faster than G'"'"'MIC: %s, " \
                    "no slower than Telea: %s", goal(1, ok && p < 2.5),
                    goal(g != "-", ok && g != "failed" && g >= 25 * p),
                    goal(t != "-", ok && t != "failed" && p <= t) }')
            ;;
        2560x1600)
            goals[$name]=$(awk -v p="$t_pf" \
                'BEGIN { printf "under 1.2 s: %s", (p != "failed" && p < 1.2) ? "yes" : "no" }')
            ;;
        6000x4000)
            goals[$name]=$(awk -v p="$t_pf" \
                'BEGIN { printf "at most 5 s: %s", (p != "failed" && p <= 5) ? "yes" : "no" }')
            ;;
        8000x6000)
            goals[$name]=$(awk -v p="$t_pf" -v m="${peak[pf.$first]:-0}" 'BEGIN {
                ok = p != "failed"
                printf "at most 10 s: %s, peak at most 1.2 GB: %s (%.2f GB)",
                    (ok && p <= 10) ? "yes" : "no", (ok && m * 1024 <= 1.2e9) ? "yes" : "no",
                    m * 1024 / 1e9 }')
            ;;
    esac
done
if [ -n "${KEEP:-}" ]; then
    mkdir -p "$KEEP"
    cp "$work"/out/* "$KEEP"/
fi

echo
echo "gmic/pf and telea/pf: how many times longer the other program took than patchfill-cli."
echo "out: the format written; the goals below count the generated pictures' ${first:-jpg} runs."
for name in $(printf '%s\n' "${!verdict[@]}" | sort); do
    echo "patchfill-cli at least 5 times faster than G'MIC on $name: ${verdict[$name]}"
done
for name in $(printf '%s\n' "${!goals[@]}" | sort); do
    echo "patchfill-cli on $name: ${goals[$name]}"
done
