add_qt_test(tst_document document)
add_qt_test(tst_scribble document)
add_qt_test(tst_guidelayer document)
add_qt_test(tst_undocommands document)
