add_qt_test(tst_mainwindow shell)
add_qt_test(tst_documentcommands shell)
add_qt_test(tst_gestures shell)
