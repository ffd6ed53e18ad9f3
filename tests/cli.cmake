# The fill worker thread, and the command-line program run as users run it.
add_qt_test(tst_patchfillworker document)
