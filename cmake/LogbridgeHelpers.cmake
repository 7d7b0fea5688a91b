# One-line helpers for the kinds of target this project builds.

# Where an install puts the program's own files: the programs, the framework library, the
# devices folder and the translations live together, as in the build tree's bin/, so that the
# program finds them beside itself; bin/ holds links to the two programs.
set(LOGBRIDGE_INSTALL_PROGRAM_DIR lib/logbridge)
set(LOGBRIDGE_INSTALL_PLUGIN_DIR ${LOGBRIDGE_INSTALL_PROGRAM_DIR}/devices)

# logbridge_add_plugin(<name> SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir] [NO_INSTALL])
# A Qt plug-in; the file is <name>.so, in bin/devices unless OUTPUT_DIRECTORY names another
# folder (plug-ins built for tests only). Symbols are hidden but for Qt's plug-in entry points,
# so that plug-ins loaded into one process never bind to each other's code. Installed into the
# devices folder unless NO_INSTALL or OUTPUT_DIRECTORY is given.
function(logbridge_add_plugin name)
    cmake_parse_arguments(ARG "NO_INSTALL" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE logbridge_kit ${ARG_LIBS})
    set(output ${LOGBRIDGE_PLUGIN_DIR})
    if(ARG_OUTPUT_DIRECTORY)
        set(output ${ARG_OUTPUT_DIRECTORY})
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${output}
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        INSTALL_RPATH "$ORIGIN/..")
    if(NOT ARG_NO_INSTALL AND NOT ARG_OUTPUT_DIRECTORY)
        install(TARGETS ${name} LIBRARY DESTINATION ${LOGBRIDGE_INSTALL_PLUGIN_DIR})
    endif()
endfunction()

# logbridge_add_program(<name> SOURCES ... [LIBS ...])
# One of the programs an install carries: built into bin/, installed beside the framework
# library and the devices folder, with a link in the prefix's bin/.
function(logbridge_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${name} RUNTIME DESTINATION ${LOGBRIDGE_INSTALL_PROGRAM_DIR})
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        file(CREATE_LINK ../${LOGBRIDGE_INSTALL_PROGRAM_DIR}/${name} \"\${link}\" SYMBOLIC)
        message(STATUS \"Installing: \${link}\")")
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
    if(LOGBRIDGE_SANITIZE)
        # The leak check runs before Qt's libraries are finalised (see the file).
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/LeakCheckAtExit.cpp)
    endif()
    logbridge_add_test_run(${name} ${name} ENV ${ARG_ENV})
endfunction()

# Registers a run of the test executable target under the name test, with its own home folder,
# extra environment (ENV) and command-line arguments (ARGS, such as test function names).
function(logbridge_add_test_run target test)
    cmake_parse_arguments(ARG "" "" "ENV;ARGS" ${ARGN})
    set(home ${CMAKE_BINARY_DIR}/test-home/${test})
    set(sanitizer_env "")
    if(LOGBRIDGE_SANITIZE)
        set(sanitizer_env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
    endif()
    add_test(NAME ${test} COMMAND ${target} ${ARG_ARGS})
    set_tests_properties(${test} PROPERTIES
        FIXTURES_REQUIRED logbridge_test_home
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;LOGBRIDGE_BIN_DIR=${CMAKE_BINARY_DIR}/bin;${sanitizer_env};${ARG_ENV}")
endfunction()
