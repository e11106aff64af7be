# The browser build (emcmake cmake -S . -B build-web): the program compiled to WebAssembly with
# Emscripten and put into one self-contained page, libjpeg-turbo compiled here for it from
# Debian's source package (scripts/install-deps --web fetches it), the tests run in headless
# Chromium (tests/web/).

# Emscripten's C++ has exceptions off unless asked for at compiling and at linking: a throw
# would abort the program. WebAssembly's own exceptions (Chromium 95, Firefox 100, Safari 15.2,
# each older than the inflating of the program the page needs) make the page 3.6 KB smaller,
# compressed, than exceptions made with JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Base64 for every program of the build, written once (the page's own loader uses it too).
set(SMEKHOSKOP_BASE64 ${PROJECT_SOURCE_DIR}/src/platform/web/Base64.js)
add_link_options(--pre-js ${SMEKHOSKOP_BASE64})

# emcmake sets the emulator to node --experimental-wasm-threads, a flag that node 20 refuses:
# every configure-time check that runs a program would fail. Plain node runs a single-file
# program as it is.
find_program(SMEKHOSKOP_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SMEKHOSKOP_NODE} CACHE FILEPATH
    "Runs a program of the build at configure time" FORCE)
# A node other than Debian's does not find the acorn module that Emscripten's optimiser loads
# when it links at -O2 and above: libjpeg-turbo's build and ours are told.
set(SMEKHOSKOP_NODE_MODULES "")
if(EXISTS /usr/share/nodejs/acorn)
    set(SMEKHOSKOP_NODE_MODULES NODE_PATH=/usr/share/nodejs)
    foreach(Language C CXX)
        set(CMAKE_${Language}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env ${SMEKHOSKOP_NODE_MODULES})
    endforeach()
endif()

# A page has no environment for libjpeg to read its memory limit from (NO_GETENV, which takes
# scanf with it, and NO_PUTENV, which has to come with it), and the program's pictures are
# Huffman-coded: 11 KB less of the compressed page; its code is made for size, the program's
# for speed (src/platform/web/CMakeLists.txt). Its checks run their programs to learn the
# sizes of types (Emscripten's own CheckTypeSize): node would take the .wasm beside each for an
# address to fetch and fail.
include(cmake/LibjpegTurbo.cmake)
smekhoskop_libjpeg_turbo(
    OPTIONS -DWITH_SIMD=OFF -DWITH_ARITH_DEC=OFF -DWITH_ARITH_ENC=OFF
            -DCMAKE_CROSSCOMPILING_EMULATOR=${SMEKHOSKOP_NODE}
            "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG -DNO_GETENV -DNO_PUTENV"
    ENVIRONMENT NODE_OPTIONS=--no-experimental-fetch ${SMEKHOSKOP_NODE_MODULES})

