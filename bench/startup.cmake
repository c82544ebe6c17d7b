# The start-up benchmark starts the built program as the run command does,
# with the sample written and registered by the sample tool.
add_dependencies(startup varnel varnel-sample)
target_compile_definitions(startup PRIVATE VARNEL_PROGRAM="$<TARGET_FILE:varnel>"
  VARNEL_SAMPLE_TOOL="$<TARGET_FILE:varnel-sample>" VARNEL_START_INI="${CMAKE_BINARY_DIR}/bin/varnel.ini.start")
