# The sanitizer passes of test.sh: the unit tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, and the tests that run threads built with
# ThreadSanitizer in build-tsan/. Qt, OpenCV and Exiv2 come from Debian uninstrumented; what they
# do wrong on their own is silenced by the files in scripts/sanitizers/, never what our code does.

SANITIZER_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SANITIZER_FILES="$SANITIZER_TOP/scripts/sanitizers"

# Tests of the thread-sanitizer pass: the fill worker, and the main window with its fills
# (progress, cancelling, closing while a fill is under way), and the level synthesizer, whose
# threads share each level.
TSAN_TESTS=(tst_patchfillworker tst_mainwindow tst_fill tst_undocommands tst_scalesynthesizer)

# Configures build folder $1 with compiler and linker flags $2, then builds the targets named in
# $3... (everything when none is named: the tests also start the programs and helpers).
sanitizer_build() {
    local build=$1 flags=$2
    shift 2
    cmake -S "$SANITIZER_TOP" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
    if [ $# -eq 0 ]; then
        cmake --build "$build" -j"$(nproc)"
    else
        cmake --build "$build" -j"$(nproc)" --target "$@"
    fi
}

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer. The packaging checks are
# left out: they test files, not code.
asan_pass() {
    local build="$SANITIZER_TOP/build-asan"
    echo "== AddressSanitizer and UndefinedBehaviorSanitizer pass ($build)"
    sanitizer_build "$build" \
        "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" ||
        return 1
    # A request for more memory than there is fails as it does without the sanitizer (the fill
    # engine turns it into its out-of-memory message) instead of ending the test. LeakSanitizer's
    # tracer now and then crashes at the exit of a window test whose functions all passed
    # ("Tracer caught signal 11", tst_startup in 2 of 5 runs on 2026-12-17): a failed test is run
    # once more, and fails the pass only when it fails again.
    ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:allocator_may_return_null=1" \
    LSAN_OPTIONS="suppressions=$SANITIZER_FILES/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    QT_QPA_PLATFORM=offscreen \
        ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -E '^packaging_' \
              --repeat until-pass:2
}

# The tests that run threads under ThreadSanitizer. qthreadjoin.cpp shows the sanitizer the
# ordering that QThread::wait() gives; with it every thread is joinable, and Qt never joins the
# threads of its own pool, so thread leaks are not reported.
tsan_pass() {
    local build="$SANITIZER_TOP/build-tsan"
    echo "== ThreadSanitizer pass ($build)"
    sanitizer_build "$build" "-fsanitize=thread" "${TSAN_TESTS[@]}" || return 1
    # shellcheck disable=SC2046
    c++ -shared -fPIC -O1 -std=c++17 -DQT_NO_VERSION_TAGGING $(pkg-config --cflags Qt5Core) \
        "$SANITIZER_FILES/qthreadjoin.cpp" -o "$build/libqthreadjoin.so" -ldl || return 1
    local pattern
    pattern="^($(IFS='|'; echo "${TSAN_TESTS[*]}"))\$"
    LD_PRELOAD="$build/libqthreadjoin.so" \
    TSAN_OPTIONS="halt_on_error=1:report_thread_leaks=0:second_deadlock_stack=1:allocator_may_return_null=1:suppressions=$SANITIZER_FILES/tsan.supp:print_suppressions=0" \
    QT_QPA_PLATFORM=offscreen \
        ctest --test-dir "$build" --output-on-failure -R "$pattern"
}

# Runs both passes, the second also when the first failed. Non-zero when either failed.
run_sanitizer_passes() {
    local status=0
    asan_pass || status=1
    tsan_pass || status=1
    return $status
}
