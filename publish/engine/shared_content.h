#pragma once
// Shared content: the text a ROJ code includes in a topic. The parameter names
// a topic of this project (":" title), a global page in the current language
// (":$" page), a topic of another project (project ":" title) or a shared-
// content file of the project or the work folder (a plain name, ".MOJ").
#include <cstddef>
#include <string>

struct TCompileState;

// Replaces the state's source text by the included text (glossary links
// added) and remembers where the scan goes on in the outer text; false, with
// nothing changed, when the parameter names nothing.
bool BeginSharedContent(TCompileState& state, const std::string& parameter, std::size_t position);
// Puts the outer text back and returns the position at which its scan goes on.
std::size_t EndSharedContent(TCompileState& state);
// The text a ROJ parameter includes (a topic or a global page; a plain name
// gives nothing), glossary links added.
std::string GetSharedContentText(const std::string& parameter);
