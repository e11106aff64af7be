# The Linux build's installation, and its Debian package (cmake --build build --target package).

# Installation: the program, its menu entry, its icon in every size and its AppStream record.
install(TARGETS smekhoskop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES desktop/${SMEKHOSKOP_DESKTOP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(desktop/${SMEKHOSKOP_DESKTOP_ID}.metainfo.xml.in
    ${SMEKHOSKOP_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${SMEKHOSKOP_DESKTOP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(Size 32 48 64 128 256)
    install(FILES assets/icons/smekhoskop-${Size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${Size}x${Size}/apps
        RENAME ${SMEKHOSKOP_DESKTOP_ID}.png)
endforeach()
install(FILES assets/icons/smekhoskop.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${SMEKHOSKOP_DESKTOP_ID}.svg)

# cmake --build build --target package: a Debian package that declares what it runs on.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME smekhoskop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ZELTORAN)
set(CPACK_PACKAGE_CONTACT "ZELTORAN <smekhoskop@zeltoran.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "light-hearted self-test of one's sense of humour, in Russian")
set(CPACK_PACKAGE_DESCRIPTION
    "Smekhoskop asks nine questions with four answers each and, from the points they add up to,
shows how developed your sense of humour is: one of four verdicts and an arrow over
one of four faces, from gloomy to laughing. The test is a joke, not a diagnosis.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SMEKHOSKOP_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries it links: the fonts its windows were laid out for, and the library that
# draws its pictures on a screen denser than 96 dpi, loaded only there, with the font of the
# banner's lettering.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, librsvg2-2 (>= 2.52), fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
include(CPack)
