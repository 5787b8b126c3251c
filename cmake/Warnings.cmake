# Warnings for every target, set once.
add_compile_options(-Wall -Wextra)
if(MOSSGROVE_WERROR)
    add_compile_options(-Werror)
endif()

if(MOSSGROVE_SANITIZE)
    # UBSan errors are fatal so that a test run cannot pass over them.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

if(MOSSGROVE_FUZZ)
    # Everything is instrumented for libFuzzer's coverage; only the fuzz targets link its main.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                        -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    # GL calls are checked (and failures made loud) in debug builds.
    add_compile_definitions(ENGINE_CHECK_GL=1)
endif()
if(MOSSGROVE_GL_ERRORS_FATAL)
    add_compile_definitions(ENGINE_GL_ERRORS_FATAL=1)
endif()

# GCC 12 at -O3 reports std::string concatenations in the standard library as overlapping
# copies (a known false -Wrestrict), which would fail release builds under -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()
