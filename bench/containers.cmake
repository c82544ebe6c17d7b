# The data file's side-by-side peer: libzip's own update of the archive.
target_link_libraries(containers PRIVATE PkgConfig::LIBZIP)
