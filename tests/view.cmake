add_qt_test(tst_mainview view)
