# Shared by fuzz.sh and fuzz-corpus.sh: the clang build of the fuzz targets in build-fuzz/.

FUZZ_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
FUZZ_BUILD="$FUZZ_TOP/build-fuzz"
FUZZ_TARGETS=(picture mask guides)

# Configures build-fuzz once with clang 14 (libFuzzer and the sanitizer run-times come from
# Debian's clang-14 and libclang-rt-14-dev).
configure_fuzz_build() {
    source "$FUZZ_TOP/scripts/common.sh"
    ensure_packages "${BUILD_PACKAGES[@]}" clang-14 libclang-rt-14-dev
    if [ ! -f "$FUZZ_BUILD/CMakeCache.txt" ]; then
        CC=clang-14 CXX=clang++-14 cmake -S "$FUZZ_TOP/fuzz" -B "$FUZZ_BUILD"
    fi
}

# Builds the given targets of build-fuzz; runs started side by side wait for each other here.
build_fuzz_targets() {
    mkdir -p "$FUZZ_BUILD"
    flock "$FUZZ_BUILD/.build-lock" nice -n 19 cmake --build "$FUZZ_BUILD" -j2 --target "$@"
}
