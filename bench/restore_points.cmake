# The LH5 files of the benchmark come from the small encoder of the tests.
target_sources(restore_points PRIVATE ${PROJECT_SOURCE_DIR}/tests/project/containers/lh5_encoder.cpp)
target_include_directories(restore_points PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# libzip for the in-process peer of the zip and unzip commands.
target_link_libraries(restore_points PRIVATE PkgConfig::LIBZIP)
