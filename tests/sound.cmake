# The voices, the default chime and the note pictures.
velisk_add_test(tst_sound SOURCES tst_sound.cpp LIBS velisk_gui)
velisk_add_test(tst_notepicture SOURCES tst_notepicture.cpp LIBS velisk_gui)
velisk_add_test(tst_voicedata SOURCES tst_voicedata.cpp LIBS velisk_gui)

# Real sound into a private PulseAudio server; it measures what was heard, so
# it runs alone rather than beside a busy suite.
velisk_add_test(tst_soundoutput SOURCES tst_soundoutput.cpp LIBS velisk_gui)
set_tests_properties(tst_soundoutput PROPERTIES RUN_SERIAL TRUE)

# The voices and notes of the real main window.
velisk_add_test(tst_pronunciation SOURCES tst_pronunciation.cpp formfixture.h LIBS velisk_gui)
