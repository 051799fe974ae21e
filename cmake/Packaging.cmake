# The Debian package: `cpack` in a build tree configured with -DCMAKE_INSTALL_PREFIX=/usr (the
# audio module's folder is compiled into the program), as scripts/package does.

# Files of the package that only Debian's rules ask for, compressed as they require (gzip -9,
# no name or time stamp in the header, so a rebuild gives the same bytes).
find_program(CHRONELLE_GZIP gzip REQUIRED)
set(CHRONELLE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packaging)
foreach(file chronelle.1 changelog)
    add_custom_command(OUTPUT ${CHRONELLE_PACKAGE_DIR}/${file}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CHRONELLE_PACKAGE_DIR}
        COMMAND ${CHRONELLE_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/${file}
                > ${CHRONELLE_PACKAGE_DIR}/${file}.gz
        DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${file}
        VERBATIM)
endforeach()
add_custom_target(chronelle_package_files DEPENDS
    ${CHRONELLE_PACKAGE_DIR}/chronelle.1.gz ${CHRONELLE_PACKAGE_DIR}/changelog.gz)
# Made with the program, so that building the target `chronelle` alone is enough for
# `cmake --install`, and every installed copy has its manual page.
add_dependencies(chronelle chronelle_package_files)

install(FILES ${CHRONELLE_PACKAGE_DIR}/chronelle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CHRONELLE_PACKAGE_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/chronelle)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chronelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Chronelle team")
set(CPACK_PACKAGE_CONTACT "The Chronelle team <team@chronelle.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop clock with a stopwatch, a countdown and reminders")
# Debian's control file takes the lines as they are: each under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Chronelle lives in the notification area and keeps a small, borderless,\n"
    "always-on-top clock on the desktop: an analog face or a digital clock, with\n"
    "the date and an hourly chime. The same window runs a stopwatch and a\n"
    "countdown with alarm sounds. Reminder tasks show a message, start a program\n"
    "or open a document, or switch the computer off, once or every hour, day,\n"
    "week, month or year; a setup window edits them and can be locked with a\n"
    "password.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.chronelle.app")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program and its audio module link (Qt Core, GUI, Widgets, D-Bus, Concurrent,
# xcb, libpulse), found by dpkg-shlibdeps. The X11 platform plugin comes with Qt GUI's package.
# What no link names: libsodium, opened when a password is first needed; the
# DejaVu fonts, which the windows' lettering asks for by name; Droid Sans Fallback for the
# characters DejaVu lacks; and a sound server.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsodium23, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback, pulseaudio | pipewire-pulse")
include(CPack)
