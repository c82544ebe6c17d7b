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

# varnel_sources(file ...): add the files of the calling folder to varnel_core.
function(varnel_sources)
  set(files)
  foreach(f ${ARGN})
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  target_sources(varnel_core PRIVATE ${files})
endfunction()

# varnel_test(name): one GoogleTest executable for a subsystem, made of every .cpp
# file below the calling folder, registered with CTest.
function(varnel_test name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${VARNEL_TEST_MAIN})
  target_link_libraries(${name} PRIVATE varnel_core varnel_test_support GTest::gtest GTest::gmock Qt6::Test)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;QT_LOGGING_RULES=qt.webenginecontext.info=false;VARNEL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    TIMEOUT 1800)
endfunction()
