# The main window's pictures, drawn by tools/art, built into the library as
# resources under :/art/.
set(velisk_art_files disc_168.png)
foreach(code RANGE 192 223)
    list(APPEND velisk_art_files disc_${code}.png)
endforeach()
list(APPEND velisk_art_files
    fermer.png reduire.png escargot.png plume.png fusee.png stop.png
    femme.png homme.png mot.png info.png brizel.png)
list(TRANSFORM velisk_art_files PREPEND "${CMAKE_SOURCE_DIR}/data/art/")
qt_add_resources(velisk_gui "art"
    PREFIX "/art"
    BASE "${CMAKE_SOURCE_DIR}/data/art"
    FILES ${velisk_art_files})
