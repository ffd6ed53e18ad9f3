# Gestures cut short in the real window under Xvfb, driven with real input events (tests/e2e);
# the e2ephoto helper comes from fill.cmake.
add_test(NAME e2e_gestures
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/gestures.sh $<TARGET_FILE:patchfill>
                 $<TARGET_FILE:e2ephoto>)
set_tests_properties(e2e_gestures PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
