add_qt_test(tst_startup shell)
target_compile_definitions(tst_startup PRIVATE PATCHFILL_EXE="$<TARGET_FILE:patchfill>")
add_dependencies(tst_startup patchfill)
