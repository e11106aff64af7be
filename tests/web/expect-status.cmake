# cmake -DRUNNER=... -DPROGRAM=... -P expect-status.cmake: the runner passes on what the program
# prints, each stream to its own, and exits with the program's own status.
execute_process(COMMAND ${RUNNER} ${PROGRAM} 3
    RESULT_VARIABLE Status OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Status EQUAL 3)
    message(FATAL_ERROR "exit status ${Status}, not 3; it printed:\n${Output}\n${Errors}")
endif()
if(NOT Output MATCHES "to standard output" OR Output MATCHES "to standard error")
    message(FATAL_ERROR "standard output was:\n${Output}")
endif()
if(NOT Errors MATCHES "to standard error")
    message(FATAL_ERROR "standard error was:\n${Errors}")
endif()
