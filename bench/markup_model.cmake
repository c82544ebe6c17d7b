# The side-by-side peer of markup_model: CommonMark's reference parser.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark)
target_link_libraries(markup_model PRIVATE PkgConfig::CMARK)
