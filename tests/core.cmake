velisk_add_test(tst_strokefont SOURCES tst_strokefont.cpp LIBS velisk_core)
velisk_add_test(tst_numbers SOURCES tst_numbers.cpp LIBS velisk_core)
velisk_add_test(tst_fontset SOURCES tst_fontset.cpp LIBS velisk_core)
