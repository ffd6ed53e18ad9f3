# The GIMP plug-in: its layer fill alone, and the plug-in run by gimp-console-2.10 in batch mode
# and compared pixel for pixel with patchfill-cli. Without GIMP the batch tests are skipped;
# with GIMP but without the plug-in (no libgimp2.0-dev at configure time) they fail.
add_qt_test(tst_gimpplugin layerfill)
target_compile_definitions(tst_gimpplugin PRIVATE
    PATCHFILL_CLI="$<TARGET_FILE:patchfill-cli>"
    PATCHFILL_GIMP_PLUG_INS="${CMAKE_BINARY_DIR}/gimp-plug-ins")
add_dependencies(tst_gimpplugin patchfill-cli)
if(TARGET patchfill-gimp)
    add_dependencies(tst_gimpplugin patchfill-gimp)
endif()
set_tests_properties(tst_gimpplugin PROPERTIES TIMEOUT 600)

# The plug-in's Debian package (scripts/package.sh builds it beside the program's): its files,
# its control fields, GIMP finding the installed plug-in, and lintian's verdict.
if(TARGET patchfill-gimp)
    add_test(NAME packaging_gimp_deb
             COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/gimp-plugin/test-deb.sh
                     ${CMAKE_BINARY_DIR})
    set_tests_properties(packaging_gimp_deb PROPERTIES TIMEOUT 600)
endif()
