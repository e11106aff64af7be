# The Windows build: the platform layer on the Windows API, libjpeg-turbo compiled here for
# mingw from Debian's source package (scripts/install-deps --windows fetches it), one static
# program that needs no DLL beside the system's.

include(cmake/LibjpegTurbo.cmake)
smekhoskop_libjpeg_turbo(mingw -DREQUIRE_SIMD=ON)

# The release program is stripped: it has to stay small.
add_link_options(-static $<$<CONFIG:Release>:-s>)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The program's resources: its icon, pictures, manifest and version record, for the program
# and for the tests that show its windows.
# The pictures as data, by their names; the program's icon is its icon resource.
set(SMEKHOSKOP_PICTURE_RESOURCES "")
foreach(Picture ${SMEKHOSKOP_PICTURES})
    get_filename_component(Name ${Picture} NAME)
    if(NOT Name STREQUAL "smekhoskop.ico")
        string(APPEND SMEKHOSKOP_PICTURE_RESOURCES "${Name} RCDATA \"${Picture}\"\n")
    endif()
endforeach()
configure_file(src/smekhoskop.rc.in smekhoskop.rc @ONLY)
function(smekhoskop_resources Target)
    target_sources(${Target} PRIVATE ${PROJECT_BINARY_DIR}/smekhoskop.rc)
    target_include_directories(${Target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()