# smekhoskop_embedded_files(Target [FILE...]): builds the program's pictures and icons into
# Target's code (a program of the tests; a page's program reads them from its page, see
# smekhoskop_page), with the files given beside them, each under its file name:
# Platform::ResourceBytes(Name) (src/resources/Resources.h) finds their bytes. The names are
# those of the window definitions, as in the Windows resources (src/smekhoskop.rc.in) and the Qt
# build.
function(smekhoskop_embedded_files Target)
    set(Files ${SMEKHOSKOP_PICTURES})
    foreach(File ${ARGN})
        get_filename_component(File ${File} ABSOLUTE)
        list(APPEND Files ${File})
    endforeach()
    set(Generated ${CMAKE_CURRENT_BINARY_DIR}/${Target}_resources.cpp)
    add_custom_command(OUTPUT ${Generated}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${Generated} "-DFILES=${Files}"
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
        DEPENDS ${Files} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
        COMMENT "Building the pictures into ${Target}"
        VERBATIM)
    target_sources(${Target} PRIVATE ${Generated} ${PROJECT_SOURCE_DIR}/src/resources/Resources.cpp)
    target_include_directories(${Target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()

# smekhoskop_page(OUTPUT [PROGRAM Target] [FIRST_WINDOW] [SHELL Shell] [PICTURES File...]): the
# page OUTPUT (an .html file) made from Shell (src/smekhoskop.html.in unless given) by
# cmake/make-page.py: the fonts the windows name, subset to the characters of the program's
# texts and of the program's shell, its icon and the licence of the fonts; the pictures given,
# each in place of @its file name@. With PROGRAM, Target's script and its WebAssembly, deflated,
# go into the page, with the program's pictures and icons, which it reads from the page, and
# the pictures' vector drawings. With
# FIRST_WINDOW, the page shows Target's first window, as Target gives it in headless Chromium,
# before the program runs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(SMEKHOSKOP_PYFTSUBSET pyftsubset REQUIRED)
# Where scripts/install-deps --web unpacked the package of the Liberation 2 fonts (see
# cmake/Sources.cmake, which cmake/LibjpegTurbo.cmake includes).
set(SMEKHOSKOP_FONTS ${SMEKHOSKOP_SOURCES}/fonts-liberation2)
if(NOT EXISTS ${SMEKHOSKOP_FONTS}/usr/share/fonts/truetype/liberation2)
    message(FATAL_ERROR "No Liberation 2 fonts in ${SMEKHOSKOP_FONTS}: run scripts/install-deps --web")
endif()
# What a page of the program can show comes from the program's units and the page's side of the
# platform layer: their string literals are the characters its fonts are subset to.
file(GLOB SMEKHOSKOP_PAGE_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
     ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/platform/*.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
# The vector drawings of the pictures (assets/src/), which a page of the program carries beside
# them and draws on a screen denser than 96 dpi. The program's icon file needs none: its images of
# 32 and 48 pixels serve the page's icon, 16 pixels wide, on screens up to three times as dense.
set(SMEKHOSKOP_PAGE_DRAWINGS banner clown emblem marker scale)
list(TRANSFORM SMEKHOSKOP_PAGE_DRAWINGS PREPEND ${PROJECT_SOURCE_DIR}/assets/src/)
list(TRANSFORM SMEKHOSKOP_PAGE_DRAWINGS APPEND .svg)
function(smekhoskop_page Output)
    cmake_parse_arguments(PARSE_ARGV 1 Page "FIRST_WINDOW" "PROGRAM;SHELL" "PICTURES")
    set(Shell ${PROJECT_SOURCE_DIR}/src/smekhoskop.html.in)
    if(Page_SHELL)
        get_filename_component(Shell ${Page_SHELL} ABSOLUTE)
    endif()
    set(Maker ${PROJECT_SOURCE_DIR}/cmake/make-page.py)
    get_filename_component(Name ${Output} NAME_WE)
    set(Options "")
    set(StandIns ${PROJECT_SOURCE_DIR}/src/platform/StandInFonts.inc)
    set(Depends ${Shell} ${Maker} ${StandIns} ${SMEKHOSKOP_PAGE_TEXTS} ${SMEKHOSKOP_BASE64})
    foreach(Picture ${Page_PICTURES})
        get_filename_component(Picture ${Picture} ABSOLUTE)
        list(APPEND Options --picture ${Picture})
        list(APPEND Depends ${Picture})
    endforeach()
    if(Page_PROGRAM)
        set(Target ${Page_PROGRAM})
        # A page has no file system, runs in no node and allocates little: the smaller runtime
        # for each. Its loader gives the runtime two settings, and every browser it runs in
        # decodes text itself. Linked at -O3 (its code stays compiled at -O2), the program's
        # imports and exports get short names: with the two above, the runtime's script is 2 KB
        # smaller compressed. The runtime makes its calls into the program without making code
        # from strings, which embind would do for speed and the page's policy refuses.
        target_link_options(${Target} PRIVATE -sENVIRONMENT=web -sFILESYSTEM=0
            -sMALLOC=emmalloc "-sINCOMING_MODULE_JS_API=[onAbort,instantiateWasm]" -sTEXTDECODER=2
            -O3 -sDYNAMIC_EXECUTION=0)
        target_sources(${Target} PRIVATE ${PROJECT_SOURCE_DIR}/src/resources/PageResources.cpp)
        target_include_directories(${Target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
        set_property(TARGET ${Target} APPEND PROPERTY LINK_DEPENDS ${SMEKHOSKOP_BASE64})
        list(APPEND Options --script $<TARGET_FILE:${Target}>
             --program $<TARGET_FILE_DIR:${Target}>/$<TARGET_FILE_BASE_NAME:${Target}>.wasm
             --files ${SMEKHOSKOP_PICTURES} ${SMEKHOSKOP_PAGE_DRAWINGS} --base64 ${SMEKHOSKOP_BASE64})
        list(APPEND Depends ${Target} ${SMEKHOSKOP_PICTURES} ${SMEKHOSKOP_PAGE_DRAWINGS})
    endif()
    if(Page_FIRST_WINDOW)
        # Drawn by cmake/draw-first-window.mjs with the puppeteer-core the browser suite pins,
        # installed into the suite's folder.
        find_program(SMEKHOSKOP_CHROMIUM chromium REQUIRED)
        set(Modules ${PROJECT_BINARY_DIR}/tests/web)
        set(Installed ${CMAKE_CURRENT_BINARY_DIR}/${Name}_modules.stamp)
        set(Lock ${PROJECT_SOURCE_DIR}/tests/web/package-lock.json)
        add_custom_command(OUTPUT ${Installed}
            COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/tests/web/package.json ${Lock}
                    ${Modules}
            COMMAND ${PROJECT_SOURCE_DIR}/tests/web/npm-ci.sh ${Modules}
            COMMAND ${CMAKE_COMMAND} -E touch ${Installed}
            DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/package.json ${Lock}
            COMMENT "Installing the browser suite's packages, which draw the page's first window"
            VERBATIM)
        list(APPEND Options --first-window --chromium ${SMEKHOSKOP_CHROMIUM}
             --node ${SMEKHOSKOP_NODE} --modules ${Modules})
        list(APPEND Depends ${Installed} ${PROJECT_SOURCE_DIR}/cmake/draw-first-window.mjs)
    endif()
    add_custom_command(OUTPUT ${Output}
        COMMAND ${Python3_EXECUTABLE} ${Maker} --shell ${Shell} --output ${Output}
                --icon ${PROJECT_SOURCE_DIR}/assets/src/smekhoskop.svg
                --fonts ${SMEKHOSKOP_FONTS}/usr/share/fonts/truetype/liberation2
                --stand-ins ${StandIns}
                --pyftsubset ${SMEKHOSKOP_PYFTSUBSET}
                --work ${CMAKE_CURRENT_BINARY_DIR}/${Name}_page
                --licence ${SMEKHOSKOP_FONTS}/usr/share/doc/fonts-liberation2/copyright
                --texts ${PROJECT_SOURCE_DIR}/src/smekhoskop.html.in ${SMEKHOSKOP_PAGE_TEXTS}
                ${Options}
        DEPENDS ${Depends}
        COMMENT "Making the page ${Output}"
        VERBATIM)
    add_custom_target(${Name}_page ALL DEPENDS ${Output})
endfunction()
