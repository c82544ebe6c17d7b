# The engine and its wiring, without the user interface.
target_link_libraries(pdf_publication PRIVATE varnel_app_engine)
