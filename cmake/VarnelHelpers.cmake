# varnel_add_subdirectories(): add every direct subfolder that has a CMakeLists.txt,
# so a new subfolder of a subsystem joins the build without touching its parent.
function(varnel_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# varnel_layer(base|engine LEVEL|ui): the layer of the calling folder, declared
# once at the top of its CMakeLists.txt. Its sources join the library of that
# layer, and scripts/check-layers.sh reads the same line to know which headers
# the folder may include. Inside the engine, LEVEL orders the folders: styles,
# script, topic, project, publish (each may include the ones before it).
set(VARNEL_ENGINE_LEVELS styles script topic project publish)
function(varnel_layer layer)
  if(layer STREQUAL "engine")
    if(NOT ARGC EQUAL 2 OR NOT ARGV1 IN_LIST VARNEL_ENGINE_LEVELS)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: varnel_layer(engine LEVEL), LEVEL one of ${VARNEL_ENGINE_LEVELS}")
    endif()
  elseif(NOT layer MATCHES "^(base|ui)$" OR NOT ARGC EQUAL 1)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: varnel_layer(base), varnel_layer(engine LEVEL) or varnel_layer(ui)")
  endif()
  set_property(DIRECTORY PROPERTY VARNEL_LAYER ${layer})
endfunction()

# varnel_sources(file ...): add the files of the calling folder to the library
# of the folder's layer.
function(varnel_sources)
  get_property(layer DIRECTORY PROPERTY VARNEL_LAYER)
  if(NOT layer)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: varnel_layer() must come before varnel_sources()")
  endif()
  set(files)
  foreach(f ${ARGN})
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  target_sources(varnel_${layer} PRIVATE ${files})
endfunction()

# varnel_test(name LAYER base|engine|ui [DIRS dir ...] [COST seconds]): one GoogleTest
# executable made of every .cpp file below the calling folder (or below the
# DIRS named), linked with the library of LAYER and registered with CTest.
# Tests of the base and the engine run with a QGuiApplication (no widget can be
# made there); those of the user interface with a QApplication. The engine and
# user-interface tests have their layers wired before the first test
# (tests/common/test_main.cpp).
#
# The main() of each layer is compiled once (varnel_test_main_<layer>, in
# tests/CMakeLists.txt), and so is the precompiled header of GoogleTest, the Qt
# headers the tests use and tests/common: every test executable of the layer
# reuses both, since those headers cost most of the time of a test file.
# Sources are compiled in batches (a unity build) under VARNEL_TEST_UNITY, a
# few files at a time so that an error still points at a file one can read.
#
# A test that skips makes the executable exit with 77, which CTest shows as
# skipped (only when nothing failed: a failure is never hidden by a skip).
function(varnel_test name)
  cmake_parse_arguments(T "" "LAYER;COST" "DIRS" ${ARGN})
  if(NOT T_LAYER MATCHES "^(base|engine|ui)$")
    message(FATAL_ERROR "varnel_test(${name}): LAYER base, engine or ui")
  endif()
  set(srcs)
  if(T_DIRS)
    foreach(d ${T_DIRS})
      file(GLOB_RECURSE more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
      list(APPEND srcs ${more})
    endforeach()
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE varnel_test_main_${T_LAYER} Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM varnel_test_main_${T_LAYER})
  if(VARNEL_TEST_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VARNEL_TEST_UNITY_BATCH})
    # In a batch every test file but the batch's own source counts as a
    # header, and GCC then warns of each fixture in an anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;QT_LOGGING_RULES=qt.webenginecontext.info=false;VARNEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    SKIP_RETURN_CODE 77
    TIMEOUT 1800)
  # On a machine with few cores the longest programs are started first, so
  # that none of them is left running alone at the end (a fresh build has no
  # timing history for ctest to order by).
  if(T_COST)
    set_tests_properties(${name} PROPERTIES COST ${T_COST})
  endif()
endfunction()
