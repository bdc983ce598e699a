# The Windows program: its icon and version resource, the libraries and plug-ins it loads
# beside it (cmake --install makes a folder that runs as it is: the portable copy), and the
# installer and the portable zip (cpack, NSIS with Debian's nsis).

set(SORELANE_VENDOR "Ardemix")
set(SORELANE_ICON "${CMAKE_CURRENT_LIST_DIR}/../icons/sorelane.ico")
configure_file(${CMAKE_CURRENT_LIST_DIR}/sorelane.rc.in ${CMAKE_CURRENT_BINARY_DIR}/sorelane.rc @ONLY)
target_sources(sorelane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/sorelane.rc)
# A window program: no console window behind it (main.cpp finds the console it was started
# from, for the messages of --pdf and --print).
set_target_properties(sorelane PROPERTIES WIN32_EXECUTABLE ON)

# Qt's libraries: those of the program and of its two modules.
foreach(module Core Gui Widgets PrintSupport Network Sql)
    install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
# The plug-ins it loads: the window system (and offscreen, for --pdf and --print without a
# desktop), the pictures a form may be, ODBC for the practice database, TLS for the version
# check.
set(plugins
    platforms/QWindowsIntegrationPlugin platforms/QOffscreenIntegrationPlugin
    imageformats/QJpegPlugin imageformats/QTiffPlugin imageformats/QGifPlugin
    imageformats/QICOPlugin imageformats/QWebpPlugin
    sqldrivers/QODBCDriverPlugin
    tls/QSchannelBackendPlugin)
foreach(entry ${plugins})
    string(REPLACE "/" ";" parts ${entry})
    list(GET parts 0 folder)
    list(GET parts 1 plugin)
    if(NOT TARGET Qt6::${plugin})
        message(FATAL_ERROR "Qt's plug-in ${plugin} is missing from the Qt for Windows")
    endif()
    install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION plugins/${folder})
endforeach()
# The compiler's run-time, from the compiler itself.
foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime}" OR NOT EXISTS "${runtime}")
        # libwinpthread lies in the target's own library folder, which the driver omits.
        find_file(runtime_${name} ${name} PATHS /usr/${CMAKE_CXX_COMPILER_TARGET}/lib
                  /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
        set(runtime ${runtime_${name}})
    endif()
    install(FILES ${runtime} DESTINATION .)
endforeach()
# Qt's French for its own dialogs: Debian's qt6-translations-l10n, the same files on Windows.
set(SORELANE_QT_TRANSLATIONS "/usr/share/qt6/translations" CACHE PATH
    "Folder of Qt's translations (qtbase_fr.qm)")
foreach(name qtbase_fr.qm qt_fr.qm)
    if(NOT EXISTS "${SORELANE_QT_TRANSLATIONS}/${name}")
        message(FATAL_ERROR "${SORELANE_QT_TRANSLATIONS}/${name} is missing (qt6-translations-l10n)")
    endif()
    install(FILES ${SORELANE_QT_TRANSLATIONS}/${name} DESTINATION translations)
endforeach()
# Where Qt finds its plug-ins and translations from the program's own folder.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)

# The installer (Sorelane-<version>-win64-setup.exe) and the portable zip.
set(CPACK_GENERATOR NSIS64 ZIP)
set(CPACK_PACKAGE_NAME Sorelane)
set(CPACK_PACKAGE_VENDOR "${SORELANE_VENDOR}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Sorelane)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Sorelane)
set(CPACK_PACKAGE_FILE_NAME "Sorelane-${PROJECT_VERSION}-win64")
set(CPACK_NSIS_PACKAGE_NAME Sorelane)
set(CPACK_NSIS_DISPLAY_NAME Sorelane)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_INSTALLED_ICON_NAME sorelane.exe)
set(CPACK_NSIS_MUI_ICON "${SORELANE_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${SORELANE_ICON}")
set(CPACK_NSIS_URL_INFO_ABOUT "${SORELANE_SITE}")
set(CPACK_NSIS_UNINSTALL_NAME Desinstaller)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# Our French template in place of CPack's.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-names.cmake)
include(CPack)
