# mossgrove_library(NAME DIRS dir... DEPS target...)
# A static library of every .cpp in the folders; an interface library while they are empty.
function(mossgrove_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${dir_sources})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# mossgrove_tests(NAME [GL] [DIRS dir...] [TREES dir... [EXCLUDE dir...]] DEPS target...)
# One GoogleTest executable of every *_test.cpp (and *Fixture*.cpp) in the DIRS folders and in
# the TREES folders with all their subfolders, but for the EXCLUDE folders (built elsewhere) and
# the web/ folders (the browser build's), registered with ctest. It runs with the failure
# listener of tests/support (an unexpected error line fails the test); with GL, GL errors left
# pending at the end of a test fail it too. mossgrove_check_tests() later makes sure every
# test source is in some binary.
function(mossgrove_tests name)
    cmake_parse_arguments(ARG "GL" "" "DIRS;TREES;EXCLUDE;DEPS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp
             ${CMAKE_SOURCE_DIR}/${dir}/*Fixture*.cpp)
        list(APPEND sources ${dir_sources})
    endforeach()
    foreach(dir IN LISTS ARG_TREES)
        file(GLOB_RECURSE tree_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp
             ${CMAKE_SOURCE_DIR}/${dir}/*Fixture*.cpp)
        list(FILTER tree_sources EXCLUDE REGEX "/web/")
        foreach(excluded IN LISTS ARG_EXCLUDE)
            list(FILTER tree_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}/")
        endforeach()
        list(APPEND sources ${tree_sources})
    endforeach()
    mossgrove_claim_tests(${sources})
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} mossgrove_test_support)
    if(ARG_GL)
        target_link_libraries(${name} PRIVATE mossgrove_test_support_gl)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE MOSSGROVE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# Notes test sources as built by some binary (for binaries made without mossgrove_tests).
function(mossgrove_claim_tests)
    set_property(GLOBAL APPEND PROPERTY MOSSGROVE_CLAIMED_TESTS ${ARGN})
endfunction()

# Stops the configuration when a *_test.cpp under tests/ (outside web/ folders) is in no test
# binary, so that a new test folder cannot go unbuilt without anyone noticing.
function(mossgrove_check_tests)
    file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
    list(FILTER all_tests EXCLUDE REGEX "/web/")
    get_property(claimed GLOBAL PROPERTY MOSSGROVE_CLAIMED_TESTS)
    set(unbuilt)
    foreach(test IN LISTS all_tests)
        if(NOT test IN_LIST claimed)
            file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${test})
            list(APPEND unbuilt ${relative})
        endif()
    endforeach()
    if(unbuilt)
        list(JOIN unbuilt "\n  " text)
        message(FATAL_ERROR "These tests are in no test binary (add their folder to a "
                            "mossgrove_tests line in CMakeLists.txt):\n  ${text}")
    endif()
endfunction()
