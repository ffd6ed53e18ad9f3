# The manual and the help window that shows it. helpfixture.qrc adds a language with a partly
# translated manual.
add_qt_test(tst_help shell)
qt5_add_resources(HELP_FIXTURE helpfixture.qrc)
target_sources(tst_help PRIVATE ${HELP_FIXTURE})
