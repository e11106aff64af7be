# libjpeg-turbo compiled at configure time for the target of the build, from Debian's source
# package (scripts/install-deps --windows or --web unpacks it): Debian has no libjpeg for mingw
# or WebAssembly. Defines libjpeg-turbo::jpeg-static.

include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)

# smekhoskop_libjpeg_turbo(TargetName OPTION...): configures it with the build's own toolchain
# file and the options given, and builds its static library alone, once for those options. Its
# programs and tests are not built, so options that only the library must compile with (the
# page's NO_GETENV) are allowed.
function(smekhoskop_libjpeg_turbo TargetName)
    file(GLOB JpegSource LIST_DIRECTORIES true ${SMEKHOSKOP_SOURCES}/libjpeg-turbo-*/)
    if(NOT JpegSource)
        message(FATAL_ERROR "No libjpeg-turbo sources in ${SMEKHOSKOP_SOURCES}: "
                            "run scripts/install-deps --windows or --web")
    endif()
    list(GET JpegSource 0 JpegSource)
    set(JpegBuild ${CMAKE_BINARY_DIR}/libjpeg-turbo-build)
    # Nothing is installed, but for mingw the default prefix is a Windows path that its
    # configuring refuses.
    set(Options -G ${CMAKE_GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${JpegBuild}/unused
                -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF ${ARGN})
    set(Built "${JpegSource} ${Options}")
    if(EXISTS ${JpegBuild}/built-with.txt)
        file(READ ${JpegBuild}/built-with.txt BuiltBefore)
    endif()
    if(NOT Built STREQUAL BuiltBefore)
        message(STATUS "Building libjpeg-turbo for ${TargetName} from ${JpegSource}")
        file(REMOVE_RECURSE ${JpegBuild})
        execute_process(COMMAND ${CMAKE_COMMAND} -S ${JpegSource} -B ${JpegBuild} ${Options}
                        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${JpegBuild} --target jpeg-static
                                --parallel
                        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
        file(WRITE ${JpegBuild}/built-with.txt "${Built}")
    endif()
    add_library(libjpeg-turbo::jpeg-static STATIC IMPORTED GLOBAL)
    # jconfig.h is made by the configuring, the other headers are the source's.
    set_target_properties(libjpeg-turbo::jpeg-static PROPERTIES
        IMPORTED_LOCATION ${JpegBuild}/${CMAKE_STATIC_LIBRARY_PREFIX}jpeg${CMAKE_STATIC_LIBRARY_SUFFIX}
        INTERFACE_INCLUDE_DIRECTORIES "${JpegBuild};${JpegSource}")
endfunction()
