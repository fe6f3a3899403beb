# The macOS application bundle (a disk image of it with cpack) and the Windows installer (NSIS
# with cpack), each with Qt's libraries and plugins copied in by Qt's deployment tool. Only on
# those systems: packaging/CMakeLists.txt includes this file there instead of the Debian rules.
#
#   cmake --build build --target zyrn-deploy   Qt copied next to the programs in the build folder
#   cd build && cpack                           the disk image (.dmg) or the installer (.exe)

# Qt's deployment tools are in the folder of its programs (where its qmake is).
get_target_property(zyrn_qmake Qt6::qmake IMPORTED_LOCATION)
get_filename_component(zyrn_qmake_dir "${zyrn_qmake}" DIRECTORY)
set(zyrn_qt_bin ${zyrn_qmake_dir} ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})

set(ZYRN_APP_NAME "ZYRN Session Librarian")

# The icon, drawn at build time as the Debian package's is: .icns for the bundle, .ico for the
# program file and the installer.
if(APPLE)
    set(icon ${CMAKE_CURRENT_BINARY_DIR}/zyrn-librarian.icns)
else()
    set(icon ${CMAKE_CURRENT_BINARY_DIR}/zyrn-librarian.ico)
endif()
add_custom_command(
    OUTPUT ${icon}
    COMMAND zyrn-package-files icons ${icon}
    DEPENDS zyrn-package-files
    COMMENT "Drawing the program's icon"
    VERBATIM)
add_custom_target(zyrn_app_icon DEPENDS ${icon})
add_dependencies(zyrn-librarian zyrn_app_icon)
set_source_files_properties(${icon} TARGET_DIRECTORY zyrn-librarian PROPERTIES GENERATED TRUE)

set(CPACK_PACKAGE_NAME zyrn-librarian)
set(CPACK_PACKAGE_VERSION ${ZYRN_VERSION})
set(CPACK_PACKAGE_VENDOR "${ZYRN_APP_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "session librarian for the ZYRN MIDI device")
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt COPYONLY)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(CPACK_SOURCE_GENERATOR "")

