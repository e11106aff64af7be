# cmake --build build-windows --target package: the installer and the portable zip, both
# holding the one program file.
#   smekhoskop-1.0.0.0-win64.exe  installs it for every user of the machine under Program Files,
#                                 with a Start-menu entry and an entry under installed programs
#   smekhoskop-1.0.0.0-win64.zip  smekhoskop.exe alone, to run without installing

install(TARGETS smekhoskop RUNTIME DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME smekhoskop)
# All four parts: the entry under installed programs shows the version the program carries.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ZELTORAN)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "light-hearted self-test of one's sense of humour, in Russian")
set(CPACK_PACKAGE_FILE_NAME smekhoskop-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Smekhoskop)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Smekhoskop)
# The zip holds the program itself, not a folder around it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The NSIS commands below reach the installer script as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)

# A 64-bit installer: a 32-bit one would not run where only 64-bit programs do (Wine among them).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "Смехоскоп")
set(CPACK_NSIS_DISPLAY_NAME "Смехоскоп")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/smekhoskop.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/smekhoskop.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME smekhoskop.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${SMEKHOSKOP_WEBSITE})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start-menu entry, in the installer's folder there beside the uninstaller's, shows the
# program's own icon.
set(CPACK_NSIS_CREATE_ICONS_EXTRA
    "CreateShortCut '$SMPROGRAMS\\$STARTMENU_FOLDER\\Смехоскоп.lnk' '$INSTDIR\\smekhoskop.exe' '' '$INSTDIR\\smekhoskop.exe' 0")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\$MUI_TEMP\\Смехоскоп.lnk'")
# The maker's key holds nothing but this program's: it goes with it, unless another program of
# the maker's has put something there.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX 'Software\\${CPACK_PACKAGE_VENDOR}'")
include(CPack)
