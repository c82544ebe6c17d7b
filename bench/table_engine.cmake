find_package(SQLite3 REQUIRED)
target_link_libraries(table_engine PRIVATE SQLite::SQLite3)
