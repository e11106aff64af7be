# cmake -DRUNNER=... -DPROGRAM=... -DARGUMENT=... -DSTATUS=... [-DERRORS=regex] -P
# expect-status.cmake: the runner passes on what the program prints, each stream to its own,
# and exits with STATUS; its standard error matches ERRORS.
execute_process(COMMAND ${RUNNER} ${PROGRAM} ${ARGUMENT}
    RESULT_VARIABLE Status OUTPUT_VARIABLE Output ERROR_VARIABLE Errors)
if(NOT Status EQUAL STATUS)
    message(FATAL_ERROR "exit status ${Status}, not ${STATUS}; it printed:\n${Output}\n${Errors}")
endif()
if(NOT Output MATCHES "to standard output" OR Output MATCHES "to standard error")
    message(FATAL_ERROR "standard output was:\n${Output}")
endif()
if(NOT Errors MATCHES "to standard error" OR (ERRORS AND NOT Errors MATCHES "${ERRORS}"))
    message(FATAL_ERROR "standard error was:\n${Errors}")
endif()
