# Lua 5.4, the peer of the script engine benchmark.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA54 REQUIRED IMPORTED_TARGET lua5.4)
target_link_libraries(${name} PRIVATE PkgConfig::LUA54)
