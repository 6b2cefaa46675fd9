velisk_add_test(tst_composition SOURCES tst_composition.cpp LIBS velisk_core)
velisk_add_test(tst_sheet SOURCES tst_sheet.cpp sheetfixture.h LIBS velisk_gui)
velisk_add_test(tst_keyboard SOURCES tst_keyboard.cpp sheetfixture.h LIBS velisk_gui)
velisk_add_test(tst_sheet_x11 SOURCES tst_sheet_x11.cpp LIBS Qt6::Gui XVFB)
add_dependencies(tst_sheet_x11 velisk)
# The width rule on a screen narrower than 700 pixels and on one exactly 700 wide:
# one program, run on each screen with the sheet's size expected there.
add_executable(tst_sheet_screen tst_sheet_screen.cpp sheetfixture.h)
target_link_libraries(tst_sheet_screen PRIVATE Qt6::Test velisk_gui)
set_target_properties(tst_sheet_screen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
foreach(screen "640x480:640x480" "700x500:632x453")
    string(REPLACE ":" ";" sizes ${screen})
    list(GET sizes 0 screen_size)
    list(GET sizes 1 sheet_size)
    add_test(NAME tst_sheet_screen_${screen_size}
        COMMAND tst_sheet_screen ${screen_size} ${sheet_size})
    set_tests_properties(tst_sheet_screen_${screen_size} PROPERTIES ENVIRONMENT "LANG=C.UTF-8")
endforeach()
