# The fill worker thread, and the command-line program run as users run it.
add_qt_test(tst_patchfillworker document)
add_qt_test(tst_cli document Qt5::Gui PkgConfig::EXIV2)
target_compile_definitions(tst_cli PRIVATE PATCHFILL_CLI="$<TARGET_FILE:patchfill-cli>")
add_dependencies(tst_cli patchfill-cli)
