#pragma once
// Field codes "[#" ... "]" in topic texts, titles, headers and templates.
#include <string>
#include <string_view>

// The text with every field replaced by its value.
// Stand-in: the text as given; numbered, variable, file and database fields
// stay as written.
std::string SubstituteFields(std::string_view text);
