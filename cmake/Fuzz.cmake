# libFuzzer targets (the `fuzz` preset, clang only): one executable per fuzz/fuzz_<name>.cpp,
# linked with the engine, the game and the host library; `fuzz_targets` builds them all, and
# scripts/fuzz runs them on corpora seeded from Resources/ and the tests' fixtures.
file(GLOB MOSSGROVE_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
add_custom_target(fuzz_targets)
foreach(fuzz_source IN LISTS MOSSGROVE_FUZZ_SOURCES)
    get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
    add_executable(${fuzz_name} ${fuzz_source})
    target_link_libraries(${fuzz_name} PRIVATE mossgrove_host mossgrove_game mossgrove_bridge)
    target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(${fuzz_name} PRIVATE MOSSGROVE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_dependencies(fuzz_targets ${fuzz_name})
endforeach()
