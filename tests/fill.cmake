add_qt_test(tst_fill shell)
