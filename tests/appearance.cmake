# How the window and its dialogs look in every language and with the dark theme.
add_qt_test(tst_appearance shell)
add_qt_test(tst_vendorlinks shell)
