# One-line helpers for the kinds of target this project builds.

# logbridge_add_plugin(<name> SOURCES ... [LIBS ...])
# A Qt plug-in loaded from bin/devices; the file is <name>.so.
function(logbridge_add_plugin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE logbridge_kit ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${LOGBRIDGE_PLUGIN_DIR})
endfunction()

# logbridge_add_test(<name> SOURCES ... [LIBS ...] [ENV ...])
# A QtTest executable registered with CTest. Each test gets its own home, configuration and
# data folders under the build tree and the offscreen platform, so no test touches the real
# home folder or needs a display.
function(logbridge_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(home ${CMAKE_BINARY_DIR}/test-home/${name})
    set(sanitizer_env "")
    if(LOGBRIDGE_SANITIZE)
        set(sanitizer_env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
        # The leak check runs before Qt's libraries are finalised (see the file).
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/LeakCheckAtExit.cpp)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED logbridge_test_home
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;LOGBRIDGE_BIN_DIR=${CMAKE_BINARY_DIR}/bin;${sanitizer_env};${ARG_ENV}")
endfunction()
