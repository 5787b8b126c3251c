# The browser build (emscripten). Included by the top-level CMakeLists.txt instead of the
# desktop targets. The same engine, game and bridge sources, with the browser's forms of the
# native libraries (stb_image, stb_image_write, stb_truetype, rapidxml, OpenAL over Web Audio),
# the web platform and the web host. The output folder `site/` holds index.html and everything
# it loads. The engine tests that need no GL run under node against the same forms.

# Never /usr/include itself: it would bring glibc's headers into the WebAssembly build.
set(WEB_LIBRARY_INCLUDES /usr/include/stb /usr/include/rapidxml)
set(WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# mossgrove_web_library(NAME DIRS dir... EXCLUDE file... DEPS target...)
function(mossgrove_web_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${dir_sources})
    endforeach()
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_include_directories(${name} SYSTEM PRIVATE ${WEB_LIBRARY_INCLUDES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

mossgrove_web_library(engine_base DIRS engine/base)
mossgrove_web_library(engine_io DIRS engine/io engine/io/web
    EXCLUDE engine/io/ImageCodecNative.cpp engine/io/PropertyListXmlPugi.cpp DEPS engine_base)
mossgrove_web_library(engine_render DIRS engine/render engine/render/web
    EXCLUDE engine/render/FontFaceFreetype.cpp engine/render/HeadlessGLContext.cpp
    DEPS engine_io)
mossgrove_web_library(engine_dispatch DIRS engine/scheduler engine/input engine/events
    DEPS engine_base)
mossgrove_web_library(engine_core DIRS engine/actions engine/scene engine/director
    DEPS engine_dispatch engine_render)
mossgrove_web_library(engine_audio DIRS engine/audio engine/audio/web
    EXCLUDE engine/audio/SdlMixerAudioBackend.cpp engine/audio/DeviceAudioSdl.cpp
    DEPS engine_io)
target_link_libraries(engine_audio PUBLIC "-lopenal")
mossgrove_web_library(engine_web DIRS engine/platform engine/platform/web DEPS engine_core engine_audio)

mossgrove_web_library(mossgrove_game
    DIRS Classes/Base Classes/Depends/AppConfiger-x Classes/Layers Classes/COM Classes/scribble
    DEPS engine_core engine_audio)
# The painter's fragment stage, embedded as in the desktop build.
set(SCRIBBLE_FRAGMENT_SOURCE ${CMAKE_SOURCE_DIR}/Classes/scribble/ScribbleBrush.frag)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SCRIBBLE_FRAGMENT_SOURCE})
file(READ ${SCRIBBLE_FRAGMENT_SOURCE} SCRIBBLE_FRAGMENT_TEXT)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/scribble/ScribbleBrushFrag.h
    CONTENT "#pragma once\n// Generated from Classes/scribble/ScribbleBrush.frag.\ninline constexpr const char* kScribbleBrushFragmentSource = R\"glsl(@SCRIBBLE_FRAGMENT_TEXT@)glsl\";\n"
    @ONLY)
target_include_directories(mossgrove_game PRIVATE ${CMAKE_BINARY_DIR}/generated)

# The bridge: the neutral classes with the desktop services (the browser has no phone host
# behind it) and the browser's own pieces of them.
mossgrove_web_library(mossgrove_bridge
    DIRS Classes/crossplatformapi Classes/crossplatformapi/desktop Classes/crossplatformapi/web
    DEPS engine_core engine_audio)

