add_qt_test(tst_dialogs shell)
