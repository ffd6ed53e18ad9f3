add_qt_test(tst_scalesynthesizer engine)
add_qt_test(tst_fillengine engine)
add_qt_test(tst_rasterconversion engine)
