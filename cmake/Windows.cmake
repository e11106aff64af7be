# The Windows build: the platform layer on the Windows API, libjpeg-turbo compiled here for
# mingw from Debian's source package (scripts/install-deps --windows fetches it), one static
# program that needs no DLL beside the system's.

set(SMEKHOSKOP_JPEG_SOURCES /usr/local/src/smekhoskop CACHE PATH
    "Where scripts/install-deps --windows unpacked the libjpeg-turbo source package")
set(JpegPrefix ${CMAKE_BINARY_DIR}/libjpeg-turbo)
if(NOT EXISTS ${JpegPrefix}/lib/cmake/libjpeg-turbo)
    file(GLOB JpegSource LIST_DIRECTORIES true ${SMEKHOSKOP_JPEG_SOURCES}/libjpeg-turbo-*/)
    if(NOT JpegSource)
        message(FATAL_ERROR "No libjpeg-turbo sources in ${SMEKHOSKOP_JPEG_SOURCES}: "
                            "run scripts/install-deps --windows")
    endif()
    list(GET JpegSource 0 JpegSource)
    message(STATUS "Building libjpeg-turbo for mingw from ${JpegSource}")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${JpegSource} -B ${CMAKE_BINARY_DIR}/libjpeg-turbo-build
                -G ${CMAKE_GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=${JpegPrefix}
                -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/libjpeg-turbo-build
                --target install --parallel
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
set(libjpeg-turbo_DIR ${JpegPrefix}/lib/cmake/libjpeg-turbo)
find_package(libjpeg-turbo CONFIG REQUIRED)

# The release program is stripped: it has to stay small.
add_link_options(-static $<$<CONFIG:Release>:-s>)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

add_library(smekhoskop_platform STATIC
    ${SMEKHOSKOP_PLATFORM_SOURCES}
    src/platform/win32/Accessible.cpp
    src/platform/win32/Application.cpp
    src/platform/win32/Controls.cpp
    src/platform/win32/Form.cpp
)
target_include_directories(smekhoskop_platform PUBLIC src)
target_link_libraries(smekhoskop_platform
    PUBLIC comctl32 uxtheme gdi32 user32
    PRIVATE libjpeg-turbo::jpeg-static)

# The program's resources: its icon, pictures, manifest and version record, for the program
# and for the tests that show its windows.
configure_file(src/smekhoskop.rc.in smekhoskop.rc @ONLY)
function(smekhoskop_resources Target)
    target_sources(${Target} PRIVATE ${PROJECT_BINARY_DIR}/smekhoskop.rc)
    target_include_directories(${Target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()
