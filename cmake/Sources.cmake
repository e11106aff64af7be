# The sources the Windows and browser builds compile or carry, which Debian packages for no
# target of theirs: scripts/install-deps fetches them into SMEKHOSKOP_SOURCES (its own
# SMEKHOSKOP_SOURCES in the environment moves them), and GoogleTest's, which Debian's
# googletest package installs as sources.
set(SMEKHOSKOP_SOURCES /usr/local/src/smekhoskop CACHE PATH
    "Where scripts/install-deps puts the sources of libjpeg-turbo and the Liberation 2 fonts")
set(SMEKHOSKOP_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH
    "The sources of GoogleTest, built here for the Windows and browser builds' tests")

# smekhoskop_googletest(): GoogleTest built from its sources, for the build's tests.
function(smekhoskop_googletest)
    if(NOT EXISTS ${SMEKHOSKOP_GOOGLETEST_SOURCES}/CMakeLists.txt)
        message(FATAL_ERROR "No GoogleTest sources in ${SMEKHOSKOP_GOOGLETEST_SOURCES}: run "
                            "scripts/install-deps --windows or --web, or set "
                            "SMEKHOSKOP_GOOGLETEST_SOURCES")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${SMEKHOSKOP_GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest
                     EXCLUDE_FROM_ALL)
endfunction()
