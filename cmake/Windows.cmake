# The Windows build: the platform layer on the Windows API, libjpeg-turbo compiled here for
# mingw from Debian's source package (scripts/install-deps --windows fetches it), one static
# program that needs no DLL beside the system's.

include(cmake/LibjpegTurbo.cmake)
smekhoskop_libjpeg_turbo(OPTIONS -DREQUIRE_SIMD=ON)

# The release program is stripped: it has to stay small.
add_link_options(-static $<$<CONFIG:Release>:-s>)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The program's resources: its icon, pictures, manifest and version record, for the program
# and for the tests that show its windows.
# The pictures as data, by their names, each with its rasters for denser screens, which
# scripts/make-assets makes at these scales beside it (clown@2x.jpg); the program's icon is
# its icon resource.
set(SMEKHOSKOP_PICTURE_SCALES 2)
set(SMEKHOSKOP_PICTURE_RESOURCES "")
foreach(Picture ${SMEKHOSKOP_PICTURES})
    get_filename_component(Name ${Picture} NAME)
    if(NOT Name STREQUAL "smekhoskop.ico")
        string(APPEND SMEKHOSKOP_PICTURE_RESOURCES "${Name} RCDATA \"${Picture}\"\n")
        get_filename_component(Folder ${Picture} DIRECTORY)
        get_filename_component(Stem ${Picture} NAME_WLE)
        get_filename_component(Kind ${Picture} LAST_EXT)
        # A name with "@" has to be quoted, and windres reads a quoted name right after the
        # line before's file name as more of that file name: the language resources have by
        # default, stated again, keeps them apart.
        foreach(Scale ${SMEKHOSKOP_PICTURE_SCALES})
            set(Raster ${Stem}@${Scale}x${Kind})
            string(APPEND SMEKHOSKOP_PICTURE_RESOURCES
                "LANGUAGE 9, 1\n\"${Raster}\" RCDATA \"${Folder}/${Raster}\"\n")
        endforeach()
    endif()
endforeach()
configure_file(src/smekhoskop.rc.in smekhoskop.rc @ONLY)
# smekhoskop_resource_script(Target): the resources above compiled into Target, a program that
# shows the program's windows; the tests' own script includes them beside their broken pictures
# (tests/win32/fixtures.rc).
function(smekhoskop_resource_script Target)
    target_sources(${Target} PRIVATE ${PROJECT_BINARY_DIR}/smekhoskop.rc)
    target_include_directories(${Target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()
