add_qt_test(tst_document document)
