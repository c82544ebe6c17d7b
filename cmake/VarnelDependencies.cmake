# Every library the system calls, gathered on one interface target per layer:
# the base and the engine see Qt Core and Gui and the C libraries they wrap;
# only the user interface sees Widgets, WebEngine, Pdf and QScintilla, so a
# widget header included below it does not compile.
set(CMAKE_AUTOMOC ON)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Network OpenGLWidgets
  Multimedia WebEngineWidgets WebChannel Pdf PdfWidgets Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(TIDY REQUIRED IMPORTED_TARGET tidy)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(WMF REQUIRED IMPORTED_TARGET libwmf)
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
# Thumbnail resampling (Lanczos-3, triangle) and 256-colour reduction.
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(OpenSSL REQUIRED)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(DTL_INCLUDE_DIR dtl/dtl.hpp REQUIRED)
# EMF pictures: libemf2svg has no pkg-config file; its SVG is drawn by Qt Svg.
find_package(Qt6 6.4 REQUIRED COMPONENTS Svg)
find_path(EMF2SVG_INCLUDE_DIR emf2svg.h REQUIRED)
find_library(EMF2SVG_LIBRARY emf2svg REQUIRED)

add_library(varnel_deps_base INTERFACE)
target_include_directories(varnel_deps_base INTERFACE ${DTL_INCLUDE_DIR})
target_link_libraries(varnel_deps_base INTERFACE
  Qt6::Core Qt6::Gui
  PkgConfig::GSF PkgConfig::LIBZIP PkgConfig::TIDY PkgConfig::HUNSPELL PkgConfig::CURL
  PkgConfig::PUGIXML PkgConfig::WMF PkgConfig::GIF
  PkgConfig::VIPS
  PkgConfig::IMAGEQUANT
  ZLIB::ZLIB PNG::PNG JPEG::JPEG OpenSSL::Crypto)

add_library(varnel_deps_engine INTERFACE)
target_link_libraries(varnel_deps_engine INTERFACE varnel_deps_base Qt6::Network)
target_include_directories(varnel_deps_engine INTERFACE ${EMF2SVG_INCLUDE_DIR})
target_link_libraries(varnel_deps_engine INTERFACE Qt6::Svg ${EMF2SVG_LIBRARY})

add_library(varnel_deps_ui INTERFACE)
target_link_libraries(varnel_deps_ui INTERFACE varnel_deps_engine
  Qt6::Widgets Qt6::PrintSupport Qt6::OpenGLWidgets Qt6::Multimedia Qt6::WebEngineWidgets
  Qt6::WebChannel Qt6::Pdf Qt6::PdfWidgets ${QSCINTILLA_LIBRARY})
