# The translation files compiled into the program, checked against their sources and against
# the texts the shell's code passes to tr() (collected with lupdate when the test runs).
add_qt_test(tst_translations shell)
target_compile_definitions(tst_translations PRIVATE
    PATCHFILL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUPDATE_EXECUTABLE="$<TARGET_FILE:Qt5::lupdate>")
