# The start-up benchmark runs the main window as the program does, with the
# program's folder (its help and data) beside the built program.
add_dependencies(startup varnel)
target_compile_definitions(startup PRIVATE VARNEL_PROGRAM="$<TARGET_FILE:varnel>")
