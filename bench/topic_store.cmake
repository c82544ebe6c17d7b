find_package(SQLite3 REQUIRED)
target_link_libraries(topic_store PRIVATE SQLite::SQLite3)