# The page's game: the host entry, the page and its files.
file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/hosts/web/*.cpp)
add_executable(mossgrove ${WEB_HOST_SOURCES})
target_include_directories(mossgrove PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(mossgrove PRIVATE mossgrove_game mossgrove_bridge engine_web)
set_target_properties(mossgrove PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE_DIR})
file(GLOB_RECURSE WEB_RESOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Resources/*)
set_property(TARGET mossgrove APPEND PROPERTY LINK_DEPENDS ${WEB_RESOURCES})
target_link_options(mossgrove PRIVATE
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sINVOKE_RUN=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap','UTF8ToString']"
    -lidbfs.js -lhtml5
    --preload-file ${CMAKE_SOURCE_DIR}/Resources@/Resources)

# Everything the page loads, copied beside the game; the service worker's cache name is made
# from the files' contents, so a new build replaces an old offline copy.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DSITE=${WEB_SITE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
    DEPENDS ${WEB_PAGE_FILES} ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
            ${CMAKE_SOURCE_DIR}/Resources/privacy.html ${CMAKE_SOURCE_DIR}/Resources/moregames.html
            mossgrove $<TARGET_FILE:mossgrove>
    COMMENT "Page files into ${WEB_SITE_DIR}")
add_custom_target(mossgrove_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

if(MOSSGROVE_BUILD_TESTS)
    enable_testing()
    set(GTEST_SOURCE_DIR /usr/src/googletest/googletest)
    add_library(web_gtest STATIC ${GTEST_SOURCE_DIR}/src/gtest-all.cc)
    target_include_directories(web_gtest SYSTEM PUBLIC ${GTEST_SOURCE_DIR}/include)
    target_include_directories(web_gtest PRIVATE ${GTEST_SOURCE_DIR})
    target_compile_options(web_gtest PRIVATE -w)
    # The tests' main with its failure listener, as in the native test binaries.
    add_library(web_test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/FailureListener.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/AssertionRecorder.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/Scratch.cpp)
    target_include_directories(web_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(web_test_support PUBLIC engine_base web_gtest)

    # mossgrove_web_tests(NAME FILES file... DEPS target...): one node program of the tests.
    function(mossgrove_web_tests name)
        cmake_parse_arguments(ARG "" "" "FILES;DEPS" ${ARGN})
        set(sources)
        foreach(pattern IN LISTS ARG_FILES)
            file(GLOB matched CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
            list(APPEND sources ${matched})
        endforeach()
        add_executable(${name} ${sources})
        set_target_properties(${name} PROPERTIES SUFFIX ".js")
        target_link_libraries(${name} PRIVATE ${ARG_DEPS} web_test_support)
        target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        target_compile_definitions(${name} PRIVATE MOSSGROVE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        # The real file system, so the tests read the fixtures and write their temp folders.
        target_link_options(${name} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
            -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
        add_test(NAME ${name} COMMAND node $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "NODE_OPTIONS=--no-experimental-fetch" TIMEOUT 300)
    endfunction()

    mossgrove_web_tests(web_test_engine_io
        FILES tests/engine/io/FileUtils_test.cpp tests/engine/io/Image_test.cpp
              tests/engine/io/PropertyList_test.cpp
        DEPS engine_io)
    mossgrove_web_tests(web_test_engine_font FILES tests/engine/render/Font_test.cpp
        DEPS engine_render)
    mossgrove_web_tests(web_test_engine_audio
        FILES tests/engine/audio/RecordingAudioBackend_test.cpp
              tests/engine/audio/SilentAudioBackend_test.cpp
              tests/engine/audio/SoundEngine_test.cpp tests/engine/audio/web/*_test.cpp
        DEPS engine_audio)
    mossgrove_web_tests(web_test_engine_dispatch
        FILES tests/engine/scheduler/*_test.cpp tests/engine/input/*_test.cpp
              tests/engine/events/*_test.cpp tests/engine/base/*_test.cpp
        DEPS engine_dispatch)
endif()

# The page in a real browser (tests/web): Debian's chromium driven by puppeteer-core, against
# the pictures of the desktop build's headless host named by MOSSGROVE_NATIVE_HOST
# (scripts/test passes build/default/mossgrove).
set(MOSSGROVE_NATIVE_HOST "" CACHE FILEPATH "The desktop build's mossgrove, for the browser tests")
if(MOSSGROVE_BUILD_TESTS AND MOSSGROVE_NATIVE_HOST)
    add_test(NAME web_browser
        COMMAND node --test --test-concurrency=1 journey.test.mjs page.test.mjs
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
    set_tests_properties(web_browser PROPERTIES TIMEOUT 900
        ENVIRONMENT "MOSSGROVE_SITE=${WEB_SITE_DIR};MOSSGROVE_NATIVE=${MOSSGROVE_NATIVE_HOST};MOSSGROVE_WEB_FAILURES=${CMAKE_BINARY_DIR}/browser-failures")
endif()

# The libraries' costs, the same source as the desktop's bench_codecs, run under node:
#   node build/web/web_bench_codecs.js   (NODE_OPTIONS=--no-experimental-fetch)
add_executable(web_bench_codecs ${CMAKE_SOURCE_DIR}/bench/bench_codecs.cpp)
set_target_properties(web_bench_codecs PROPERTIES SUFFIX ".js")
target_link_libraries(web_bench_codecs PRIVATE engine_render)
target_compile_definitions(web_bench_codecs PRIVATE MOSSGROVE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_options(web_bench_codecs PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
