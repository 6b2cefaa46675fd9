velisk_add_test(tst_tracer SOURCES tst_tracer.cpp LIBS velisk_core)
velisk_add_test(tst_kerning SOURCES tst_kerning.cpp LIBS velisk_core)
velisk_add_test(tst_board SOURCES tst_board.cpp LIBS velisk_gui)
