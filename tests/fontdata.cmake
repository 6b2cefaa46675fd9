velisk_add_test(tst_fontdata SOURCES tst_fontdata.cpp LIBS velisk_core)
