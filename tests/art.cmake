velisk_add_test(tst_art SOURCES tst_art.cpp LIBS velisk_gui)
