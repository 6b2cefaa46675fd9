# What a word's composition costs at the rocket speed, with the real fonts: make bench.
add_executable(bench_composition ${CMAKE_CURRENT_LIST_DIR}/bench_composition.cpp)
target_link_libraries(bench_composition PRIVATE velisk_gui)
target_compile_definitions(bench_composition PRIVATE VELISK_BIN_DIR="${VELISK_BIN_DIR}")
