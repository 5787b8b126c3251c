# Compiles the Java host classes and the JVM test, runs the test with -Xcheck:jni and fails on
# a non-zero exit or on any "WARNING: JNI" or "WARNING in native method" line (which
# -Xcheck:jni prints without failing).
# Inputs: JAVAC, JAVA, SOURCES, CLASSES_DIR, LIBRARY_DIR, WORK_DIR, SANITIZE, CXX_FLAGS, CXX.
file(REMOVE_RECURSE ${CLASSES_DIR})
file(MAKE_DIRECTORY ${CLASSES_DIR} ${WORK_DIR})
execute_process(COMMAND ${JAVAC} -encoding UTF-8 -d ${CLASSES_DIR} ${SOURCES}
    RESULT_VARIABLE compile_result)
if(NOT compile_result EQUAL 0)
    message(FATAL_ERROR "javac failed")
endif()

set(environment)
if(SANITIZE OR CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
    # The JVM is not instrumented: the sanitizer runtime must come first, and the VM's own use
    # of SIGSEGV (and its allocations at exit) must be left to it.
    execute_process(COMMAND ${CXX} -print-file-name=libasan.so
        OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CXX} -print-file-name=libubsan.so
        OUTPUT_VARIABLE ubsan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND environment "LD_PRELOAD=${asan_runtime}:${ubsan_runtime}"
        "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0")
endif()

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment} TMPDIR=${WORK_DIR}
        ${JAVA} -Xcheck:jni -Djava.library.path=${LIBRARY_DIR} -Djava.io.tmpdir=${WORK_DIR}
        -cp ${CLASSES_DIR} com.plumtide.bridgetest.BridgeJvmTest
    RESULT_VARIABLE run_result
    OUTPUT_VARIABLE run_output
    ERROR_VARIABLE run_output
    TIMEOUT 120)
message("${run_output}")
if(run_output MATCHES "WARNING: JNI" OR run_output MATCHES "WARNING in native method")
    message(FATAL_ERROR "the JVM reported a JNI misuse")
endif()
if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "the JVM test failed (${run_result})")
endif()
