# libjpeg-turbo compiled as a step of the build for the target of the build, from Debian's source
# package (scripts/install-deps --windows or --web unpacks it): Debian has no libjpeg for mingw
# or WebAssembly. Defines libjpeg-turbo::jpeg-static.

include(${CMAKE_CURRENT_LIST_DIR}/Sources.cmake)
include(ExternalProject)

# smekhoskop_libjpeg_turbo([OPTIONS Option...] [ENVIRONMENT Variable=Value...]): configures it
# with the build's own toolchain file and the options given, in the environment given, and
# builds its static library alone. Its programs and tests are not built, so options that only
# the library must compile with (the page's NO_GETENV) are allowed. It is configured again when
# the options change and built again when one of its sources does; what links it is relinked.
function(smekhoskop_libjpeg_turbo)
    cmake_parse_arguments(PARSE_ARGV 0 Jpeg "" "" "OPTIONS;ENVIRONMENT")
    if(Jpeg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "smekhoskop_libjpeg_turbo: ${Jpeg_UNPARSED_ARGUMENTS} is neither "
                            "under OPTIONS nor under ENVIRONMENT")
    endif()
    file(GLOB JpegSource LIST_DIRECTORIES true ${SMEKHOSKOP_SOURCES}/libjpeg-turbo-*/)
    if(NOT JpegSource)
        message(FATAL_ERROR "No libjpeg-turbo sources in ${SMEKHOSKOP_SOURCES}: "
                            "run scripts/install-deps --windows or --web")
    endif()
    list(GET JpegSource 0 JpegSource)
    set(JpegBuild ${CMAKE_BINARY_DIR}/libjpeg-turbo-build)
    set(Library ${JpegBuild}/${CMAKE_STATIC_LIBRARY_PREFIX}jpeg${CMAKE_STATIC_LIBRARY_SUFFIX})
    set(Run "")
    if(Jpeg_ENVIRONMENT)
        set(Run ${CMAKE_COMMAND} -E env ${Jpeg_ENVIRONMENT})
    endif()
    # Under Make its build takes its jobs from the build that runs it; Ninja runs it in parallel
    # of its own accord.
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(Build $(MAKE) jpeg-static)
    else()
        set(Build ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static)
    endif()
    # Nothing is installed, but for mingw the default prefix is a Windows path that its
    # configuring refuses.
    ExternalProject_Add(libjpeg-turbo
        SOURCE_DIR ${JpegSource}
        BINARY_DIR ${JpegBuild}
        PREFIX ${CMAKE_BINARY_DIR}/libjpeg-turbo-steps
        CONFIGURE_COMMAND ${Run} ${CMAKE_COMMAND} -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${JpegBuild}/unused -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
            ${Jpeg_OPTIONS} -S <SOURCE_DIR> -B <BINARY_DIR>
        BUILD_COMMAND ${Run} ${Build}
        BUILD_BYPRODUCTS ${Library}
        INSTALL_COMMAND ""
        # What its configuring says is kept in its folder's log, shown when it fails.
        LOG_CONFIGURE ON
        LOG_OUTPUT_ON_FAILURE ON)
    # Its own build knows which of its sources the library is made of; ours only has to know when
    # to ask it.
    file(GLOB_RECURSE Sources ${JpegSource}/*.c ${JpegSource}/*.h ${JpegSource}/*.in
         ${JpegSource}/*.asm ${JpegSource}/*.inc ${JpegSource}/*.cmake
         ${JpegSource}/CMakeLists.txt)
    ExternalProject_Add_StepDependencies(libjpeg-turbo build ${Sources})
    add_library(libjpeg-turbo::jpeg-static STATIC IMPORTED GLOBAL)
    # jconfig.h is made by the configuring, the other headers are the source's.
    set_target_properties(libjpeg-turbo::jpeg-static PROPERTIES
        IMPORTED_LOCATION ${Library}
        INTERFACE_INCLUDE_DIRECTORIES "${JpegBuild};${JpegSource}")
    add_dependencies(libjpeg-turbo::jpeg-static libjpeg-turbo)
endfunction()
