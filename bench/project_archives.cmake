# The engine wired as the program wires it, without the user interface.
target_link_libraries(project_archives PRIVATE varnel_app_engine)