if(APPLE)
    # "ZYRN Session Librarian.app", its Info.plist made from macos/Info.plist.in; zyrn-cli goes
    # into the bundle beside the librarian.
    target_sources(zyrn-librarian PRIVATE ${icon})
    set_source_files_properties(${icon} TARGET_DIRECTORY zyrn-librarian
                                PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
    set_target_properties(zyrn-librarian PROPERTIES
        MACOSX_BUNDLE TRUE
        OUTPUT_NAME "${ZYRN_APP_NAME}"
        MACOSX_BUNDLE_INFO_PLIST ${CMAKE_CURRENT_LIST_DIR}/macos/Info.plist.in
        MACOSX_BUNDLE_BUNDLE_NAME "${ZYRN_APP_NAME}"
        MACOSX_BUNDLE_GUI_IDENTIFIER "invalid.zyrn-librarian.librarian"
        MACOSX_BUNDLE_ICON_FILE zyrn-librarian.icns
        MACOSX_BUNDLE_SHORT_VERSION_STRING ${ZYRN_VERSION_NUMBERS}
        MACOSX_BUNDLE_BUNDLE_VERSION ${ZYRN_VERSION_NUMBERS}
        MACOSX_BUNDLE_LONG_VERSION_STRING "${ZYRN_VERSION}"
        MACOSX_BUNDLE_COPYRIGHT "MIT licence")
    set(bundle "${ZYRN_APP_NAME}.app")

    find_program(ZYRN_MACDEPLOYQT NAMES macdeployqt macdeployqt6 HINTS ${zyrn_qt_bin} REQUIRED)
    add_custom_target(zyrn-deploy
        COMMAND ${ZYRN_MACDEPLOYQT} $<TARGET_BUNDLE_DIR:zyrn-librarian> -always-overwrite
        DEPENDS zyrn-librarian
        COMMENT "Copying Qt into the bundle (macdeployqt)"
        VERBATIM)

    install(TARGETS zyrn-librarian BUNDLE DESTINATION .)
    install(TARGETS zyrn-cli RUNTIME DESTINATION "${bundle}/Contents/MacOS")
    install(CODE "
        set(bundle \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${bundle}\")
        execute_process(COMMAND \"${ZYRN_MACDEPLOYQT}\" \"\${bundle}\"
                                \"-executable=\${bundle}/Contents/MacOS/zyrn-cli\" -always-overwrite
                        COMMAND_ERROR_IS_FATAL ANY)")

    set(CPACK_GENERATOR DragNDrop)
    set(CPACK_DMG_VOLUME_NAME "${ZYRN_APP_NAME}")
    set(CPACK_PACKAGE_FILE_NAME "zyrn-librarian-${ZYRN_VERSION}-macos")
elseif(WIN32)
    # A program of the Windows subsystem (no console window), with the icon and the version in
    # its resources.
    string(REPLACE "." "," version_commas "${ZYRN_VERSION_NUMBERS}")
    string(REGEX MATCHALL "[0-9]+" version_parts "${ZYRN_VERSION_NUMBERS}")
    list(LENGTH version_parts count)
    while(count LESS 4)
        string(APPEND version_commas ",0")
        math(EXPR count "${count} + 1")
    endwhile()
    set(ZYRN_VERSION_COMMAS ${version_commas})
    set(ZYRN_ICON_FILE ${icon})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/zyrn-librarian.rc.in ${CMAKE_CURRENT_BINARY_DIR}/zyrn-librarian.rc @ONLY)
    target_sources(zyrn-librarian PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/zyrn-librarian.rc)
    set_target_properties(zyrn-librarian PROPERTIES WIN32_EXECUTABLE TRUE)

    find_program(ZYRN_WINDEPLOYQT NAMES windeployqt windeployqt6 HINTS ${zyrn_qt_bin} REQUIRED)
    # The compiler's runtime: Visual C++'s through CMake below, MinGW's through windeployqt.
    if(MINGW)
        set(runtime --compiler-runtime)
    else()
        set(runtime --no-compiler-runtime)
    endif()
    set(deploy_options --no-translations --no-system-d3d-compiler --no-opengl-sw ${runtime})
    add_custom_target(zyrn-deploy
        COMMAND ${ZYRN_WINDEPLOYQT} ${deploy_options} $<TARGET_FILE:zyrn-librarian>
        COMMAND ${ZYRN_WINDEPLOYQT} ${deploy_options} $<TARGET_FILE:zyrn-cli>
        DEPENDS zyrn-librarian zyrn-cli
        COMMENT "Copying Qt next to the programs (windeployqt)"
        VERBATIM)

    install(TARGETS zyrn-librarian zyrn-cli RUNTIME DESTINATION bin)
    if(MSVC)
        set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION bin)
        include(InstallRequiredSystemLibraries)
    endif()
    list(JOIN deploy_options " " deploy_words)
    install(CODE "
        set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        execute_process(COMMAND \"${ZYRN_WINDEPLOYQT}\" ${deploy_words}
                                \"\${bin}/zyrn-librarian.exe\" \"\${bin}/zyrn-cli.exe\"
                        COMMAND_ERROR_IS_FATAL ANY)")

    set(CPACK_GENERATOR NSIS)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "${ZYRN_APP_NAME}")
    set(CPACK_PACKAGE_FILE_NAME "zyrn-librarian-${ZYRN_VERSION}-windows-x64")
    # A Start menu entry for the librarian (bin/zyrn-librarian.exe).
    set(CPACK_PACKAGE_EXECUTABLES zyrn-librarian "${ZYRN_APP_NAME}")
    set(CPACK_NSIS_DISPLAY_NAME "${ZYRN_APP_NAME}")
    set(CPACK_NSIS_PACKAGE_NAME "${ZYRN_APP_NAME} ${ZYRN_VERSION}")
    set(CPACK_NSIS_MUI_ICON ${icon})
    set(CPACK_NSIS_MUI_UNIICON ${icon})
    set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\zyrn-librarian.exe")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
endif()

include(CPack)
