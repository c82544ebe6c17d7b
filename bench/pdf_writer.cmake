# The PDF writer's side-by-side peer: cairo's PDF surface.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo-pdf)
target_link_libraries(pdf_writer PRIVATE PkgConfig::CAIRO)
