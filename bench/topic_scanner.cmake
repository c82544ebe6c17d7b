# The side-by-side peer of topic_scanner: CommonMark's reference renderer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CMARK REQUIRED IMPORTED_TARGET libcmark)
target_link_libraries(topic_scanner PRIVATE PkgConfig::CMARK)
