# smekhoskop_failing_program([RUNNER Command...] [ENVIRONMENT Variable=Value...]): the
# program's way of ending on an error at start-up and in a handler (tests/failing_program.cpp),
# as tests run by Command, the build's way of running its programs.
function(smekhoskop_failing_program)
    cmake_parse_arguments(PARSE_ARGV 0 Failing "" "" "RUNNER;ENVIRONMENT")
    add_executable(failing_program ${PROJECT_SOURCE_DIR}/tests/failing_program.cpp)
    target_link_libraries(failing_program PRIVATE smekhoskop_units)
    set(definition "smekhoskop: TMissingHandler has no handler BitBtn9Click")
    set(handler "smekhoskop: the window could not be shown")
    foreach(Case definition handler)
        add_test(NAME failing_program_${Case}
            COMMAND ${CMAKE_COMMAND} "-DRUNNER=${Failing_RUNNER}"
                    -DPROGRAM=$<TARGET_FILE:failing_program> -DARGUMENT=${Case}
                    "-DERROR=${${Case}}" -P ${PROJECT_SOURCE_DIR}/tests/expect-failure.cmake)
        set_tests_properties(failing_program_${Case} PROPERTIES
            TIMEOUT 120 ENVIRONMENT "${Failing_ENVIRONMENT}")
    endforeach()
endfunction()
