# The PDF writer's side-by-side peers: libharu, a direct PDF writer (the main
# peer), and cairo's PDF surface.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo-pdf)
find_library(HPDF_LIBRARY NAMES hpdf REQUIRED)
find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
target_include_directories(pdf_writer PRIVATE ${HPDF_INCLUDE_DIR})
target_link_libraries(pdf_writer PRIVATE PkgConfig::CAIRO ${HPDF_LIBRARY})
