#!/usr/bin/env bash
# Builds one fuzz target (once) and runs it at the lowest priority:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is picture, mask or guides. The run starts from the seeds (scripts/fuzz-corpus.sh,
# written on first use) and what earlier runs found in build-fuzz/corpus/TARGET; inputs that
# crash, hang, leak or take too much memory (one allocation over 512 MB, or 1 GB resident) are
# written to build-fuzz/artifacts/TARGET/. The exit status is libFuzzer's: non-zero when it found
# a fault.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/fuzzcommon.sh"

if [ $# -lt 2 ] || [[ ! " ${FUZZ_TARGETS[*]} " == *" $1 "* ]] || [[ ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 {$(IFS='|'; echo "${FUZZ_TARGETS[*]}")} SECONDS [libFuzzer options...]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2

configure_fuzz_build
build_fuzz_targets "fuzz_$target"
[ -d "$FUZZ_BUILD/seeds/$target" ] || flock "$FUZZ_BUILD/.seed-lock" \
    sh -c '[ -d "$1" ] || "$2"' sh "$FUZZ_BUILD/seeds/$target" "$here/fuzz-corpus.sh"

corpus="$FUZZ_BUILD/corpus/$target"
artifacts="$FUZZ_BUILD/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
extra=()
[ -f "$FUZZ_TOP/fuzz/$target.dict" ] && extra+=(-dict="$FUZZ_TOP/fuzz/$target.dict")
# Input files go to memory rather than to the disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="${LSAN_OPTIONS:-}:suppressions=$FUZZ_TOP/scripts/sanitizers/lsan.supp"
cd "$artifacts"
exec nice -n 19 "$FUZZ_BUILD/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=512 \
    -timeout=10 -artifact_prefix="$artifacts/" -print_final_stats=1 "${extra[@]}" "$@" \
    "$corpus" "$FUZZ_BUILD/seeds/$target"
