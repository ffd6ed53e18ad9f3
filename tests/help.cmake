# The manual and the help window that shows it.
add_qt_test(tst_help shell)
