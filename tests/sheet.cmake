velisk_add_test(tst_composition SOURCES tst_composition.cpp LIBS velisk_core)
velisk_add_test(tst_sheet SOURCES tst_sheet.cpp sheetfixture.h LIBS velisk_gui)
velisk_add_test(tst_keyboard SOURCES tst_keyboard.cpp sheetfixture.h LIBS velisk_gui)
