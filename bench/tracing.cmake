# The cost of a traced dot on the letter board: make bench.
add_executable(bench_tracing ${CMAKE_CURRENT_LIST_DIR}/bench_tracing.cpp)
target_link_libraries(bench_tracing PRIVATE velisk_gui)
