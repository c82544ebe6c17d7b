# The side-by-side peer of html_to_markup: libxml2's HTML parser.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
target_link_libraries(html_to_markup PRIVATE PkgConfig::LIBXML2)
