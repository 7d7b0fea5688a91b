# Installs the build into PREFIX and checks what an installed program needs: the two programs
# on the prefix's bin/, the plug-ins found from there, the translation, the udev rules, the
# desktop entry and its icon.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file IN ITEMS
        lib/logbridge/Logbridge_de.qm
        lib/udev/rules.d/70-logbridge.rules
        share/applications/logbridge.desktop
        share/icons/hicolor/scalable/apps/logbridge.svg)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "missing from the install: ${file}")
    endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/logbridge --help
                RESULT_VARIABLE result OUTPUT_VARIABLE usage ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT usage MATCHES "--kiosk")
    message(FATAL_ERROR "installed logbridge --help: ${result}\n${usage}${errors}")
endif()

execute_process(COMMAND ${PREFIX}/bin/logbridge-convert --list-devices
                RESULT_VARIABLE result OUTPUT_VARIABLE devices ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "installed logbridge-convert --list-devices: ${result}\n${errors}")
endif()
foreach(device IN ITEMS "CycleOps HubMeter" "Velantro SDX")
    if(NOT devices MATCHES "${device}")
        message(FATAL_ERROR "the installed converter does not find ${device}:\n${devices}")
    endif()
endforeach()
if(EXISTS ${PREFIX}/lib/logbridge/devices/commsim.so)
    message(FATAL_ERROR "an install must not carry the simulated serial ports")
endif()
