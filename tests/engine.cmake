add_qt_test(tst_scalesynthesizer engine)
# Seconds here, but four to five minutes under the thread sanitizer (scripts/sanitizers.sh).
set_tests_properties(tst_scalesynthesizer PROPERTIES TIMEOUT 900)
add_qt_test(tst_fillengine engine)
add_qt_test(tst_rasterconversion engine)
add_qt_test(tst_fillprogress engine)
