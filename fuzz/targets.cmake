# The libraries a fuzz target needs beyond the engine, for the fuzz build and
# for the replay test alike: a target that opens a whole project wires the
# engine as the program does; one that drives an editor widget links the user
# interface.
set(fuzz_libraries_fuzz_data_archive varnel_app_engine)
set(fuzz_libraries_fuzz_topic_source varnel_ui)
