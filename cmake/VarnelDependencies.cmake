# Every library the system calls, gathered on one interface target per layer:
# the base and the engine see Qt Core and Gui and the C libraries they wrap;
# only the user interface sees Widgets and QScintilla, so a widget header
# included below it does not compile. Qt WebEngine is seen by the browser
# module alone (and by the tests that drive a page themselves), Qt Pdf by the
# PDF module alone.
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
# Whole-buffer inflating of the topic store's chunks (zlib still writes them).
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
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
  PkgConfig::GSF PkgConfig::LIBZIP PkgConfig::HUNSPELL
  PkgConfig::PUGIXML PkgConfig::WMF PkgConfig::GIF
  PkgConfig::IMAGEQUANT PkgConfig::LIBDEFLATE
  ZLIB::ZLIB PNG::PNG JPEG::JPEG OpenSSL::Crypto)

# libvips is loaded on first use (services/toolbox/image_resampling.cpp):
# its headers only, and the name the loader knows it by (the target of the
# development link, its soname).
target_include_directories(varnel_deps_base INTERFACE ${VIPS_INCLUDE_DIRS})
find_library(VIPS_LIBRARY NAMES vips HINTS ${VIPS_LIBRARY_DIRS} REQUIRED)
set(VIPS_LOADED_NAME ${VIPS_LIBRARY})
if(IS_SYMLINK ${VIPS_LIBRARY})
  file(READ_SYMLINK ${VIPS_LIBRARY} VIPS_LOADED_NAME)
  get_filename_component(VIPS_LOADED_NAME ${VIPS_LOADED_NAME} NAME)
endif()
target_compile_definitions(varnel_deps_base INTERFACE VARNEL_VIPS_LIBRARY="${VIPS_LOADED_NAME}")
# libcurl likewise (platform/net/http_client.cpp, which alone is told its
# name), with its TLS and directory libraries.
find_library(CURL_LIBRARY NAMES curl HINTS ${CURL_LIBRARY_DIRS} REQUIRED)
set(CURL_LOADED_NAME ${CURL_LIBRARY})
if(IS_SYMLINK ${CURL_LIBRARY})
  file(READ_SYMLINK ${CURL_LIBRARY} CURL_LOADED_NAME)
  get_filename_component(CURL_LOADED_NAME ${CURL_LOADED_NAME} NAME)
endif()
# The soname (libcurl.so.4), which outlives the library's updates.
string(REGEX REPLACE "^(lib[^.]+\\.so\\.[0-9]+).*$" "\\1" CURL_LOADED_NAME ${CURL_LOADED_NAME})
# libtidy likewise (publish/tidy/tidy_html.cpp, which alone is told its
# name): its headers only, and its soname, the target of the development link.
target_include_directories(varnel_deps_base INTERFACE ${TIDY_INCLUDE_DIRS})
find_library(TIDY_LIBRARY NAMES tidy HINTS ${TIDY_LIBRARY_DIRS} REQUIRED)
set(TIDY_LOADED_NAME ${TIDY_LIBRARY})
if(IS_SYMLINK ${TIDY_LIBRARY})
  file(READ_SYMLINK ${TIDY_LIBRARY} TIDY_LOADED_NAME)
  get_filename_component(TIDY_LOADED_NAME ${TIDY_LOADED_NAME} NAME)
endif()
target_link_libraries(varnel_deps_base INTERFACE ${CMAKE_DL_LIBS})

add_library(varnel_deps_engine INTERFACE)
target_link_libraries(varnel_deps_engine INTERFACE varnel_deps_base Qt6::Network)
# libemf2svg (with libuemf) is loaded with the first EMF picture
# (topic/pictures/metafiles.cpp, which alone is told its soname).
target_include_directories(varnel_deps_engine INTERFACE ${EMF2SVG_INCLUDE_DIR})
target_link_libraries(varnel_deps_engine INTERFACE Qt6::Svg)
set(EMF2SVG_LOADED_NAME ${EMF2SVG_LIBRARY})
if(IS_SYMLINK ${EMF2SVG_LIBRARY})
  file(READ_SYMLINK ${EMF2SVG_LIBRARY} EMF2SVG_LOADED_NAME)
  get_filename_component(EMF2SVG_LOADED_NAME ${EMF2SVG_LOADED_NAME} NAME)
endif()

add_library(varnel_deps_ui INTERFACE)
# Qt WebEngine and its web channel are not here: only the browser module
# (platform/browser) links them, and it is loaded on first use. Qt Pdf is
# likewise linked by the PDF module (platform/pdf) only.
target_link_libraries(varnel_deps_ui INTERFACE varnel_deps_engine
  Qt6::Widgets Qt6::PrintSupport Qt6::OpenGLWidgets Qt6::Multimedia
  ${QSCINTILLA_LIBRARY})
