#pragma once
// The onload handlers of a page turned into one script file shared by every
// page with the same handlers, and the element that loads it.
#include <string>

class TjsOnLoadList;

// The script text of the handlers (line ends CR LF); empty without handlers.
std::string OnLoadScriptText(const TjsOnLoadList& list);

// Writes the handlers' script into `folder` as "vr<hash>.js", the hash being
// that of the script's content: pages with the same handlers share one file,
// and a run that rewrites one page never changes a file another page uses.
// An existing file of that name is not written again. Returns the script
// element (empty when there is nothing to run); `written` gets the file's
// path when the page needs it.
std::string WriteOnLoadScript(const TjsOnLoadList& list, const std::string& folder, std::string* written = nullptr);

// The project script made sure to define "addDOMLoadEvent", the loader the
// handlers' scripts call: the work folder's "SYSTEM.VRN/adddomloadevent.js"
// after the marker "/* domloadevent */", once; a small definition of our own
// when that file is missing. True when the text changed.
bool EnsureDomLoadEvent(std::string& projectScript);
