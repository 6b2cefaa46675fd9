# The voices, the default chime and the note pictures.
velisk_add_test(tst_sound SOURCES tst_sound.cpp LIBS velisk_gui)
velisk_add_test(tst_notepicture SOURCES tst_notepicture.cpp LIBS velisk_gui)
