# The side-by-side peer of editor_html: CommonMark's reference parser and
# HTML renderer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark)
target_link_libraries(editor_html PRIVATE PkgConfig::CMARK)
