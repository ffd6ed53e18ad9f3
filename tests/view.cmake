add_qt_test(tst_mainview view)
add_qt_test(tst_tools view)
