# The remove brush: its strokes, their fills and what cuts them short, in the window.
add_qt_test(tst_removebrush shell)
# In the real window under Xvfb, driven with real input events (tests/e2e); the e2ephoto helper
# comes from fill.cmake.
add_test(NAME e2e_remove_brush
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/remove-brush.sh $<TARGET_FILE:patchfill>
                 $<TARGET_FILE:e2ephoto>)
set_tests_properties(e2e_remove_brush PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
