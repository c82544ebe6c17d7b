# The engine wired as the program wires it, without the user interface, and
# libzip for the in-process peer of the zip and unzip commands.
target_link_libraries(project_archives PRIVATE varnel_app_engine PkgConfig::LIBZIP)
