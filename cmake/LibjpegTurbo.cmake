# libjpeg-turbo compiled at configure time for the target of the build, from Debian's source
# package (scripts/install-deps --windows or --web unpacks it): Debian has no libjpeg for mingw
# or WebAssembly. Defines libjpeg-turbo::jpeg-static.

set(SMEKHOSKOP_JPEG_SOURCES /usr/local/src/smekhoskop CACHE PATH
    "Where scripts/install-deps unpacked the libjpeg-turbo source package")

# smekhoskop_libjpeg_turbo(TargetName OPTION...): builds and installs it once into the build
# folder, configured with the build's own toolchain file and the options given.
function(smekhoskop_libjpeg_turbo TargetName)
    set(JpegPrefix ${CMAKE_BINARY_DIR}/libjpeg-turbo)
    if(NOT EXISTS ${JpegPrefix}/lib/cmake/libjpeg-turbo)
        file(GLOB JpegSource LIST_DIRECTORIES true ${SMEKHOSKOP_JPEG_SOURCES}/libjpeg-turbo-*/)
        if(NOT JpegSource)
            message(FATAL_ERROR "No libjpeg-turbo sources in ${SMEKHOSKOP_JPEG_SOURCES}: "
                                "run scripts/install-deps --windows or --web")
        endif()
        list(GET JpegSource 0 JpegSource)
        message(STATUS "Building libjpeg-turbo for ${TargetName} from ${JpegSource}")
        execute_process(
            COMMAND ${CMAKE_COMMAND} -S ${JpegSource} -B ${CMAKE_BINARY_DIR}/libjpeg-turbo-build
                    -G ${CMAKE_GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${JpegPrefix}
                    -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF ${ARGN}
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
        execute_process(
            COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/libjpeg-turbo-build
                    --target install --parallel
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(libjpeg-turbo_DIR ${JpegPrefix}/lib/cmake/libjpeg-turbo)
    find_package(libjpeg-turbo CONFIG REQUIRED)
endfunction()
