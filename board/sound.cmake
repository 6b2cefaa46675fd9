# The voices, the default chime and the note pictures of the letter board.
target_sources(velisk_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/notepicture.cpp
)
# The chime is compiled in: it must play even when nothing stands beside the program.
qt_add_resources(velisk_gui velisk_sounds
    PREFIX /velisk/sounds
    BASE ${CMAKE_SOURCE_DIR}/data/sounds
    FILES ${CMAKE_SOURCE_DIR}/data/sounds/carillon.wav
)
