# Desktop integration and the Debian package. The launcher and the software-centre metadata are
# checked by the validators distributions use, warnings included; the package test builds the
# .deb from this build tree, unpacks it and runs lintian on it.
add_qt_test(tst_appicon shell)

set(PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
add_test(NAME packaging_desktop_entry
         COMMAND desktop-file-validate ${PACKAGING_DIR}/com.example.Patchfill.desktop)
set_tests_properties(packaging_desktop_entry PROPERTIES FAIL_REGULAR_EXPRESSION "error:|warning:")
add_test(NAME packaging_metainfo
         COMMAND appstreamcli validate --no-net ${PACKAGING_DIR}/com.example.Patchfill.metainfo.xml)
set_tests_properties(packaging_metainfo PROPERTIES FAIL_REGULAR_EXPRESSION "(^|\n)[EW]: ")
add_test(NAME packaging_deb
         COMMAND bash ${PACKAGING_DIR}/test-package.sh ${CMAKE_BINARY_DIR}
                 $<IF:$<TARGET_EXISTS:patchfill-cli>,with-cli,without-cli>)
set_tests_properties(packaging_deb PROPERTIES TIMEOUT 600)
# The launcher and the metadata offer the program for the picture types it opens, and no other.
if(TARGET patchfill-cli)
    add_test(NAME packaging_mime_types
             COMMAND bash ${PACKAGING_DIR}/check-mime-types.sh
                     ${PACKAGING_DIR}/com.example.Patchfill.desktop
                     ${PACKAGING_DIR}/com.example.Patchfill.metainfo.xml
                     $<TARGET_FILE:patchfill-cli>)
endif()
