add_qt_test(tst_fill shell)

# The whole program in a real X server, driven with real input events (tests/e2e). The helper
# makes the test photograph, finds it on the screen and checks the saved files.
add_executable(e2ephoto e2e/e2ephoto.cpp)
target_link_libraries(e2ephoto PRIVATE Qt5::Gui PkgConfig::EXIV2)
add_test(NAME e2e_fill_and_save
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/fill-and-save.sh $<TARGET_FILE:patchfill>
                 $<TARGET_FILE:e2ephoto>)
set_tests_properties(e2e_fill_and_save PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
add_test(NAME e2e_terminate
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/terminate.sh $<TARGET_FILE:patchfill>
                 $<TARGET_FILE:e2ephoto>)
set_tests_properties(e2e_terminate PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
add_test(NAME e2e_save_as_replace
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/save-as-replace.sh $<TARGET_FILE:patchfill>
                 $<TARGET_FILE:e2ephoto>)
set_tests_properties(e2e_save_as_replace PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
