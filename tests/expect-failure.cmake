# cmake "-DRUNNER=..." -DPROGRAM=... -DARGUMENT=... -DERROR=... -P expect-failure.cmake: the
# program, run by RUNNER (the build's way of running its programs, or nothing), ends with
# status 1 and ERROR alone on its error stream, in one line.
execute_process(COMMAND ${RUNNER} ${PROGRAM} ${ARGUMENT}
    RESULT_VARIABLE Status OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Status EQUAL 1)
    message(FATAL_ERROR "exit status ${Status}, not 1; it printed:\n${Output}\n${Errors}")
endif()
if(NOT Errors STREQUAL "${ERROR}\n")
    message(FATAL_ERROR "its error stream was not the one line \"${ERROR}\" but:\n${Errors}")
endif()
