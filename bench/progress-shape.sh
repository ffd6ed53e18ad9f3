#!/usr/bin/env bash
# How well the progress bar of patchfill-cli tells the time left: a bar that reads 60 % should
# have about 40 % of the run still ahead of it.
#
#   bench/progress-shape.sh [CLI]
#
# CLI defaults to build/app/cli/patchfill-cli; any build of it can be compared, older ones too.
# A photograph (PHOTO, default the test data's generative_inpainting/case1_raw.png) is scaled
# with ImageMagick to each size of SIZES (megapixels, default "9 48"), keeping its proportions,
# and gets an upright elliptic hole of 4 % of its area in the middle. Each is filled once with
# --seed 1 (SEED) on a pseudo-terminal, so that the program draws its bar, and every redraw is
# timestamped. Printed per size: the run's length with the time spent reading and saving the
# picture (the bar shows no percentage then), the percentage shown at each tenth of the fill in
# between, beside that share of the fill, and where the bar ran furthest ahead of it and
# furthest behind.
# Needs ImageMagick and Python 3; the pictures go to a temporary folder.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$top/build/app/cli/patchfill-cli}")
photo=${PHOTO:-$top/../shared/testdata/generative_inpainting/case1_raw.png}
sizes=${SIZES:-9 48}
seed=${SEED:-1}
[ -x "$cli" ] || { echo "no patchfill-cli at $cli" >&2; exit 2; }
[ -f "$photo" ] || { echo "no photograph at $photo (set PHOTO)" >&2; exit 2; }
command -v convert >/dev/null && command -v python3 >/dev/null ||
    { echo "ImageMagick (convert) and python3 are needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r pw ph < <(identify -format '%w %h\n' "$photo")
echo "$cli, seed $seed, $(nproc) processors, $(date -u '+%Y-%m-%d %H:%M UTC')"
for mp in $sizes; do
    w=$(python3 -c "import math; print(round(math.sqrt($mp * 1e6 * $pw / $ph)))")
    h=$(python3 -c "print(round($w * $ph / $pw))")
    picture=$work/photo-${mp}MP.jpg
    convert "$photo" -resize "${w}x${h}!" -quality 95 "$picture"
    # Semi-axes of 0.08 w and 0.16 h: pi * 0.08 * 0.16 = 4.0 % of the picture.
    convert -size "${w}x${h}" xc:black -fill white \
        -draw "ellipse $((w / 2)),$((h / 2)) $((w * 8 / 100)),$((h * 16 / 100)) 0,360" \
        "$work/mask-${mp}MP.png"
    echo
    echo "$mp MP ($w x $h):"
    python3 - "$cli" "$seed" "$picture" "$work/mask-${mp}MP.png" "$work/out-${mp}MP.jpg" <<'EOF'
import os, pty, re, select, subprocess, sys, time

cli, seed, picture, mask, output = sys.argv[1:]
master, slave = pty.openpty()
start = time.monotonic()
process = subprocess.Popen([cli, '--seed', seed, picture, mask, output],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=slave)
os.close(slave)
# (time, what the bar shows): a percentage, or None while reading or saving.
seen, pending = [], b''
while True:
    ready, _, _ = select.select([master], [], [], 0.05)
    if not ready:
        if process.poll() is not None:
            break
        continue
    try:
        chunk = os.read(master, 4096)
    except OSError:
        break
    if not chunk:
        break
    now = time.monotonic() - start
    pending += chunk
    lines = pending.split(b'\n')
    pending = lines.pop()
    for line in lines:
        text = line.decode(errors='replace')
        found = re.search(r'\]\s*(\d+)%', text)
        if found:
            seen.append((now, int(found.group(1))))
        elif 'saving' in text or 'done:' in text:
            seen.append((now, None))
process.wait()
total = time.monotonic() - start
if process.returncode != 0:
    sys.exit('patchfill-cli failed with %d' % process.returncode)
# The fill: from the first percentage to the picture's saving.
shown = [(t, p) for t, p in seen if p is not None]
if not shown:
    sys.exit('no progress bar seen')
begin = shown[0][0]
end = next((t for t, p in seen if p is None and t > begin), total)
fill = end - begin
print('  run %.1f s: reading %.1f s, fill %.1f s, saving %.1f s' %
      (total, begin, fill, total - end))
print('  %8s  %8s  %5s' % ('time', 'of fill', 'bar'))
for tenth in range(0, 11):
    t = begin + fill * tenth / 10
    bar = [p for s, p in shown if s <= t + 1e-9][-1]
    print('  %6.1f s  %6d %%  %3d %%' % (t, tenth * 10, bar))
# The bar against the share of the fill behind it, at every redraw.
gaps = [(p - 100 * (t - begin) / fill, t, p) for t, p in shown]
ahead, behind = max(gaps), min(gaps)
print('  furthest ahead: %d %% shown at %.0f %% of the fill; '
      'furthest behind: %d %% shown at %.0f %%'
      % (ahead[2], 100 * (ahead[1] - begin) / fill, behind[2], 100 * (behind[1] - begin) / fill))
EOF
done
