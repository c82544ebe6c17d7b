#pragma once
// The REF code: a file a topic includes. A component script runs and its
// output is compiled into the page; an HTML file is written as it is; a
// ".php" file is copied beside the web pages and included by the server;
// any other file's text is compiled into the outputs.
//
// A name written in a topic is read only through the script search path
// (the project folder, its "SCRIPT" folder, the work folder's "SYSTEM.VRN"
// and "SYSTEM.VRN/SCRIPT"): a name holding "..", an absolute path or an
// address ("http:", "file:" ...) is refused with a line in the compile log.
#include <string>

struct TCompileState;

std::string RenderFileReference(TCompileState& state, const std::string& arguments);

// True when a REF argument ("file" or "file:parameters") may be looked for:
// a relative file name without ".." parts, neither a drive, a root nor an
// address.
bool IsSafeTopicFileName(const std::string& argument);
