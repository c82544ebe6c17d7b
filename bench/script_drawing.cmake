# cairo, the peer of the script drawing benchmark.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
