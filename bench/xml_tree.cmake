# The XML tree's side-by-side peer: pugixml loading, querying and saving the
# same menu file.
target_link_libraries(xml_tree PRIVATE PkgConfig::PUGIXML)
