# The compiler settings the program's own code is built with, kept in one place as interface
# targets that each target links (PRIVATE, so nothing passes them on to what links it):
#   chronelle_warnings        the warnings (and -Werror with CHRONELLE_WERROR): every target of
#                             ours, the tests, benchmarks and fuzz targets among them;
#   chronelle_build_settings  those and Qt's cast guards: every library of the program. Every
#                             text is a QStringLiteral or QLatin1String, and every QString turned
#                             into bytes says its encoding: no conversion between 8-bit text and
#                             QString goes unseen.

option(CHRONELLE_WERROR "Treat warnings as errors" OFF)

add_library(chronelle_warnings INTERFACE)
target_compile_options(chronelle_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2 -Wundef
    -Wcast-align -Wold-style-cast
    $<$<BOOL:${CHRONELLE_WERROR}>:-Werror>)

add_library(chronelle_build_settings INTERFACE)
target_link_libraries(chronelle_build_settings INTERFACE chronelle_warnings)
target_compile_definitions(chronelle_build_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
